# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# A private X server, for the end-to-end tests (tests/e2e/lib.sh), the
# benchmarks (bench/run.sh) and the fresh roots (scripts/root.sh), and a wait
# for a window there by its title.
#
# start_xvfb WIDTH HEIGHT LOG: starts Xvfb with a screen of WIDTH x HEIGHT on
# a display number nobody uses (never :0), writing its output to LOG. Sets
# XVFB_PID and exports DISPLAY; returns 1 when no server would start. Programs
# run side by side, so a number taken meanwhile by another just means trying
# the next one.
start_xvfb() {
    local width=$1 height=$2 xvfb_log=$3 attempt display _
    for attempt in $(seq 1 30); do
        display=$(( 100 + (RANDOM + $$ + attempt * 37) % 800 ))
        [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] && continue
        Xvfb ":$display" -screen 0 "${width}x${height}x24" -nolisten tcp -noreset -s 0 -dpms >"$xvfb_log" 2>&1 &
        XVFB_PID=$!
        for _ in $(seq 1 100); do
            kill -0 "$XVFB_PID" 2>/dev/null || break
            if xdpyinfo -display ":$display" >/dev/null 2>&1; then
                export DISPLAY=":$display"
                return 0
            fi
            sleep 0.05
        done
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    done
    return 1
}

# wait_for_title TITLE PID [SECONDS]: waits until a window titled exactly
# TITLE is visible on DISPLAY and prints its id; returns 1 when the process
# PID ends first or SECONDS pass. It looks every 0.05 s; without SECONDS, as
# when PID builds the game first, once a second.
wait_for_title() {
    local title=$1 pid=$2 seconds=${3:-} pause=0.05 pattern deadline id
    # The title as an extended regular expression that matches it alone.
    # shellcheck disable=SC2001,SC2016
    pattern="^$(sed 's/[][\.*^$()+?{}|]/\\&/g' <<<"$title")\$"
    [ -n "$seconds" ] || pause=1
    # In microseconds.
    deadline=$(( ${EPOCHREALTIME//[!0-9]/} + ${seconds:-0} * 1000000 ))
    while kill -0 "$pid" 2>/dev/null; do
        id=$(xdotool search --limit 1 --onlyvisible --name "$pattern" 2>/dev/null || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        [ -z "$seconds" ] || [ "${EPOCHREALTIME//[!0-9]/}" -lt "$deadline" ] || return 1
        sleep "$pause"
    done
    return 1
}
