#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# A 60-second battle without a hit is lost: the dialog "Poraz" shows with "Borbeni sati:" at 60 and "Oboreno:" at 0, and Tab moves between its button and its text box, where Enter does nothing; after Enter on its button the main window takes commands again.
source "$(dirname "$0")/lib.sh"

start_display
open_main_window
new_game
key Return
expect_label_above Label13 0 >/dev/null

log "a battle without a hit"
defeat=$(wait_for_defeat "Misija 2")
log "\"Poraz\" is up"
[ "$(wc -l <<<"$defeat")" -eq 1 ] || fail "more than one window titled \"Poraz\""
expect_modal "$defeat" "\"Poraz\""
wait_until_active "$defeat" "\"Poraz\""
expect_label_stays Label13 60
expect_label_stays Label9 0
[ "$(game_windows | wc -l)" -eq 2 ] || fail "expected the main window and \"Poraz\", saw: $(game_windows)"

log "Tab and Enter in its text box do nothing; Tab, then Enter closes it"
press_button_after_tabbing_round "$defeat" "\"Poraz\""
wait_until_active "$MAIN_ID" "the main window"
game_running || fail "closing \"Poraz\" ended the game"
# The main window takes commands: F2 opens a new game's briefing.
new_game
quit_by_f12
log "passed"
