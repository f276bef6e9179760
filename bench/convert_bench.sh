#!/usr/bin/env bash
# Times `vellumtide-cli convert` over ~200 generated GBK parts of ~1 MiB
# (chapters every 100 lines, phonetic runs) against `tr 'a-z' 'A-Z'` and
# `cat` over the same bytes, and reports the converter's peak memory.
#   bench/convert_bench.sh [BUILD_DIR]   (a Release build is best)
set -euo pipefail
source "$(dirname "$0")/common.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/parts"
"$gen" 1900000 20 200 --chapters 100 --phonetic 300 > "$work/all.txt"
(cd "$work/parts" && split -C 1048576 -d -a 3 --additional-suffix=.txt "$work/all.txt" part)
parts=("$work"/parts/*.txt)
size=$(stat -c %s "$work/all.txt")
largest=$(stat -c %s "${parts[@]}" | sort -n | tail -1)
echo "input: ${#parts[@]} parts, $size bytes ($((size / 1048576)) MiB), largest part $largest bytes"


cat "$work/all.txt" "${parts[@]}" > /dev/null  # warm the page cache
export SOURCE_DATE_EPOCH=1000000000
# Into new files: every output is removed before each run.
t_cat=$(best "rm -f '$work/copy.txt'" sh -c "cat '$work/all.txt' > '$work/copy.txt'")
t_tr=$(best "rm -f '$work/upper.txt'" sh -c "tr 'a-z' 'A-Z' < '$work/all.txt' > '$work/upper.txt'")
t_us=$(best "rm -f '$work'/parts/*.kyd" "$cli" convert "${parts[@]}")
# Over the files of the run before (each .kyd replaced through a rename).
t_tr_over=$(best : sh -c "tr 'a-z' 'A-Z' < '$work/all.txt' > '$work/upper.txt'")
t_us_over=$(best : "$cli" convert "${parts[@]}")
rss_kb=$(/usr/bin/time -v "$cli" convert "${parts[@]}" 2>&1 >/dev/null |
         awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}')
kyd_bytes=$(cat "$work"/parts/*.kyd | wc -c)

printf 'new outputs:      cat %.3f s   tr %.3f s   vellumtide-cli %.3f s  (%s x tr, %s x cat)\n' \
  "$t_cat" "$t_tr" "$t_us" "$(ratio "$t_us" "$t_tr")" "$(ratio "$t_us" "$t_cat")"
printf 'over old outputs:               tr %.3f s   vellumtide-cli %.3f s  (%s x tr)\n' \
  "$t_tr_over" "$t_us_over" "$(ratio "$t_us_over" "$t_tr_over")"
echo "target: at most 1.0 x tr (aim 1.5 x cat)"
limit_kb=$(( (4 * largest + 20 * 1048576) / 1024 ))
printf 'peak RSS:         %d KiB (target under %d KiB: 4 x largest part + 20 MiB)\n' "$rss_kb" "$limit_kb"
printf 'written:          %d bytes of .kyd\n' "$kyd_bytes"
