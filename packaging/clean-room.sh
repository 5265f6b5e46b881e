#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# Clean-room install test of the Debian packages that packaging/build-deb.sh
# built: in a fresh minimal root of this machine's Debian release (the one they
# were built for), apt installs them with every dependency from the mirror; an
# ordinary user types the command from the home folder, under an X server with
# a window manager, and the main window must map with no error box (the game
# found its pictures); the mission 18 briefing must show its whole text in the
# box, drawn pixel for pixel as on this machine (briefing-fit, built with the
# game, run in both places); F12 ends the game with exit code 0. With
# qt6-wayland, which the game recommends, it maps as a native Wayland window
# under a Wayland compositor (sway), and F12 ends it there too. Then apt
# purges the packages, and none of their files may be left. Last, autopkgtest
# runs the package's own tests (debian/tests) in the root against the packages
# and the source package. Prints how long each step took.
#
# Needs root (debootstrap, chroot, mounts); FRESH_ROOT and KEEP_ROOT as in
# scripts/root.sh. A failure leaves a screenshot and the game's output in
# DEB_FOLDER.
# Usage: packaging/clean-room.sh [DEB_FOLDER [BRIEFING_FIT [X11_KEYS]]]
# (BRIEFING_FIT and X11_KEYS, the end-to-end tests' keyboard, from the build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

debs=$(realpath "${1:-build/deb}")
fit_tool=$(realpath "${2:-build/tests/e2e/briefing-fit}")
keys_tool=$(realpath "${3:-build/tests/e2e/x11_keys}")
mission=18
ls "$debs"/brantek2000_*.deb "$debs"/brantek2000-data_*.deb >/dev/null 2>&1 \
    || { echo "no packages in $debs: run packaging/build-deb.sh first" >&2; exit 1; }
for tool in "$fit_tool" "$keys_tool"; do
    [ -x "$tool" ] || { echo "$tool is missing: build the game with its tests first" >&2; exit 1; }
done
ensure_packages openbox wmctrl imagemagick sway wtype
source scripts/root.sh
# shellcheck source=scripts/sway.sh
source scripts/sway.sh
ms() { date +%s%3N; }
seconds_since() { local took=$(( $(ms) - $1 )); printf '%d.%03ds' $(( took / 1000 )) $(( took % 1000 )); }
fail() {
    echo "FAIL: $*" >&2
    if [ -n "$display" ] && import -display "$display" -window root "$debs/clean-room-failure.png" 2>/dev/null; then
        echo "screenshot: $debs/clean-room-failure.png" >&2
    fi
    exit 1
}

choose_release
make_root
in_root apt-get update -q >/dev/null
packages=/var/tmp/packages
mkdir -p "$root$packages"
cp "$debs"/brantek2000_*.deb "$debs"/brantek2000-data_*.deb "$root$packages/"
debs_in_root=()
for deb in "$root$packages"/*.deb; do debs_in_root+=("${deb#"$root"}"); done
say "apt-get install ${debs_in_root[*]##*/}"
started=$(ms)
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${debs_in_root[@]}" \
    >"$debs/clean-room-install.log" 2>&1 || { tail -n 20 "$debs/clean-room-install.log"; fail "apt-get install failed"; }
install_time=$(seconds_since "$started")
added=$(grep -c '^Setting up ' "$debs/clean-room-install.log")
say "installed in $install_time ($added packages set up)"
in_root dpkg-query -W -f='${Status}\n' fonts-liberation | grep -q 'install ok installed' \
    || fail "fonts-liberation did not come with the game"

# An ordinary user with a login shell's PATH, which holds /usr/games.
in_root useradd --create-home --shell /bin/bash player
uid=$(in_root id -u player) gid=$(in_root id -g player)
as_player() {
    chroot --userspec="$uid:$gid" "$root" /usr/bin/env -i HOME=/home/player USER=player LOGNAME=player \
        LANG=C.UTF-8 TERM=dumb "$@"
}

start_display
DISPLAY=$display openbox --sm-disable >/dev/null 2>&1 &
extra_pids+=($!)
for _ in $(seq 1 100); do DISPLAY=$display wmctrl -m 2>/dev/null | grep -q '^Name: Openbox' && break; sleep 0.1; done

# The game's title, its main window's too, and its application id, as its
# desktop entry names them: the entry's Name, and the entry's file name, by
# which a Wayland desktop finds the entry of a window carrying that id.
desktop_entry=$(in_root dpkg-query -L brantek2000 | grep '^/usr/share/applications/.*\.desktop$') \
    || fail "brantek2000 installs no desktop entry"
title=$(sed -n 's/^Name=//p' "$root$desktop_entry")
app_id=$(basename "$desktop_entry" .desktop)

say "as player, in the home folder: brantek2000"
started=$(ms)
as_player DISPLAY="$display" bash -lc 'cd && exec brantek2000' >"$debs/clean-room-game.log" 2>&1 &
game_job=$!
if ! window=$(DISPLAY=$display wait_for_title "$title" "$game_job" 60); then
    kill -0 "$game_job" 2>/dev/null || fail "the game ended before its window mapped: $(cat "$debs/clean-room-game.log")"
    fail "no window \"$title\" within 60 s"
fi
start_time=$(seconds_since "$started")
# Every picture the main window needs is read before it shows; one that cannot
# be read shows its error box, titled as the game too, in place of it.
game_pid=$(DISPLAY=$display xdotool getwindowpid "$window")
size=$(DISPLAY=$display xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
[ "${size%x*}" -ge 745 ] && [ "${size#*x}" -ge 400 ] || fail "a ${size} window titled \"$title\" mapped first: an error box"
[ "$(readlink "/proc/$game_pid/exe")" = "$root/usr/libexec/brantek2000/brantek2000" ] \
    || fail "the command ran $(readlink "/proc/$game_pid/exe")"
[ "$(readlink "/proc/$game_pid/cwd")" = "$root/usr/share/brantek2000" ] \
    || fail "the game runs in $(readlink "/proc/$game_pid/cwd"), not in its picture folder"
say "the main window mapped in $start_time ($size), the game running in /usr/share/brantek2000"

say "briefing-fit $mission, in the root and on this machine"
cp "$fit_tool" "$root/var/tmp/briefing-fit"
fit=$(as_player QT_QPA_PLATFORM=offscreen /var/tmp/briefing-fit "$mission" /tmp/briefing.png 2>"$debs/briefing-fit.log") \
    || fail "in the clean root: $fit $(cat "$debs/briefing-fit.log")"
say "  clean root:   $fit"
here=$(QT_QPA_PLATFORM=offscreen "$fit_tool" "$mission" "$debs/briefing-here.png" 2>"$debs/briefing-fit.log") \
    || fail "on this machine: $here $(cat "$debs/briefing-fit.log")"
say "  this machine: $here"
cp "$root/tmp/briefing.png" "$debs/briefing-clean-root.png"
differing=$(compare -metric AE "$debs/briefing-here.png" "$debs/briefing-clean-root.png" null: 2>&1) \
    || fail "the mission $mission briefing draws differently in the clean root: $differing pixels differ"
say "  $differing of $(identify -format '%wx%h' "$debs/briefing-here.png") pixels differ"

say "F12"
started=$(ms)
until [ "$(DISPLAY=$display xdotool getactivewindow 2>/dev/null)" = "$window" ]; do
    [ $(( $(ms) - started )) -lt 5000 ] || fail "the main window does not get the keyboard focus"
    sleep 0.05
done
DISPLAY=$display "$keys_tool" F12 || fail "F12 could not be pressed"
status=0
timeout 10 tail --pid="$game_job" -f /dev/null || fail "the game still runs 10 s after F12"
wait "$game_job" || status=$?
[ "$status" -eq 0 ] || fail "F12 ended the game with exit code $status"

# On a Wayland desktop: with the package it recommends, the game runs there
# natively, not through Xwayland. Sway runs as the player, its sockets in the
# root's /tmp, where the player's session finds them; there is no X server.
say "apt-get install qt6-wayland (recommended by brantek2000), then brantek2000 under Wayland"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends qt6-wayland \
    >>"$debs/clean-room-install.log" 2>&1 || { tail -n 20 "$debs/clean-room-install.log"; fail "apt-get install qt6-wayland failed"; }
SWAY_USER="$uid:$gid" start_sway 1024 768 "$debs/clean-room-sway.log" "$root/tmp" \
    || fail "sway did not start: $(tail -n 5 "$debs/clean-room-sway.log")"
extra_pids+=("$SWAY_PID" "$SWAY_KEYBOARD_PID")
sway_tree=(python3 tests/e2e/wayland/sway_tree.py)
session=${SWAY_RUNTIME_DIR#"$root"}
started=$(ms)
as_player XDG_SESSION_TYPE=wayland XDG_RUNTIME_DIR="$session" WAYLAND_DISPLAY=wayland-1 \
    bash -lc 'cd && exec brantek2000' >"$debs/clean-room-wayland.log" 2>&1 &
game_job=$!
window=
while [ -z "$window" ]; do
    kill -0 "$game_job" 2>/dev/null || fail "the game ended before its window mapped: $(cat "$debs/clean-room-wayland.log")"
    [ $(( $(ms) - started )) -lt 60000 ] || fail "no window \"$title\" on the Wayland output within 60 s"
    window=$("${sway_tree[@]}" windows | awk -v t="$title" '{ id = $1; $1 = ""; sub(/^ /, "") } $0 == t { print id; exit }')
    [ -n "$window" ] || sleep 0.05
done
about=$("${sway_tree[@]}" about "$window")
[[ "$about" == "$app_id xdg_shell "* ]] || fail "the main window is not a native Wayland window: $about"
say "the main window mapped in $(seconds_since "$started"), a native Wayland window ($about)"
wtype -k F12
status=0
timeout 10 tail --pid="$game_job" -f /dev/null || fail "the game still runs 10 s after F12 under Wayland"
wait "$game_job" || status=$?
[ "$status" -eq 0 ] || fail "F12 ended the game under Wayland with exit code $status"
stop_sway

say "apt-get purge brantek2000 brantek2000-data"
in_root dpkg-query -L brantek2000 brantek2000-data >"$root/var/tmp/package-files"
started=$(ms)
in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q brantek2000 brantek2000-data >/dev/null
purge_time=$(seconds_since "$started")
# A path still there must belong to another package (a shared folder).
left=()
paths=0
while read -r path; do
    case "$path" in /.|"") continue ;; esac
    paths=$(( paths + 1 ))
    if [ -e "$root$path" ] || [ -L "$root$path" ]; then
        in_root dpkg-query -S "$path" >/dev/null 2>&1 || left+=("$path")
    fi
done <"$root/var/tmp/package-files"
[ ${#left[@]} -eq 0 ] || fail "left behind after the purge: ${left[*]}"
say "purged in $purge_time; of the $paths paths of the packages, none is left but folders of other packages"
# The package's own tests, as Debian's CI runs them against each upload of
# what the game depends on: autopkgtest, here in the root itself (null), with
# the packages just built.
say "autopkgtest of the source package with the packages built (virt: null, in this root)"
version=$(dpkg-deb -f "$root${debs_in_root[0]}" Version)
cp "$debs/brantek2000_$version.dsc" "$debs/brantek2000_$version.debian.tar.xz" \
    "$debs/brantek2000_${version%-*}.orig.tar.xz" "$root$packages/"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends autopkgtest dpkg-dev \
    >>"$debs/clean-room-install.log" 2>&1 || { tail -n 20 "$debs/clean-room-install.log"; fail "apt-get install autopkgtest failed"; }
started=$(ms)
status=0
in_root autopkgtest --output-dir=/var/tmp/autopkgtest "${debs_in_root[@]}" "$packages/brantek2000_$version.dsc" \
    -- null >"$debs/autopkgtest.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    tail -n 30 "$debs/autopkgtest.log"
    fail "autopkgtest ended with exit code $status (0: every test passed); its log is $debs/autopkgtest.log"
fi
autopkgtest_time=$(seconds_since "$started")
say "autopkgtest passed in $autopkgtest_time: $(sed -n '/@ summary$/,$ { / PASS/p }' "$debs/autopkgtest.log" | tr -s ' \n' ' ')"
say "passed: install $install_time, start $start_time, briefing $differing pixels apart, autopkgtest $autopkgtest_time"
