#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Surflix need.
# Idempotent: asks apt only for what is missing, and skips `apt-get update` when nothing is.
# With --list it only prints the package names, one a line (scripts/check-deps.sh reads them).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-tools-dev qt6-tools-dev-tools
  qt6-translations-l10n qt6-svg-dev
  libgl-dev libglx-dev libegl-dev libglu1-mesa-dev libxkbcommon-dev
  fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libmuparser-dev
  libxbyak-dev
  clang libclang-rt-dev llvm
  xvfb xauth
  poppler-utils
  locales
  python3-dev sip-tools python3-sipbuild pyqt6-dev python3-pyqt6 python3-numpy python3-pytest
)

if [[ "${1:-}" == --list ]]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A comma-decimal locale, so that tests can check that labels and point files keep the
# full stop whatever the user's locale.
if ! locale -a 2>/dev/null | grep -qi '^pl_PL\.utf-\?8$'; then
  localedef -i pl_PL -f UTF-8 pl_PL.UTF-8
fi
