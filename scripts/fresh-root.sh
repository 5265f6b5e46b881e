#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# Proves the README's two commands on a fresh Debian machine of one release.
# Makes a minimal root of that release with debootstrap (from the mirror this
# machine's apt uses), adds git and nothing else, clones the committed state of
# this repository into it, then runs ./play.sh there until the main window maps
# on an X server of this machine, and ./test.sh (without it with PLAY_ONLY=1)
# with the test corpora beside the clone.
#
# Usage: scripts/fresh-root.sh [bookworm|trixie|forky|testing]  (default: this machine's release)
# Needs root (debootstrap, chroot, mounts). FRESH_ROOT=DIR builds the root in
# DIR (default: a new folder under /var/tmp); KEEP_ROOT=1 keeps it afterwards.
# FUZZ_SECONDS and CI pass through to ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

source scripts/root.sh
choose_release "${1:-}"
make_root

say "apt-get install git"
in_root apt-get update -q >/dev/null
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends git ca-certificates >/dev/null

say "clone $(git rev-parse --short HEAD)"
git clone --quiet --no-hardlinks "$PWD" "$root/work/main"

start_display

say "./play.sh (builds, then the main window must map)"
in_root env DISPLAY="$display" bash -c 'cd /work/main && ./play.sh' >"$root/play.log" 2>&1 &
play_pid=$!
# The title to look for is the build's (BRANTEK_TITLE), there once ./play.sh has configured it.
game_info=$root/work/main/build/game_info.sh
until [ -f "$game_info" ] || ! kill -0 "$play_pid" 2>/dev/null; do
    sleep 1
done
window=
# shellcheck source=/dev/null
if [ -f "$game_info" ] && source "$game_info"; then
    window=$(DISPLAY=$display wait_for_title "$BRANTEK_TITLE" "$play_pid") || true
fi
if [ -z "$window" ]; then
    tail -n 30 "$root/play.log" >&2
    echo "FAIL: ./play.sh ended without showing the main window" >&2
    exit 1
fi
say "the main window \"$BRANTEK_TITLE\" is mapped ($(DISPLAY=$display xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'))"
stop_root_processes
wait "$play_pid" 2>/dev/null || true

# Every window of the game drawn in the root and here: no release's Qt, style
# or text shaper may change a colour, a frame, a metric or a font. Only the
# antialiasing of the glyphs is the rasteriser's (FreeType's) and may differ by
# a shade, so a pixel counts as different beyond a fifth of the full scale.
if [ -x build/tests/e2e/window-grabs ] && [ -d build/data ]; then
    say "every window drawn in the root and on this machine ($(machine_release))"
    ensure_packages imagemagick
    in_root bash -c 'cd /work/main/build/data && QT_QPA_PLATFORM=offscreen ../tests/e2e/window-grabs /var/tmp/windows' \
        >/dev/null 2>"$root/window-grabs.log" || { cat "$root/window-grabs.log" >&2; exit 1; }
    here=$(mktemp -d)
    (cd build/data && QT_QPA_PLATFORM=offscreen ../tests/e2e/window-grabs "$here") >/dev/null 2>&1
    differing=()
    for picture in "$here"/*.png; do
        name=$(basename "$picture" .png)
        there="$root/var/tmp/windows/$name.png"
        if [ ! -f "$there" ] || [ "$(identify -format %wx%h "$picture")" != "$(identify -format %wx%h "$there")" ]; then
            differing+=("$name (size)")
        elif ! apart=$(compare -metric AE -fuzz 20% "$picture" "$there" null: 2>&1); then
            differing+=("$name ($apart pixels)")
        fi
    done
    if [ ${#differing[@]} -gt 0 ]; then
        cp -r "$root/var/tmp/windows" "$here/$release"
        echo "FAIL: drawn differently in the $release root: ${differing[*]} (pictures in $here)" >&2
        exit 1
    fi
    say "  the $(ls "$here" | wc -l) windows are drawn alike, but for the glyphs' antialiasing"
    rm -rf "$here"
else
    say "no build on this machine to compare the windows with (./play.sh here makes one)"
fi

if [ "${PLAY_ONLY:-0}" = 1 ]; then
    say "./play.sh passed in a fresh $release root"
    exit 0
fi

# The test corpora go where the root's build looks for them, which is as far
# from the clone as they lie from this repository.
corpora=$(cache_value "$root/work/main/build" BRANTEK_CORPORA_DIR)
beside=$(realpath -m -s --relative-to=/work/main "$corpora")
[ -d "$beside" ] || { echo "the test corpora are missing: $beside" >&2; exit 1; }
say "the test corpora to $corpora"
mkdir -p "$(dirname "$root$corpora")"
cp -r "$beside" "$root$corpora"

say "./test.sh"
# CI passes through: under CI=true a test that would skip for want of a tool fails.
if ! in_root env CI="${CI:-}" FUZZ_SECONDS="${FUZZ_SECONDS:-60}" bash -c 'cd /work/main && ./test.sh' 2>&1 \
        | tee "$root/test.log" | tail -n 40; then
    echo "FAIL: ./test.sh failed in the fresh root" >&2
    exit 1
fi
say "both commands passed in a fresh $release root"
