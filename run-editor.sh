#!/usr/bin/env bash
# Builds the editor (installing missing Debian packages first) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
# The two programs and what they need, so that the window shows without waiting for the tests
# and benchmarks (./run-tests.sh builds those); cmake --install build works after either.
ZZE_TARGETS="zindle-zodad-editor zindle-zodad" bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The editor is a window: without a graphical desktop, say so instead of Qt's abort.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Zindle Zodad Editor needs a graphical desktop (no DISPLAY or WAYLAND_DISPLAY is set)." >&2
  echo "Start it from a desktop session, or run the tests headless instead: ./run-tests.sh" >&2
  echo "The batch companion works without one: build/cli/zindle-zodad --help" >&2
  exit 1
fi
echo "Starting Zindle Zodad Editor ..."
exec build/app/zindle-zodad-editor "$@"
