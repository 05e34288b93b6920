#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, and only those that are missing.
# Further package names given as arguments are installed too; --list only prints the names.
set -euo pipefail

list_only=false
if [ "${1:-}" = "--list" ]; then
  list_only=true
  shift
fi

packages=(
  cmake ninja-build g++ gettext
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  libcsv-dev libcli11-dev libbenchmark-dev
  desktop-file-utils appstream dpkg-dev
  "$@"
)

if $list_only; then
  echo "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "Build packages: all present."
  exit 0
fi

echo "Installing missing build packages: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
