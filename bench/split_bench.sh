#!/usr/bin/env bash
# Times `vellumtide-cli split FILE --size 1020` against GNU `split -C 1020k`
# and `cat FILE > copy` on one generated ~200 MiB GBK text (1.9 million CR LF
# lines of 20-200 bytes), and reports our peak memory.
#   bench/split_bench.sh [BUILD_DIR]   (a Release build is best)
set -euo pipefail
source "$(dirname "$0")/common.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src=$work/novel.txt
"$gen" 1900000 20 200 > "$src"
size=$(stat -c %s "$src")
echo "source: $size bytes ($((size / 1048576)) MiB), $(wc -l < "$src") lines"

mkdir -p "$work/gnu"
cat "$src" > /dev/null  # warm the page cache
# Earlier outputs are removed before each run, outside the timing.
t_cat=$(best "rm -f '$work/copy'" sh -c "cat '$src' > '$work/copy'")
t_gnu=$(best "rm -f '$work'/gnu/x*" sh -c "cd '$work/gnu' && split -C 1020k '$src'")
t_us=$(best "rm -f '$work'/novel[0-9]*.txt" "$cli" split "$src" --size 1020)
rss_kb=$(/usr/bin/time -v "$cli" split "$src" --size 1020 2>&1 >/dev/null |
         awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}')

printf 'cat:            %.3f s\n' "$t_cat"
printf 'GNU split -C:   %.3f s\n' "$t_gnu"
printf 'vellumtide-cli: %.3f s  (%.2f x GNU split, %.2f x cat)\n' "$t_us" \
  "$(ratio "$t_us" "$t_gnu")" "$(ratio "$t_us" "$t_cat")"
limit_kb=$(( (size * 11 / 10 + 20 * 1048576) / 1024 ))
printf 'peak RSS:       %d KiB (target under %d KiB: 1.1 x file + 20 MiB)\n' "$rss_kb" "$limit_kb"
