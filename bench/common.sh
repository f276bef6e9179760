# Shared by the bench scripts: builds vellumtide-cli and the text generator
# in a Release tree (BUILD_DIR, default build-release) and sets
# $build, $cli and $gen; `best` takes the best of RUNS runs (default 3).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-release}
if [[ ! -x $build/cli/vellumtide-cli ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLUMTIDE_BUILD_GUI=OFF >/dev/null
fi
cmake --build "$build" --target vellumtide-cli gen_gbk_text >/dev/null
cli=$build/cli/vellumtide-cli
gen=$build/bench/gen_gbk_text

best() {  # best of RUNS wall times of "${@:2}" in seconds, after running "$1" (untimed)
  local setup=$1 best= run
  shift
  for ((run = 0; run < ${RUNS:-3}; ++run)); do
    local start end t
    sh -c "$setup"; sync; start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
    best=$(awk -v t="$t" -v b="$best" 'BEGIN { print (b == "" || t < b) ? t : b }')
  done
  echo "$best"
}

best_cpu() {  # like best, but the processor time (user + system) of "${@:2}": steadier on a busy machine
  local setup=$1 best= t
  shift
  for _ in 1 2 3; do
    sh -c "$setup"; sync
    /usr/bin/time -f '%U %S' -o "$work/.cpu" "$@" >/dev/null 2>&1 || true
    t=$(awk '{ print $1 + $2 }' "$work/.cpu")
    best=$(awk -v t="$t" -v b="$best" 'BEGIN { print (b == "" || t < b) ? t : b }')
  done
  echo "$best"
}

# Returns a / b with two decimals.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# Writes a UTF-8 novel of about 200 MiB to "$1": 1.25 million lines of 20 to
# 200 bytes with a "第N章" heading every "$2" lines; prints its size and
# warms the page cache.
make_utf8_novel() {
  local out=$1 every=$2
  "$gen" 1250000 20 200 --headings "$every" > "$out.gbk"
  iconv -f GBK -t UTF-8 "$out.gbk" > "$out"
  rm "$out.gbk"
  local size
  size=$(stat -c %s "$out")
  echo "input: UTF-8 novel of $size bytes ($((size / 1048576)) MiB)"
  cat "$out" > /dev/null
}
