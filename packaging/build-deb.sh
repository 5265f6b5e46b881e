#!/usr/bin/env bash
# Builds the Debian packages brantek2000 and brantek2000-data with
# `dpkg-buildpackage -us -uc -b` from this repository as it stands (tracked
# files, with their uncommitted changes), in a scratch folder so that nothing
# lands beside the repository, then checks them with lintian: no error and no
# warning but the one accepted below, with --pedantic too. Build dependencies
# that are missing are installed from debian/control (as root or through sudo).
# The packages, the .changes file, the build log and lintian's report go to
# OUT (default build/deb).
# Usage: packaging/build-deb.sh [OUT]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

ensure_packages dpkg-dev lintian
out=$(realpath -m "${1:-build/deb}")
work=$(mktemp -d "${TMPDIR:-/tmp}/brantek-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
source_dir="$work/brantek2000-$(dpkg-parsechangelog -S Version)"

# The index and the work tree's changes to tracked files, as one tree.
snapshot=$(git stash create)
git archive --prefix="$(basename "$source_dir")/" "${snapshot:-HEAD}" | tar -x -C "$work"

if ! unmet=$(cd "$source_dir" && dpkg-checkbuilddeps 2>&1); then
    unmet=${unmet#dpkg-checkbuilddeps: error: }
    if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null; then
        echo "FAIL: $unmet (as root: apt-get build-dep $PWD)"
        exit 1
    fi
    echo "$unmet: installing them"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q --no-install-recommends "$source_dir"
fi

mkdir -p "$out"
rm -f "$out"/*.deb "$out"/*.changes "$out"/*.buildinfo
started=$(date +%s)
echo "dpkg-buildpackage -us -uc -b in $source_dir (log: $out/build.log)"
if ! (cd "$source_dir" && DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1; then
    tail -n 40 "$out/build.log"
    echo "FAIL: the package build failed; the whole log is $out/build.log"
    exit 1
fi
cp "$work"/*.deb "$work"/*.changes "$work"/*.buildinfo "$out/"
echo "built in $(( $(date +%s) - started ))s:"
for deb in "$out"/*.deb; do
    printf '  %s  %s KiB, installed %s KiB\n' "$(basename "$deb")" "$(( $(stat -c %s "$deb") / 1024 ))" \
        "$(dpkg-deb -f "$deb" Installed-Size)"
done

# The warnings accepted, as lintian words them, and why. Each comes from one
# release's lintian only: an override of it would be unknown to, or unused by,
# the other's.
accepted_warnings=(
    # AppStream 1.0 (Debian 13) asks every component for a web page, and the
    # game has none; the test install_tree runs the same validation strictly
    # and accepts no other remark.
    "W: brantek2000: appstream-metadata-validation-failed "
)
echo "lintian --pedantic --display-info:"
lintian --pedantic --display-info --fail-on none "$out"/*.changes >"$out/lintian.txt"
refused=()
while IFS= read -r line; do
    case $line in
        E:* | W:*)
            for accepted in "${accepted_warnings[@]}"; do
                [[ $line == "$accepted"* ]] && continue 2
            done
            refused+=("$line")
            ;;
    esac
done <"$out/lintian.txt"
if [ -s "$out/lintian.txt" ]; then
    sed 's/^/  /' "$out/lintian.txt"
else
    echo "  (no tags)"
fi
if [ ${#refused[@]} -gt 0 ]; then
    echo "FAIL: lintian reports ${#refused[@]} errors or warnings (also in $out/lintian.txt)"
    exit 1
fi
