#!/usr/bin/env bash
# Times `vellumtide-cli book`:
#  - a ~200 MiB UTF-8 novel (headings "第N章 …" about every 5 KB, no "$")
#    made into books, the whole job (decoding, headings, planning, every
#    book written), against `iconv -f UTF-8 -t GBK` over the same file.
#    Target: at most 2 x iconv's time.
#  - a folder of 40 novels with --jobs 2 against --jobs 1. Target: at least
#    1.6 x faster on two processors.
#  - the peak memory of the first job against 2 x the novel + 30 MiB.
#   bench/book_bench.sh [BUILD_DIR]   (a Release build is best)
set -euo pipefail
source "$(dirname "$0")/common.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=1000000000

# Lines of 20 to 200 bytes (110 on average) and a heading every 45 lines:
# a chapter of about 5 KB.
make_utf8_novel "$work/novel.txt" 45
size=$(stat -c %s "$work/novel.txt")
mkdir "$work/out"

for clock in best best_cpu; do
  t_iconv=$($clock "rm -f '$work/gbk.txt'" sh -c "iconv -f UTF-8 -t GBK '$work/novel.txt' > '$work/gbk.txt'")
  t_book=$($clock "rm -f '$work/out/'*" "$cli" book "$work/novel.txt" --out "$work/out")
  [[ $clock == best ]] && echo "wall time:" || echo "processor time:"
  printf '  iconv UTF-8 to GBK:      %.3f s\n' "$t_iconv"
  printf '  book, the whole job:     %.3f s  (%s x iconv; target at most 2)\n' "$t_book" "$(ratio "$t_book" "$t_iconv")"
done
books=$(ls "$work/out" | wc -l)
rm -f "$work/gbk.txt" "$work/out/"*

rss_kb=$(/usr/bin/time -v "$cli" book "$work/novel.txt" --out "$work/out" 2>&1 >/dev/null |
         awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}')
limit_kb=$(( (2 * size) / 1024 + 30 * 1024 ))
printf 'books: %d; peak RSS: %d KiB (%s of 2 x the novel + 30 MiB = %d KiB; target at most 1)\n' \
  "$books" "$rss_kb" "$(ratio "$rss_kb" "$limit_kb")" "$limit_kb"
rm -rf "$work/out" "$work/novel.txt"

# 40 novels of about 5 MiB each.
mkdir "$work/novels" "$work/out"
for ((k = 1; k <= 40; ++k)); do
  "$gen" 30000 20 200 --headings 45 --seed "$k" | iconv -f GBK -t UTF-8 > "$work/novels/novel$k.txt"
done
echo "folder: 40 novels, $(du -sm "$work/novels" | cut -f1) MiB"
cat "$work/novels/"* > /dev/null
t_one=$(best "rm -f '$work/out/'*" "$cli" book "$work/novels" --out "$work/out" --jobs 1)
t_two=$(best "rm -f '$work/out/'*" "$cli" book "$work/novels" --out "$work/out" --jobs 2)
printf '  --jobs 1: %.3f s, --jobs 2: %.3f s  (%s x faster; target at least 1.6 on two processors; %d here)\n' \
  "$t_one" "$t_two" "$(ratio "$t_one" "$t_two")" "$(nproc)"
