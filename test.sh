#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds everything and runs every test: the game's unit, widget and
# end-to-end tests and the packaging checks, then all of them but the
# desktops' tests again with the game, its tools and its tests under
# AddressSanitizer, LeakSanitizer and UBSan (a soak test included), the Debian
# packages (the source package and the binaries, built with their display-free
# tests and again without, byte for byte the same, and checked by lintian;
# then installed, started, tested with autopkgtest and purged in a fresh root
# of this machine's Debian release), then the picture readers under the sanitizers over the test
# corpora and the kept files, each within a bound of time and memory, and each
# fuzzer for FUZZ_SECONDS (60 by default, 0 for none) from the repository's
# fuzz corpus.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
# Configured again, so that tools installed since ./play.sh configured the
# build (groff for the man page check) are found and their tests registered.
build_preset default --reconfigure
ctest --preset default -j "$(nproc)"

build_preset sanitize
# The desktops' window managers run once, with the game as built for players:
# they test how each handles the game's windows, which the sanitizers do not
# change, and take two minutes each.
ctest --preset sanitize -j "$(nproc)" --label-exclude desktop

packaging/build-deb.sh build/deb
if [ "$(id -u)" -eq 0 ]; then
    packaging/clean-room.sh build/deb build/tests/e2e/briefing-fit build/tests/e2e/x11_keys
elif [ "${CI:-}" = true ]; then
    echo "FAIL: the clean-room install test needs root (debootstrap, chroot, mounts), and CI must run it"
    exit 1
else
    echo "Skipped the clean-room install test: it needs root (debootstrap, chroot, mounts); run ./test.sh as root"
fi

build_preset fuzz
ctest --preset fuzz

fuzz_seconds=${FUZZ_SECONDS:-60}
if [ "$fuzz_seconds" -gt 0 ]; then
    fuzz/session.sh "$fuzz_seconds"
    echo "All tests passed."
else
    echo "All tests passed; the fuzzers did not run (FUZZ_SECONDS=0)."
fi
