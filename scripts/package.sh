#!/usr/bin/env bash
# Builds the Debian package of both programs with Debian's hardening flags:
#   scripts/package.sh [BUILD_DIR]        (default: build-package)
# and leaves BUILD_DIR/vellumtide_<version>_<arch>.deb. Install it with
#   apt install ./build-package/vellumtide_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(realpath -m "${1:-$root/build-package}")
cd "$root"
"$root/scripts/install-deps.sh"

# The flags Debian builds its own packages with: stack protector, fortified
# functions, read-only relocations, immediate binding, no build paths.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags=(-DCMAKE_BUILD_TYPE=Release -DVELLUMTIDE_BUILD_TESTS=OFF -DVELLUMTIDE_BUILD_BENCH=OFF
       "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
       "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)")
command -v ccache >/dev/null && flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

"$root/scripts/build.sh" "$dir" "${flags[@]}"
rm -f "$dir"/vellumtide_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/vellumtide_*.deb
