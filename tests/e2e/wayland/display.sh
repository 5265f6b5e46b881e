# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# The end-to-end tests' Wayland display, sourced by tests/e2e/lib.sh with
# E2E_DISPLAY=wayland: a private sway (scripts/sway.sh) with the game as its
# native Wayland client, keys through wtype (sway's virtual keyboard), the
# mouse through wayland_pointer (its virtual pointer), the screen through grim,
# and the windows read from sway's tree. It offers the functions of
# tests/e2e/x11/display.sh, as near as Wayland lets a client see them: window
# ids are sway's container ids, and positions are the compositor's.
#
# From the build, besides what lib.sh takes (E2E_ENVIRONMENT):
#   WAYLAND_POINTER  the virtual pointer client (wayland/pointer.cpp), empty
#                    when the build found no Wayland client library
#   BRANTEK_APP_ID   the application id the game's windows must carry

# shellcheck source=scripts/sway.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/sway.sh"

SWAY_PID=
SWAY_KEYBOARD_PID=
SWAY_RUNTIME_DIR=
POINTER_PID=
SWAY_TREE=(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/sway_tree.py")
export QT_QPA_PLATFORM=wayland

# Starts sway with an output of SCREEN_WIDTH x SCREEN_HEIGHT, its keyboard
# (scripts/sway.sh) and the mouse; sets OUTPUT_W and OUTPUT_H, the output's
# size in logical pixels, which the mouse's moves are given in. Like the
# keyboard, the mouse stays for the whole test: a client takes it from the
# seat once, when the seat first has one.
start_display() {
    if ! start_sway "$SCREEN_WIDTH" "$SCREEN_HEIGHT" "$E2E_TMP/sway.log"; then
        cat "$E2E_TMP/sway.log" >&2 || true
        fail "could not start sway"
    fi
    log "sway on $WAYLAND_DISPLAY"
    read -r OUTPUT_W OUTPUT_H _ < <("${SWAY_TREE[@]}" output)
    coproc POINTER { exec "$WAYLAND_POINTER" 2>>"$E2E_TMP/pointer.log"; }
}

stop_display() {
    stop_processes "${POINTER_PID:-}"
    stop_sway
}

# For a failing test: the windows on the output, and the output saved as FILE.
report_display() {
    [ -n "${SWAY_PID:-}" ] || return 0
    log "windows on the output:"
    "${SWAY_TREE[@]}" windows >&2 || true
    grim "$1"
}

# The game's windows shown on the output, as "ID TITLE" lines.
game_windows() {
    "${SWAY_TREE[@]}" windows
}

window_viewable() {
    "${SWAY_TREE[@]}" windows | grep -q "^$1 "
}

active_window() {
    "${SWAY_TREE[@]}" focused || true
}

# Sets WIN_X WIN_Y WIN_W WIN_H: the window's own area, in logical pixels.
window_geometry() {
    local box
    box=$("${SWAY_TREE[@]}" geometry "$1") || fail "window $1 is gone"
    read -r WIN_X WIN_Y WIN_W WIN_H <<<"$box"
}

# Waits until window ID covers the whole output. Sway lays its windows out
# itself: the game's wish to be maximised is answered by a window that fills
# the output, tiled, with no frame.
wait_until_maximised() {
    local id=$1 deadline
    deadline=$(( $(now_ms) + 5000 ))
    while :; do
        window_geometry "$id"
        [ "$WIN_X $WIN_Y $WIN_W $WIN_H" = "0 0 $OUTPUT_W $OUTPUT_H" ] && return 0
        [ "$(now_ms)" -lt "$deadline" ] \
            || fail "the main window covers ${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y} of the ${OUTPUT_W}x${OUTPUT_H} output"
        sleep 0.05
    done
}

# The main window is a native Wayland window carrying the game's application
# id, which the desktop matches with the game's desktop file and icon. Which
# boxes its title bar has is the compositor's choice: sway draws none.
expect_main_window_hints() {
    local about
    about=$("${SWAY_TREE[@]}" about "$1") || fail "window $1 is gone"
    [[ "$about" == "$BRANTEK_APP_ID xdg_shell "* ]] \
        || fail "the main window is not a native Wayland window with the id $BRANTEK_APP_ID: $about"
}

# Wayland has no modal windows: the dialog is the main window's child, which
# sway floats above it; that the main window takes no input meanwhile is the
# game's own doing.
expect_modal() {
    local about
    about=$("${SWAY_TREE[@]}" about "$1") || fail "$2 is gone"
    [[ "$about" == "$BRANTEK_APP_ID xdg_shell floating" ]] || fail "$2 does not float over the main window: $about"
}

# A dialog's place is the compositor's: sway centres a new dialog's window
# (with its borders, its title bar standing above) on the output, which the
# maximised main window covers. Fails unless window ID, called WHAT, is there.
expect_centred() {
    window_geometry "$1"
    local dx=$(( 2 * WIN_X + WIN_W - OUTPUT_W )) dy=$(( 2 * WIN_Y + WIN_H - OUTPUT_H ))
    # Twice the distance of the middles: within a pixel, as sway rounds.
    (( ${dx#-} <= 2 && ${dy#-} <= 2 )) \
        || fail "$2 (${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}) is not centred on the ${OUTPUT_W}x${OUTPUT_H} output"
}

# Sway's kill: it asks the window to close, as a close box does.
close_window() {
    swaymsg "[con_id=$1] kill" >/dev/null
}

# Keys by their X key names, as the X11 tests' keyboard takes them.
key() {
    local name
    for name in "$@"; do
        wtype -k "$name"
    done
}

# Gives the mouse (wayland/pointer.cpp) its actions and waits until sway has handled them.
pointer() {
    local reply=
    echo "$OUTPUT_W $OUTPUT_H $*" >&"${POINTER[1]}"
    read -r -t 5 reply <&"${POINTER[0]}" || true
    [ "$reply" = "done" ] || fail "the mouse did not do \"$*\": ${reply:-no answer} $(cat "$E2E_TMP/pointer.log")"
}
pointer_click() { pointer move "$1" "$2" click; }
pointer_down() { pointer move "$1" "$2" down; }
pointer_up() { pointer move "$1" "$2" up; }
pointer_double_click() { pointer move "$1" "$2" click move "$3" "$4" click; }

# Starts the game on the output scaled to SCALE, as a desktop's display
# settings scale it: the game learns the scale from the compositor. Its log
# holds the Wayland messages it got, for drawn_at_scale.
start_game_scaled() {
    swaymsg output '*' scale "$1" >/dev/null
    read -r OUTPUT_W OUTPUT_H _ < <("${SWAY_TREE[@]}" output)
    WAYLAND_DEBUG=client start_game
}

# Succeeds when the game draws at SCALE itself: a whole scale, or a fractional
# one that the compositor offered it (in 120ths, through the fractional scale
# protocol). Without that protocol the compositor gives the next whole scale
# and resizes the game's picture.
drawn_at_scale() {
    local scale=$1 hundred_twentieths
    hundred_twentieths=$(awk -v s="$scale" 'BEGIN { printf "%d", s * 120 + 0.5 }')
    [ $(( hundred_twentieths % 120 )) -eq 0 ] || grep -q "preferred_scale($hundred_twentieths)" "$E2E_TMP/game.log"
}

# Saves the window's own area as the PNG file FILE, in the output's pixels.
grab_window() {
    window_geometry "$1"
    grim -g "$WIN_X,$WIN_Y ${WIN_W}x$WIN_H" "$2"
}

# Without a compositor, its tools or the game's Wayland plugin, the tests cannot run.
for tool in sway swaymsg wtype grim; do
    command -v "$tool" >/dev/null || cannot_run "$tool is not installed"
done
[ -x "${WAYLAND_POINTER:-}" ] || cannot_run "the virtual pointer client was not built: the Wayland client library (libwayland-dev) was missing"
need_qt_wayland_plugin
