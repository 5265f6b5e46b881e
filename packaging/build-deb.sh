#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian source package and the binary packages brantek2000 and
# brantek2000-data from this repository as it stands (tracked files, with
# their uncommitted changes), in a scratch folder so that nothing lands beside
# the repository: the upstream tarball as a release makes it (git archive,
# README), then `dpkg-buildpackage -us -uc`, which runs the tests that need no
# display. The binaries are then built a second time from the source package
# with another build path, time, time zone, locale and umask, without the
# tests, and must come out byte for byte the same. Lintian checks the source
# and the binaries: no error and no warning but the one accepted below, with
# --pedantic too. Build dependencies that are missing are installed from
# debian/control (as root or through sudo). The source package, the binaries,
# the .changes file, the build logs and lintian's report go to OUT (default
# build/deb).
# Usage: packaging/build-deb.sh [OUT]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

ensure_packages dpkg-dev lintian faketime xz-utils
out=$(realpath -m "${1:-build/deb}")
work=$(mktemp -d "${TMPDIR:-/tmp}/brantek-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
source_dir="$work/first/brantek2000-$upstream"
mkdir -p "$work/first"

# The index and the work tree's changes to tracked files, as one tree: the
# upstream tarball leaves debian/ out, which the source package adds.
snapshot=$(git stash create)
git archive --format=tar --prefix="brantek2000-$upstream/" "${snapshot:-HEAD}" -- . ':(exclude)debian' \
    | xz -T1 >"$work/first/brantek2000_$upstream.orig.tar.xz"
tar -xf "$work/first/brantek2000_$upstream.orig.tar.xz" -C "$work/first"
git archive --format=tar --prefix="brantek2000-$upstream/" "${snapshot:-HEAD}" debian | tar -x -C "$work/first"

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
rm -rf "$out"/brantek2000[_-]* "$out/again"
started=$(date +%s)
echo "dpkg-buildpackage -us -uc in $source_dir (log: $out/build.log)"
if ! (cd "$source_dir" && DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc) >"$out/build.log" 2>&1; then
    tail -n 40 "$out/build.log"
    echo "FAIL: the package build failed; the whole log is $out/build.log"
    exit 1
fi
cp "$work/first"/brantek2000*_* "$out/"
echo "built with its tests in $(( $(date +%s) - started ))s: $(grep -o '[0-9]*% tests passed.*' "$out/build.log")"
for deb in "$out"/*.deb; do
    printf '  %s  %s KiB, installed %s KiB\n' "$(basename "$deb")" "$(( $(stat -c %s "$deb") / 1024 ))" \
        "$(dpkg-deb -f "$deb" Installed-Size)"
done

# The second build: the source package unpacked deeper down (no space in the
# path: dpkg maps the build path out of the binaries only then), 400 days on,
# in a time zone 14 hours east, with the POSIX locale and a umask that lets
# the group write.
started=$(date +%s)
second="$work/second/build-path/of-the-second-build"
mkdir -p "$second"
dpkg-source -x "$out/brantek2000_$version.dsc" "$second/brantek2000-$upstream" >/dev/null
echo "the binaries again, from the source package, elsewhere and otherwise (log: $out/build-again.log)"
if ! (cd "$second/brantek2000-$upstream" && umask 0002 \
        && TZ=Etc/GMT-14 LC_ALL=C LANG=C DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" \
            faketime -f +400d dpkg-buildpackage -us -uc -b) >"$out/build-again.log" 2>&1; then
    tail -n 40 "$out/build-again.log"
    echo "FAIL: the second package build failed; the whole log is $out/build-again.log"
    exit 1
fi
differ=()
for deb in "$out"/*.deb; do
    cmp -s "$deb" "$second/$(basename "$deb")" || differ+=("$(basename "$deb")")
done
if [ ${#differ[@]} -gt 0 ]; then
    mkdir -p "$out/again"
    cp "$second"/*.deb "$out/again/"
    echo "FAIL: built twice, ${differ[*]} came out different (the second build's in $out/again; diffoscope shows how)"
    exit 1
fi
echo "built again in $(( $(date +%s) - started ))s: the same packages, byte for byte"

# The warnings accepted, as lintian words them, and why. An override in the
# package would be unknown to, or unused by, one of the releases' lintian, or
# would stay in the package after the upload it was meant for.
accepted_warnings=(
    # AppStream 1.0 (Debian 13) asks every component for a web page, and the
    # game has none; the test install_tree runs the same validation strictly
    # and accepts no other remark.
    "W: brantek2000: appstream-metadata-validation-failed "
    # A first upload closes the bug by which its uploader announced it (an
    # ITP); the changelog can name that bug only once a sponsor has filed it.
    "W: brantek2000: initial-upload-closes-no-bugs "
    "W: brantek2000-data: initial-upload-closes-no-bugs "
)
echo "lintian --pedantic --display-info, the source and the binaries:"
lintian --pedantic --display-info --fail-on none "$out/brantek2000_${version}_$(dpkg --print-architecture).changes" >"$out/lintian.txt"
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
