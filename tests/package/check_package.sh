#!/usr/bin/env bash
# Builds the Debian package from a built tree with cpack and checks what a
# user would install: the files it holds, the desktop entry, the AppStream
# metadata, the manual pages, the programs and lintian's verdict.
#   check_package.sh CPACK_CONFIG WORK_DIR VERSION
set -uo pipefail
config=$1 work=$2 version=$3
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

for tool in cpack dpkg-deb desktop-file-validate appstreamcli lintian man; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

rm -rf "$work"
cpack --config "$config" -B "$work" -G DEB >"$work.cpack.log" 2>&1 ||
  { cat "$work.cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
deb=$work/vellumtide_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || { ls "$work" >&2; echo "FAIL: no $deb" >&2; exit 1; }
echo "package: $deb"

# --- The files -------------------------------------------------------------
listing=$(dpkg-deb -c "$deb") || exit 1
# Prints the mode and the path of each file, "-rw-r--r-- usr/bin/x".
files=$(awk '{sub(/^\.\//, "", $6); print $1, $6}' <<<"$listing")
expect_file() {  # MODE PATH
  grep -qxF -- "$1 $2" <<<"$files" || fail "the package lacks $2 (mode $1)"
}
expect_file -rwxr-xr-x usr/bin/vellumtide
expect_file -rwxr-xr-x usr/bin/vellumtide-cli
expect_file -rw-r--r-- usr/share/man/man1/vellumtide.1.gz
expect_file -rw-r--r-- usr/share/man/man1/vellumtide-cli.1.gz
expect_file -rw-r--r-- usr/share/bash-completion/completions/vellumtide-cli
expect_file -rw-r--r-- usr/share/doc/vellumtide/copyright
expect_file -rw-r--r-- usr/share/doc/vellumtide/changelog.gz
for size in 16 32 64 128 256; do
  expect_file -rw-r--r-- "usr/share/icons/hicolor/${size}x${size}/apps/vellumtide.png"
done
grep -E ' usr/share/applications/.*\.desktop$' <<<"$files" | grep -q . || fail "the package has no desktop entry"
grep -E ' usr/share/metainfo/.*\.metainfo\.xml$' <<<"$files" | grep -q . || fail "the package has no AppStream metadata"
outside=$(awk '$2 !~ /^usr\//' <<<"$files")
[[ -z $outside ]] || fail "files outside /usr: $outside"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6widgets6; do
  [[ $depends == *"$library "* || $depends == *"$library," || $depends == *"$library" ]] ||
    fail "Depends ($depends) names no $library"
done

# --- What is inside --------------------------------------------------------
root=$work/root
dpkg-deb -x "$deb" "$root" || exit 1
for desktop in "$root"/usr/share/applications/*.desktop; do
  out=$(desktop-file-validate "$desktop" 2>&1)
  if [[ $? -ne 0 ]] || grep -Eq '(error|warning):' <<<"$out"; then fail "desktop-file-validate: $out"; fi
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [[ -f $root/usr/share/icons/hicolor/64x64/apps/$icon.png ]] || fail "$desktop: no 64x64 picture of Icon=$icon"
done
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
  out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate $metainfo: $out"
  launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
  [[ -f $root/usr/share/applications/$launchable ]] || fail "$metainfo launches $launchable, which is not in the package"
done
out=$(appstreamcli validate-tree --no-net "$root" 2>&1) || fail "appstreamcli validate-tree: $out"

for page in "$root"/usr/share/man/man1/*.1.gz; do
  out=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [[ -z $out ]] || fail "man $page: $out"
done
# The stripped programs still start.
"$root/usr/bin/vellumtide-cli" --help >/dev/null || fail "the packaged vellumtide-cli --help fails"

# --- lintian -----------------------------------------------------------------
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
lintian_status=$?
grep -v '^running with root privileges' "$work/lintian.log"
[[ $lintian_status -eq 0 ]] || fail "lintian reports errors"

exit $status
