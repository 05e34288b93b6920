#!/usr/bin/env bash
# Cross-builds for 64-bit Windows with Debian's MinGW-w64 what needs no Qt (the core, the
# companion, the window's Windows-only sources and its resource script), then runs the
# companion's end-to-end cases under Wine. Needs the packages g++-mingw-w64-x86-64, wine64,
# dpkg-dev and python3, and deb-src lines in APT's sources for libcsv's source package.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build-windows
source_dir=$build_dir/libcsv-source
if ! compgen -G "$source_dir/libcsv-*/libcsv.c" >/dev/null; then
  echo "Fetching libcsv's Debian source package ..."
  mkdir -p "$source_dir"
  (cd "$source_dir" && apt-get source -qq libcsv)
fi
libcsv=$(compgen -G "$source_dir/libcsv-*/libcsv.c" | head -n 1)

# The resource script is checked with the icon that the native build rendered, when there is one.
icon_args=()
[ -f build/app/zindle-zodad-editor.ico ] && icon_args=(-DZZE_WINDOWS_ICON="$PWD/build/app/zindle-zodad-editor.ico")

echo "Cross-building for Windows in $build_dir/ ..."
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DZZE_CORE_ONLY=ON \
  -DCMAKE_BUILD_TYPE=Release -DZZE_LIBCSV_SOURCE="$PWD/$(dirname "$libcsv")" "${icon_args[@]}" >/dev/null
cmake --build "$build_dir" -j "$(nproc 2>/dev/null || echo 2)"

echo "Running the companion's cases under Wine ..."
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
python3 tests/windows/companion_under_wine.py "$build_dir/cli/zindle-zodad.exe" "$wine"
