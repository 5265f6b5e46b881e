#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# Start-up shows the main window "Brantek 2000" alone, maximised, without minimise and maximise boxes, its counters at 0; F12, the close box and F12 in a battle end the game with exit code 0.
source "$(dirname "$0")/lib.sh"

start_display

log "start-up"
# open_main_window fails unless the main window shows maximised over the whole screen.
open_main_window
windows=$(game_windows)
[ "$(wc -l <<<"$windows")" -eq 1 ] || fail "expected the main window alone, saw: $windows"
expect_main_window_hints "$MAIN_ID"
for label in Label9 Label10 Label13; do
    expect_label_stays "$label" 0
done

log "F12"
quit_by_f12

log "the close box"
open_main_window
close_window "$MAIN_ID"
wait_for_exit 5
[ "$GAME_STATUS" -eq 0 ] || fail "the close box ended the game with exit code $GAME_STATUS"

log "F12 in the middle of a battle"
open_main_window
new_game
key Return
expect_label_above Label13 0 >/dev/null
quit_by_f12 "F12 in a battle"
log "passed"
