#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian packages ./play.sh installs to build and run the game
# (BUILD_PACKAGES) agree with those debian/control names: each package the
# package build depends on is among them (any one of alternatives; versions
# are debian/control's alone), and each of them is a build dependency of the
# package or what the game needs to run (the Depends and Recommends of
# brantek2000), unless a package build has it by other means or no use for it.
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

# The packages field FIELD names in the paragraph of debian/control that starts
# with the line FIRST (comments aside), one a line, alternatives joined by "|", without versions,
# architectures or build profiles.
names() {
    awk -v first="$1" -v field="$2" '
        /^#/ { next }
        /^$/ { paragraph = ""; next }
        paragraph == "" { paragraph = $0 }
        /^[^ \t]/ { name = $0; sub(/:.*/, "", name); sub(/^[^:]*:/, "") }
        paragraph == first && name == field { print }
    ' "$control" | tr ',' '\n' | sed -e 's/([^)]*)//g' -e 's/\[[^]]*\]//g' -e 's/<[^>]*>//g' -e 's/[[:space:]]//g' \
        | grep -v -e '^$' -e '^[$]{'
}

# Succeeds when the package NAME is one of LIST..., or one alternative of one.
named() {
    local name=$1 entry
    shift
    for entry in "$@"; do
        [[ "|$entry|" == *"|$name|"* ]] && return 0
    done
    return 1
}

mapfile -t build_depends < <(names "Source: brantek2000" Build-Depends)
mapfile -t runtime < <(names "Package: brantek2000" Depends; names "Package: brantek2000" Recommends)

failures=0
for entry in "${build_depends[@]}"; do
    named "$entry" "${play_has_no_use[@]}" && continue
    found=false
    for alternative in ${entry//|/ }; do
        named "$alternative" "${BUILD_PACKAGES[@]}" && found=true
    done
    if ! $found; then
        echo "FAIL: Build-Depends names $entry, which BUILD_PACKAGES lacks"
        failures=$(( failures + 1 ))
    fi
done
for package in "${BUILD_PACKAGES[@]}"; do
    if ! named "$package" "${build_depends[@]}" "${runtime[@]}" "${package_build_has[@]}"; then
        echo "FAIL: BUILD_PACKAGES names $package, which debian/control names neither to build nor to run the game"
        failures=$(( failures + 1 ))
    fi
done
echo "${#BUILD_PACKAGES[@]} packages to build, ${#build_depends[@]} build dependencies of the package; $failures disagree"
[ "$failures" -eq 0 ]
