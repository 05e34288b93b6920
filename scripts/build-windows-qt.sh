#!/usr/bin/env bash
# Builds static Qt (Core, Gui, Widgets, Test, the windows platform plugin) for 64-bit Windows
# from Debian's own source package of qt6-base, with Debian's MinGW-w64, and prints where it
# was installed. The install is kept in a cache folder named after the source version and the
# options, so a machine builds it once; the build folder is deleted after installing.
#
# scripts/build-windows-qt.sh            builds when needed, prints the install folder
# ZZE_QT_WINDOWS_CACHE=DIR               the cache (default: $XDG_CACHE_HOME/zindle-zodad)
#
# Needs qt6-base-dev (Debian's host tools serve as the host Qt), g++-mingw-w64-x86-64, cmake,
# ninja-build, dpkg-dev and deb-src lines in APT's sources.
set -euo pipefail
cd "$(dirname "$0")/.."

cache=${ZZE_QT_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zindle-zodad}

# Everything optional is off: the editor needs widgets, a PNG reader and the Windows platform.
# OpenGL is off in every form it takes (else qwindowswindow.cpp does not compile); direct2d stays
# on (else the plugin does not link), direct2d1_1 off (the second platform plugin, which builds
# the first one's sources again); Debian's +dfsg source has no wintab, so no tablet events.
# Widgets and text formats the program never shows are left out, and everything is built for
# size: a quarter less to compile on a small CI machine, a third smaller zip.
options=(
  -DCMAKE_BUILD_TYPE=MinSizeRel
  -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF
  -DQT_FEATURE_network=OFF -DQT_FEATURE_sql=OFF -DQT_FEATURE_dbus=OFF
  -DQT_FEATURE_printsupport=OFF -DQT_FEATURE_concurrent=OFF -DQT_FEATURE_xml=OFF
  -DQT_FEATURE_icu=OFF -DQT_FEATURE_zstd=OFF -DQT_FEATURE_jpeg=OFF -DQT_FEATURE_gif=OFF
  -DQT_FEATURE_vulkan=OFF -DQT_FEATURE_freetype=OFF -DQT_FEATURE_glib=OFF -DQT_FEATURE_qmake=OFF
  -DINPUT_opengl=no -DQT_FEATURE_opengl=OFF -DQT_FEATURE_dynamicgl=OFF -DQT_FEATURE_opengl_dynamic=OFF
  -DQT_FEATURE_direct2d=ON -DQT_FEATURE_direct2d1_1=OFF -DQT_FEATURE_tabletevent=OFF
  -DQT_FEATURE_graphicsview=OFF -DQT_FEATURE_mdiarea=OFF -DQT_FEATURE_calendarwidget=OFF
  -DQT_FEATURE_datetimeedit=OFF -DQT_FEATURE_dockwidget=OFF -DQT_FEATURE_colordialog=OFF
  -DQT_FEATURE_fontdialog=OFF -DQT_FEATURE_wizard=OFF -DQT_FEATURE_undoview=OFF
  -DQT_FEATURE_splashscreen=OFF -DQT_FEATURE_lcdnumber=OFF -DQT_FEATURE_dial=OFF
  -DQT_FEATURE_keysequenceedit=OFF -DQT_FEATURE_toolbox=OFF -DQT_FEATURE_syntaxhighlighter=OFF
  -DQT_FEATURE_textodfwriter=OFF -DQT_FEATURE_textmarkdownreader=OFF -DQT_FEATURE_textmarkdownwriter=OFF
  -DQT_FEATURE_pdf=OFF -DQT_FEATURE_movie=OFF
  -DQT_FEATURE_system_zlib=OFF -DQT_FEATURE_system_png=OFF -DQT_FEATURE_system_pcre2=OFF
  -DQT_FEATURE_system_harfbuzz=OFF -DQT_FEATURE_system_doubleconversion=OFF
)

source_version=$(apt-cache showsrc qt6-base | sed -n 's/^Version: //p' | sort -V | tail -n 1)
if [ -z "$source_version" ]; then
  echo "build-windows-qt: no source package of qt6-base; APT's sources need deb-src lines" >&2
  exit 1
fi
toolchain=cmake/mingw-w64-x86_64.cmake
options_key=$(printf '%s\n' "$(x86_64-w64-mingw32-g++-posix -dumpfullversion)" "$(cat "$toolchain")" "${options[@]}" |
  sha256sum | cut -c1-12)
prefix=$cache/qt6-windows-x64-${source_version//[^A-Za-z0-9.+-]/_}-$options_key

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zindle-zodad-qt.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "Building Qt $source_version for Windows into $prefix (once per machine) ..." >&2
(cd "$work" && apt-get source -qq "qt6-base=$source_version" >/dev/null 2>&1)
source_dir=$(compgen -G "$work/qt6-base-*/CMakeLists.txt" | head -n 1)
source_dir=$(dirname "$source_dir")

rm -rf "$prefix"
cmake -S "$source_dir" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  "${options[@]}" >"$work/configure.log" 2>&1 || { tail -n 60 "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" -j "$(nproc 2>/dev/null || echo 2)" >"$work/build.log" 2>&1 ||
  { tail -n 60 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >/dev/null
touch "$prefix/.complete"
echo "$prefix"
