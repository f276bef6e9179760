#!/usr/bin/env bash
# Installs what is missing, builds every tree and runs every test:
#   build/        the whole program (Qt included), all tests incl. GUI tests
#   build-asan/   the core layers and the CLI with Qt made unavailable, under
#                 AddressSanitizer + UndefinedBehaviorSanitizer; this tree
#                 also proves that the core builds without Qt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "== build: full tree"
"$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== test: full tree"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== build: core without Qt, ASan+UBSan"
"$root/scripts/build.sh" build-asan -DCMAKE_BUILD_TYPE=Debug -DVELLUMTIDE_SANITIZE=ON \
  -DVELLUMTIDE_BUILD_GUI=OFF -DVELLUMTIDE_BUILD_BENCH=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=TRUE
echo "== test: core without Qt, ASan+UBSan"
ctest --test-dir build-asan --output-on-failure -j "$jobs"
