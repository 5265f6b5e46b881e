#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian packages ./play.sh installs to build and run the game
# (BUILD_PACKAGES) agree with debian/control, as dpkg reads it: with them alone
# installed, as they are on this machine, dpkg-checkbuilddeps finds every build
# dependency of the package met (versions, alternatives and build profiles
# included) but the package build's own tool; and each of them is needed,
# since without it a build dependency goes unmet, or it is what the game needs
# to run (the Depends and Recommends of brantek2000), unless a package build
# has it by other means.
# Usage: check_build_packages.sh COMMON_SH CONTROL
set -euo pipefail
common=$1 control=$2
# shellcheck source=scripts/common.sh
source "$common"

# Not in Build-Depends: g++ comes with build-essential, which every package
# build has.
package_build_has=(g++)
# The package build's own tool, which ./play.sh has no use for.
play_has_no_use=(debhelper-compat)

database=$(mktemp -d)
trap 'rm -rf "$database"' EXIT

# unmet PACKAGE...: the build dependencies of debian/control that are unmet
# where PACKAGE... alone are installed, as they are here (-I: build-essential
# aside), one name a line, every alternative of one on a line of its own.
unmet() {
    local found
    dpkg-query -s "$@" >"$database/status"
    found=$(dpkg-checkbuilddeps -I --admindir="$database" "$control" 2>&1) && return 0
    # Debian 12's dpkg says "Unmet build dependencies:", 13's "error: unmet
    # build dependencies:".
    [[ "${found,,}" == *"unmet build dependencies: "* ]] || { echo "$found" >&2; return 1; }
    sed -e 's/.*[Uu]nmet build dependencies: //' -e 's/([^)]*)//g' <<<"$found" | tr ' |' '\n\n' | grep -v '^$'
}

# The packages brantek2000 depends on or recommends, but for its own data
# package and those a package build fills in.
runtime=$(perl -MDpkg::Control::Info -MDpkg::Deps -e '
    my $package = Dpkg::Control::Info->new($ARGV[0])->get_pkg_by_name("brantek2000");
    for my $field (qw(Depends Recommends)) {
        my $value = join ",", grep { !/\$\{/ } split /,/, $package->{$field} // "";
        deps_iterate(deps_parse($value), sub { print "$_[0]{package}\n"; 1 });
    }' "$control")

# Succeeds when the word NAME is one of the lines of LINES.
among() {
    grep -qxF -- "$1" <<<"$2"
}

failures=0
all_unmet=$(unmet "${BUILD_PACKAGES[@]}")
for name in $all_unmet; do
    among "$name" "$(printf '%s\n' "${play_has_no_use[@]}")" && continue
    echo "FAIL: Build-Depends names $name, which BUILD_PACKAGES lacks (or has here in a version it does not take)"
    failures=$(( failures + 1 ))
done
for package in "${BUILD_PACKAGES[@]}"; do
    among "$package" "$(printf '%s\n' "${package_build_has[@]}")" && continue
    among "$package" "$runtime" && continue
    among "$package" "$all_unmet" && continue
    others=()
    for other in "${BUILD_PACKAGES[@]}"; do
        [ "$other" = "$package" ] || others+=("$other")
    done
    [ "$(unmet "${others[@]}")" != "$all_unmet" ] && continue
    echo "FAIL: BUILD_PACKAGES names $package, which debian/control names neither to build nor to run the game"
    failures=$(( failures + 1 ))
done
echo "${#BUILD_PACKAGES[@]} packages to build and run the game, checked against debian/control; $failures disagree"
[ "$failures" -eq 0 ]
