#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
# New inputs go to fuzz/out-<target>/ (not committed); crashes to fuzz/crash-*.
# Copy a crash input into fuzz/corpus/<target>/ once it is fixed, so the
# regression test replays it from then on.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}; shift || true
build=$root/build-fuzz
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELLUMTIDE_FUZZ=ON -DVELLUMTIDE_BUILD_GUI=OFF -DVELLUMTIDE_BUILD_TESTS=OFF -DVELLUMTIDE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" >/dev/null
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for f in "$build"/fuzz/*_fuzzer; do targets+=("$(basename "$f" _fuzzer)"); done
fi
for t in "${targets[@]}"; do
  out=$root/fuzz/out-$t
  mkdir -p "$out"
  echo "== $t for ${seconds}s"
  "$build/fuzz/${t}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$root/fuzz/crash-$t-" "$out" "$root/fuzz/corpus/$t" 2>&1 |
    grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==|SUMMARY|fuzz check failed)" || true
done
