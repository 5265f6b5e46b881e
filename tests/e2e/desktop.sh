#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# Under a desktop's own window manager (E2E_DESKTOP): the main window maps maximised, with the game's title and class, at every one of five starts, and F12 ends the game with exit code 0; F2 opens the briefing over it and Enter presses "Start"; a battle won by clicks brings the next briefing, which is back with the focus after the main window or itself was minimised; a battle without a hit brings "Poraz"; each dialog over the main window and with the keyboard focus.
source "$(dirname "$0")/lib.sh"

# Waits for the dialog TITLE over the main window, with the keyboard focus, and prints its id.
dialog_over_main_window() {
    local id
    id=$(wait_for_window "$1")
    wait_until_active "$id" "\"$1\""
    expect_modal "$id" "\"$1\""
    expect_centred "$id" "\"$1\""
    echo "$id"
}

start_display
for start in 1 2 3 4; do
    open_main_window
    expect_main_window_hints "$MAIN_ID"
    before_first_key_quits "$MAIN_ID"
    quit_by_f12 "start $start: F12"
done
open_main_window
expect_main_window_hints "$MAIN_ID"

key F2
briefing=$(dialog_over_main_window "Misija 1")
# The briefing as the player sees it, its title bar and frame and a margin
# of the main window around it, for the README.
if [ -n "${E2E_OUTPUT:-}" ]; then
    sleep 0.3
    window_geometry "$briefing"
    "$SCREEN_PROBE" grab "$E2E_OUTPUT/desktop-$E2E_DISPLAY-$E2E_DESKTOP.png" \
        $(( WIN_X - 16 )) $(( WIN_Y - 56 )) $(( WIN_W + 32 )) $(( WIN_H + 72 )) || fail "cannot grab the screen"
fi
key Return
wait_until_gone "$briefing" "the briefing \"Misija 1\""
wait_until_active "$MAIN_ID" "the main window"

log "a battle won by clicks"
win_battle "Misija 2"
briefing=$(dialog_over_main_window "Misija 2")
expect_label Label10 1
# Minimised from the taskbar, the main window or the dialog, and brought back
# by the main window's button: the dialog is there again, with the focus,
# over the main window, still maximised.
for minimised in "$MAIN_ID" "$briefing"; do
    minimise_window "$minimised"
    sleep 0.5
    restore_window "$MAIN_ID"
    wait_until_active "$briefing" "the briefing \"Misija 2\", brought back"
    wait_until_maximised "$MAIN_ID"
done
key Return
wait_until_gone "$briefing" "the briefing \"Misija 2\""
wait_until_active "$MAIN_ID" "the main window"

log "a battle without a hit"
key Return
expect_label_above Label13 0 >/dev/null
defeat=$(wait_for_defeat "Misija 3")
wait_until_active "$defeat" "\"Poraz\""
expect_modal "$defeat" "\"Poraz\""
expect_centred "$defeat" "\"Poraz\""
key Return
wait_until_gone "$defeat" "\"Poraz\""
wait_until_active "$MAIN_ID" "the main window"
quit_by_f12
log "passed"
