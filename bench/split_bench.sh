#!/usr/bin/env bash
# Times `vellumtide-cli split` on one generated ~200 MiB GBK text (1.9 million
# CR LF lines of 20-200 bytes) against GNU `split -C 1020k` and
# `cat FILE > copy`: the size mode, the lines and count modes (which read the
# file twice: once to count its lines), and the same text with LF line ends
# against GNU split on it. Reports peak memory of each, and of the desktop
# program's split (load whole, then cut), and the ratios against the goals.
#   bench/split_bench.sh [BUILD_DIR]   (a Release build is best; RUNS=5 default)
set -euo pipefail
export RUNS=${RUNS:-5}
source "$(dirname "$0")/common.sh"
cmake --build "$build" --target desktop_split >/dev/null
desktop=$build/bench/desktop_split
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src=$work/novel.txt
lf=$work/lf/novel.txt
mkdir -p "$work/gnu" "$work/lf"
"$gen" 1900000 20 200 > "$src"
tr -d '\r' < "$src" > "$lf"
size=$(stat -c %s "$src")
lines=$(wc -l < "$src")
echo "source: $size bytes ($((size / 1048576)) MiB), $lines lines; LF-only copy $(stat -c %s "$lf") bytes"
echo "load: $(uptime | sed 's/.*load average: //') (best of $RUNS runs each)"
# About as many parts as the size mode gives: the most lines per part the
# lines check allows, and the fewest files the count check allows.
per_part=$(( lines / (size / 1048576 + 1) ))  # the most the lines check allows
files=$(( size / 1048576 + 1 ))

peak_kb() {  # peak RSS in KiB of "$@"
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}'
}

cat "$src" "$lf" > /dev/null  # warm the page cache
# Earlier outputs are removed before each run, outside the timing.
clean="rm -f '$work'/copy '$work'/gnu/x* '$work'/novel[0-9]*.txt '$work'/lf/novel[0-9]*.txt"
t_cat=$(best "$clean" sh -c "cat '$src' > '$work/copy'")
t_gnu=$(best "$clean" sh -c "cd '$work/gnu' && split -C 1020k '$src'")
t_size=$(best "$clean" "$cli" split "$src" --size 1020)
t_lines=$(best "$clean" "$cli" split "$src" --lines "$per_part")
t_count=$(best "$clean" "$cli" split "$src" --count "$files")
t_gnu_lf=$(best "$clean" sh -c "cd '$work/gnu' && split -C 1020k '$lf'")
t_lf=$(best "$clean" "$cli" split "$lf" --size 1020)
t_desktop=$(best "$clean" "$desktop" "$src" 1020)

sh -c "$clean"; rss_size=$(peak_kb "$cli" split "$src" --size 1020)
sh -c "$clean"; rss_lines=$(peak_kb "$cli" split "$src" --lines "$per_part")
sh -c "$clean"; rss_count=$(peak_kb "$cli" split "$src" --count "$files")
sh -c "$clean"; rss_lf=$(peak_kb "$cli" split "$lf" --size 1020)
sh -c "$clean"; rss_info=$(peak_kb "$cli" info "$src")
sh -c "$clean"; rss_gnu=$(peak_kb sh -c "cd '$work/gnu' && exec split -C 1020k '$src'")
sh -c "$clean"; rss_desktop=$(peak_kb "$desktop" "$src" 1020)

printf 'cat > copy:                  %.3f s\n' "$t_cat"
printf 'GNU split -C 1020k:          %.3f s   %6d KiB\n' "$t_gnu" "$rss_gnu"
printf 'split --size 1020:           %.3f s   %6d KiB   %s x GNU split (goal <= 0.8), %s x cat (goal <= 1.3)\n' \
  "$t_size" "$rss_size" "$(ratio "$t_size" "$t_gnu")" "$(ratio "$t_size" "$t_cat")"
printf 'split --lines %-6d         %.3f s   %6d KiB   %s x size mode (goal <= 1.2)\n' \
  "$per_part" "$t_lines" "$rss_lines" "$(ratio "$t_lines" "$t_size")"
printf 'split --count %-6d         %.3f s   %6d KiB   %s x size mode (goal <= 1.2)\n' \
  "$files" "$t_count" "$rss_count" "$(ratio "$t_count" "$t_size")"
printf 'LF only: GNU split -C 1020k: %.3f s\n' "$t_gnu_lf"
printf 'LF only: split --size 1020:  %.3f s   %6d KiB   %s x GNU split (goal <= 1.2)\n' \
  "$t_lf" "$rss_lf" "$(ratio "$t_lf" "$t_gnu_lf")"
printf 'info:                                  %6d KiB\n' "$rss_info"
printf 'desktop (load, then cut):    %.3f s   %6d KiB   (%s x file size)\n' \
  "$t_desktop" "$rss_desktop" "$(ratio "$((rss_desktop * 1024))" "$size")"
echo "peak RSS goal of the command line: under 32768 KiB whatever the file size (see bench/large_inputs.sh)"
