#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# From the keyboard alone a player goes from mission to mission: Enter on each briefing's "Start", Enter for "Napad"; Enter and Space in a battle change nothing, Enter still starts the battle of mission 3, and Tab then Enter press "Nazad".
source "$(dirname "$0")/lib.sh"

start_display
open_main_window
new_game

for mission in 1 2; do
    log "battle $mission"
    win_battle "Misija $(( mission + 1 ))" with-keys
    BRIEFING_ID=$(wait_for_window "Misija $(( mission + 1 ))")
    wait_until_active "$BRIEFING_ID" "the briefing \"Misija $(( mission + 1 ))\""
    expect_label Label10 "$mission"
    key Return
    wait_until_gone "$BRIEFING_ID" "the briefing \"Misija $(( mission + 1 ))\""
    wait_until_active "$MAIN_ID" "the main window"
done

log "Enter starts the battle of mission 3"
expect_label_stays Label13 0
key Return
expect_label_above Label13 0 5000 >/dev/null
log "Tab, then Enter, presses \"Nazad\": the battle's clock stops"
key Tab Return
sleep 0.5
hours=$(read_label Label13)
expect_label_stays Label13 "$hours"
quit_by_f12
log "passed"
