#!/usr/bin/env bash
# Builds everything (installing missing Debian packages first) and runs every test headless.
# --sanitize builds and tests a second time with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"

build_dir=build
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-sanitize
  cmake_args=(-DCMAKE_BUILD_TYPE=Debug -DZZE_SANITIZE=ON)
fi

bash scripts/build.sh "$build_dir" "${cmake_args[@]}"
echo "Running the tests headless in $build_dir/ ..."
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
