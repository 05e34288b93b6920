#!/usr/bin/env bash
# Cross-builds the whole program for 64-bit Windows with Debian's MinGW-w64, against Qt built
# from Debian's own source (scripts/build-windows-qt.sh, once per machine), then under Wine on
# a display: runs every test program that builds for Windows on the real windows platform,
# runs the companion's end-to-end cases, packs the portable zip and starts the editor unpacked
# from a folder whose name holds spaces and accents.
#
# Needs the packages of .ci/run's Windows list and deb-src lines in APT's sources (for the
# source packages of libcsv and Qt). The Qt build takes about half an hour on two cores.
set -euo pipefail
cd "$(dirname "$0")/.."

# Windows programs draw their windows through Wine's X11 driver: give them a display.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

build_dir=build-windows
jobs=$(nproc 2>/dev/null || echo 2)

source_dir=$build_dir/libcsv-source
if ! compgen -G "$source_dir/libcsv-*/libcsv.c" >/dev/null; then
  echo "Fetching libcsv's Debian source package ..."
  mkdir -p "$source_dir"
  (cd "$source_dir" && apt-get source -qq libcsv)
fi
libcsv=$(compgen -G "$source_dir/libcsv-*/libcsv.c" | head -n 1)

qt=$(bash scripts/build-windows-qt.sh)
echo "Qt for Windows: $qt"

# A Wine prefix of the project's own, made once: no window manager to wait for (else Wine
# waits about two seconds at every window close), and Wine's own fonts, without which Qt
# falls back to a serif font and draws caption buttons as letters.
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
export WINEPREFIX=${ZZE_WINE_PREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/zindle-zodad/wine-prefix}
export WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/.zindle-zodad-ready" ]; then
  echo "Making the Wine prefix $WINEPREFIX ..."
  mkdir -p "$WINEPREFIX"
  "$wine" wineboot -i >/dev/null 2>&1
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  "$wineserver" -w
  touch "$WINEPREFIX/.zindle-zodad-ready"
fi

echo "Cross-building for Windows in $build_dir/ ..."
cmake -S . -B "$build_dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" \
  -DCMAKE_BUILD_TYPE=Release -DZZE_LIBCSV_SOURCE="$PWD/$(dirname "$libcsv")" >/dev/null
cmake --build "$build_dir" -j "$jobs"

echo "Running the test programs under Wine ..."
# The window tests share one display and the keyboard focus: one at a time.
ctest --test-dir "$build_dir" --output-on-failure

echo "Running the companion's cases under Wine ..."
python3 tests/windows/companion_under_wine.py "$build_dir/zindle-zodad.exe" "$wine"

echo "Packing and trying the portable zip ..."
cmake --build "$build_dir" --target portable-zip
python3 tests/windows/portable_under_wine.py "$build_dir"/zindle-zodad-*-windows-x64.zip "$wine"
"$wineserver" -k || true
