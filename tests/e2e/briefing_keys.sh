#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# F2 opens the modal "Misija 1" centred over the main window (under Wayland, where sway places it), where F12 does nothing; Tab goes to its text box, where Enter does nothing, and back; Enter presses its "Start", then "Napad"; its close box changes no text of the main window and leaves the game playable.
source "$(dirname "$0")/lib.sh"

start_display
open_main_window

log "F2 opens the mission 1 briefing"
key F2
BRIEFING_ID=$(wait_for_window "Misija 1")
wait_until_active "$BRIEFING_ID" "the briefing"
[ "$(game_windows | wc -l)" -eq 2 ] || fail "expected the main window and the briefing, saw: $(game_windows)"
expect_modal "$BRIEFING_ID" "the briefing"
expect_centred "$BRIEFING_ID" "the briefing"

log "F12, then Tab and Enter in the text box, do nothing; Tab, then Enter presses \"Start\"; then Enter presses \"Napad\""
press_button_after_tabbing_round "$BRIEFING_ID" "the briefing" F12
wait_until_active "$MAIN_ID" "the main window"
expect_label_stays Label13 0
key Return
expect_label_above Label13 0 >/dev/null

log "F2 in the battle, then the briefing's close box"
key F2
BRIEFING_ID=$(wait_for_window "Misija 1")
wait_until_active "$BRIEFING_ID" "the briefing"
sleep 0.5
"$SCREEN_PROBE" grab "$E2E_TMP/mission-texts.png" "${MISSION_TEXTS[@]}"
"$SCREEN_PROBE" grab "$E2E_TMP/statistics.png" "${STATISTICS[@]}"
close_window "$BRIEFING_ID"
wait_until_gone "$BRIEFING_ID" "the briefing"
game_running || fail "closing the briefing ended the game"
wait_until_active "$MAIN_ID" "the main window"
sleep 0.5
"$SCREEN_PROBE" same "$E2E_TMP/mission-texts.png" "${MISSION_TEXTS[@]}" \
    || fail "the mission texts changed when the briefing was closed by its close box"
"$SCREEN_PROBE" same "$E2E_TMP/statistics.png" "${STATISTICS[@]}" \
    || fail "the statistics changed when the briefing was closed by its close box"

log "\"Napad\" still starts a battle"
expect_label_stays Label13 0
key Return
expect_label_above Label13 0 >/dev/null
quit_by_f12
log "passed"
