#!/usr/bin/env bash
# Inputs too large for the test suite: a 5 GB sparse source (a first line,
# then 5 GB of zero bytes: one line). `info` must measure it with a 64-bit
# length (no 32-bit wrap in size or minimum part count), and both `info`
# and `split` must stay under 32 MiB of memory, whatever the file's size.
# The split writes 5 GB beside the source (removed at the end).
#   bench/large_inputs.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/common.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

src=$work/huge.txt
truncate -s 5000000000 "$src"
printf 'first line\r\n' | dd of="$src" conv=notrunc status=none
echo "5 GB sparse source:"
/usr/bin/time -f "  info:  %e s, peak RSS %M KiB" "$cli" info "$src" --json > "$work/info.json"
cat "$work/info.json"
grep -q '"size_kb": 4882812' "$work/info.json" && grep -q '"min_parts": 4769' "$work/info.json" &&
  grep -q '"line_count": 2' "$work/info.json" && echo "  measures correct"
/usr/bin/time -f "  split: %e s, peak RSS %M KiB" "$cli" split "$src" --size 1020
ls -l "$work"
echo "peak RSS goal: under 32768 KiB"
