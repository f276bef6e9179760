# Shared by the bench scripts: builds vellumtide-cli and the text generator
# in a Release tree (BUILD_DIR, default build-release) and sets
# $build, $cli and $gen.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-release}
if [[ ! -x $build/cli/vellumtide-cli ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLUMTIDE_BUILD_GUI=OFF >/dev/null
fi
cmake --build "$build" --target vellumtide-cli gen_gbk_text >/dev/null
cli=$build/cli/vellumtide-cli
gen=$build/bench/gen_gbk_text
