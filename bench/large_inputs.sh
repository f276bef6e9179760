#!/usr/bin/env bash
# Inputs too large for the test suite: a 5 GB sparse source must be measured
# with a 64-bit length (no 32-bit wrap in size or minimum part count).
#   bench/large_inputs.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cli=$build/cli/vellumtide-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

src=$work/huge.txt
truncate -s 5000000000 "$src"
printf 'first line\r\n' | dd of="$src" conv=notrunc status=none
echo "5 GB sparse source:"
/usr/bin/time -f "  %e s, peak RSS %M KiB" "$cli" info "$src" --json | tee "$work/info.json"
grep -q '"size_kb": 4882812' "$work/info.json" && grep -q '"min_parts": 4769' "$work/info.json" &&
  grep -q '"line_count": 2' "$work/info.json" && echo "  measures correct"
