#!/usr/bin/env bash
# Installs what is missing, then configures and builds: scripts/build.sh BUILD_DIR [CMAKE_ARGS...]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=$1
shift

bash scripts/install-build-deps.sh
echo "Configuring in $build_dir/ ..."
cmake -S . -B "$build_dir" -G Ninja "$@" >/dev/null
echo "Building in $build_dir/ ..."
cmake --build "$build_dir" -j "$(nproc 2>/dev/null || echo 2)"
