#!/usr/bin/env bash
# Checks that a fresh Debian machine would get everything a configured build found: every
# CMake package (its config file) and every library, header or program that a find_* call
# located must belong to a Debian package that scripts/install-deps.sh installs, or to one
# that those pull in through Depends (install-deps.sh installs without Recommends). A
# package installed here by hand would otherwise hide a missing install step.
# Usage: scripts/check-deps.sh [BUILD_DIR]   (default build/, configured first)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cache=$build/CMakeCache.txt
[[ -f $cache ]] || { echo "check-deps: no $cache; configure first" >&2; exit 2; }

mapfile -t listed < <(bash scripts/install-deps.sh --list)
closure() {
  apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances "${listed[@]}" 2>/dev/null | grep -v '^ ' | sed 's/:[a-z0-9]*$//' | sort -u
}
installable=$(closure)
if [[ -z $installable ]]; then
  # apt's package lists are empty until the first `apt-get update`.
  apt-get update -qq
  installable=$(closure)
fi
[[ -n $installable ]] || { echo "check-deps: apt-cache knows none of install-deps.sh's packages" >&2; exit 2; }

# The Debian package that owns a file: the -dev package owns a library's unversioned
# symbolic link, so ask for the path as found before the file it points to.
owners_of() {
  { dpkg -S "$1" 2>/dev/null || dpkg -S "$(realpath "$1")" 2>/dev/null || true; } |
    head -n 1 | sed 's/: .*//; s/:[a-z0-9]*//g; s/,/ /g'
}

# What the build found: each CMake package's config file, and each file a find_* call
# located (CMake's own tool chain entries left out: build-essential and cmake bring them).
found=()
while IFS= read -r dir; do
  config=$(ls "$dir"/*[Cc]onfig.cmake 2>/dev/null | head -n 1 || true)
  [[ -n $config ]] && found+=("$config")
done < <(grep -E '^[A-Za-z0-9_]+_DIR:PATH=/usr/' "$cache" | sed 's/^[^=]*=//' | sort -u)
while IFS= read -r file; do
  found+=("$file")
done < <(grep -E '^[A-Za-z0-9_]+:FILEPATH=/usr/' "$cache" | grep -v '^CMAKE_' | sed 's/^[^=]*=//' | sort -u)

missing=()
for file in "${found[@]}"; do
  owners=$(owners_of "$file")
  ok=
  for owner in $owners; do
    grep -qxF "$owner" <<<"$installable" && ok=1
  done
  [[ -n $ok ]] || missing+=("${owners:-no Debian package} (for $file)")
done

if ((${#missing[@]})); then
  echo "check-deps: a fresh machine would lack what this build found:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  echo "Add each package to the list in scripts/install-deps.sh." >&2
  exit 1
fi
echo "check-deps: all ${#found[@]} packages and files the build found come from install-deps.sh's packages"
