#!/usr/bin/env bash
# Installs what is missing, then configures and builds: scripts/build.sh BUILD_DIR [CMAKE_ARGS...]
# ZZE_TARGETS="A B": only those targets and what they need (everything when unset).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=$1
shift

bash scripts/install-build-deps.sh
echo "Configuring in $build_dir/ ..."
cmake -S . -B "$build_dir" -G Ninja "$@" >/dev/null
echo "Building in $build_dir/ ..."
targets=()
for target in ${ZZE_TARGETS:-}; do
  targets+=(--target "$target")
done
cmake --build "$build_dir" -j "$(nproc 2>/dev/null || echo 2)" "${targets[@]}"
