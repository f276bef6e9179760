#!/usr/bin/env bash
# Times `vellumtide-cli convert` of a ~200 MiB UTF-8 novel (headings
# "第N章 …" every 200 lines, no "$") against `iconv -f UTF-8 -t GBK` over
# the same file plus the conversion of its GBK twin. Target: at most 1.5 x.
# The twin is converted by the CLI as a GBK file with the "$" rule, and, in
# processor time by bench/text_stages.cc, exactly as GBK files were always
# converted (KydBatchWriter::Write), beside the stages of the automatic
# conversion (heading detection: under 10% of it).
#   bench/text_bench.sh [BUILD_DIR]   (a Release build is best)
set -euo pipefail
source "$(dirname "$0")/common.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_utf8_novel "$work/novel.txt" 200
export SOURCE_DATE_EPOCH=1000000000
iconv -f UTF-8 -t GBK "$work/novel.txt" > "$work/gbk.txt"
# Wall time, and processor time (user + system), which a busy machine
# disturbs less.
for clock in best best_cpu; do
  t_iconv=$($clock "rm -f '$work/gbk2.txt'" sh -c "iconv -f UTF-8 -t GBK '$work/novel.txt' > '$work/gbk2.txt'")
  t_gbk=$($clock "rm -f '$work/gbk.kyd'" "$cli" convert "$work/gbk.txt" --encoding gbk --chapters dollar)
  t_gbk_auto=$($clock "rm -f '$work/gbk.kyd'" "$cli" convert "$work/gbk.txt")
  t_utf8=$($clock "rm -f '$work/novel.kyd'" "$cli" convert "$work/novel.txt")
  baseline=$(awk -v a="$t_iconv" -v b="$t_gbk" 'BEGIN { print a + b }')
  [[ $clock == best ]] && echo "wall time:" || echo "processor time:"
  printf '  iconv UTF-8 to GBK:           %.3f s\n' "$t_iconv"
  printf '  GBK twin, as GBK, "$" rule:   %.3f s\n' "$t_gbk"
  printf '  UTF-8 novel, all automatic:   %.3f s  (%s x iconv + GBK conversion; target at most 1.5)\n' \
    "$t_utf8" "$(ratio "$t_utf8" "$baseline")"
  printf '  GBK twin, all automatic:      %.3f s  (%s x as GBK with the "$" rule)\n' "$t_gbk_auto" \
    "$(ratio "$t_gbk_auto" "$t_gbk")"
done
rm -f "$work/gbk2.txt"

rss_kb=$(/usr/bin/time -v "$cli" convert "$work/novel.txt" 2>&1 >/dev/null |
         awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}')
chapters=$("$cli" convert --json "$work/novel.txt" 2>/dev/null | awk -F: '/"chapters"/ {gsub(/[ ,]/, "", $2); print $2; exit}')
cmake --build "$build" --target text_stages >/dev/null
stages=$("$build/bench/text_stages" "$work/novel.txt" "$work/gbk.txt")
echo "processor time in one process: $stages"
legacy=$(echo "$stages" | awk '{ print $5 }')
automatic=$(echo "$stages" | awk '{ print $10 }')
printf 'against iconv (processor time above) + the GBK twin as always: %s x (target at most 1.5)\n' \
  "$(awk -v u="$automatic" -v i="$t_iconv" -v l="$legacy" 'BEGIN { printf "%.2f", u / (i + l) }')"
printf 'chapters in the table: %s; peak RSS, UTF-8 novel: %d KiB\n' "$chapters" "$rss_kb"
