#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build_dir=build-fuzz

bash scripts/install-build-deps.sh clang libclang-rt-14-dev
echo "Building the fuzz targets in $build_dir/ ..."
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DZZE_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j "$(nproc 2>/dev/null || echo 2)"

for target in fuzz_game_text fuzz_rom_load fuzz_csv_import fuzz_records fuzz_table_places fuzz_patch_read; do
  corpus="$build_dir/corpus/$target"
  mkdir -p "$corpus"
  echo "Fuzzing $target for $seconds s ..."
  if ! "$build_dir/fuzz/$target" -max_total_time="$seconds" -print_final_stats=0 "$corpus" \
       >"$build_dir/$target.log" 2>&1; then
    tail -n 40 "$build_dir/$target.log"
    echo "$target found a crash or a leak (reproducer in the log above)"
    exit 1
  fi
  grep -E '^Done [0-9]+ runs' "$build_dir/$target.log" | sed "s/^/$target: /"
done
