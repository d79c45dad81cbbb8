#!/usr/bin/env bash
# Installs what is missing, builds, and opens the demonstration window. Without a display
# it renders the default formula to surflix.png instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot open."
  echo "Rendering the default formula sin(x)*sin(y) to surflix.png instead."
  build/bin/surflix-render -f 'sin(x)*sin(y)' -o surflix.png
  echo "Wrote $PWD/surflix.png"
  exit 0
fi
exec build/bin/surflix-demo "$@"
