#!/usr/bin/env bash
# Installs the Debian 12 packages Vellumtide needs to build, run and test.
# Idempotent and quiet when everything is present. Run as root.
#   scripts/install-deps.sh          everything (desktop program and package included)
#   scripts/install-deps.sh --core   only what the core, CLI and tests need
set -euo pipefail

core=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev
      libbenchmark-dev libcli11-dev nlohmann-json3-dev time
      libuchardet-dev libpcre2-dev libopencc-dev libopencc-data)
core+=(bash-completion)  # the cli_docs test runs the completion of vellumtide-cli
gui=(qt6-base-dev libgl-dev fonts-wqy-zenhei qt6-translations-l10n)
# The Debian package and its test (scripts/package.sh, tests/package/).
package=(dpkg-dev file desktop-file-utils appstream lintian man-db)
fuzz=(clang libclang-rt-dev)

wanted=("${core[@]}" "${fuzz[@]}")
[[ "${1:-}" == "--core" ]] || wanted+=("${gui[@]}" "${package[@]}")

missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "install-deps: missing packages (${missing[*]}); run as root or install them" >&2
  exit 1
fi
echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}" >/dev/null
