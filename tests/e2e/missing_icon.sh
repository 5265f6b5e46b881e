#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# Without "Ikona.ico" an error box "Brantek 2000" saying "Cannot open file Ikona.ico." shows before the main window, and after OK (Enter) the game opens all the same.
source "$(dirname "$0")/lib.sh"

start_display
rm "$GAME_DIR/Ikona.ico"
start_game

log "the error box"
BOX_ID=$(wait_for_window "$BRANTEK_TITLE" 20)
xprop -id "$BOX_ID" _NET_WM_WINDOW_TYPE | grep -q '_NET_WM_WINDOW_TYPE_DIALOG' \
    || fail "the first window is not a dialog: $(xprop -id "$BOX_ID" _NET_WM_WINDOW_TYPE)"
window_geometry "$BOX_ID"
(( WIN_W < 600 && WIN_H < 300 )) || fail "the first window is ${WIN_W}x${WIN_H}, not a message box"
# The main window is not shown while the box is up: the box is the game's only visible window.
visible=$(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null || true)
[ "$visible" = "$BOX_ID" ] || fail "besides the error box, the game shows: $(game_windows)"
expect_text "$BOX_ID" "Cannot open file Ikona.ico."
wait_until_active "$BOX_ID" "the error box"

log "OK, then the main window"
key Return
wait_until_gone "$BOX_ID" "the error box"
MAIN_ID=$(wait_for_window "$BRANTEK_TITLE" 10)
[ "$MAIN_ID" != "$BOX_ID" ] || fail "the error box came back"
wait_until_maximised "$MAIN_ID"
main_window_layout "$MAIN_ID"
wait_until_active "$MAIN_ID" "the main window"
[ "$(game_windows | wc -l)" -eq 1 ] || fail "expected the main window alone, saw: $(game_windows)"
expect_label_stays Label9 0
quit_by_f12
log "passed"
