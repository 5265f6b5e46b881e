#!/usr/bin/env bash
# From the keyboard alone a player goes from mission to mission: Enter on each briefing's "Start", Enter for "Napad"; Enter and Space in a battle change nothing, Enter still starts the battle of mission 3, and Tab then Enter press "Nazad".
source "$(dirname "$0")/lib.sh"

start_display
open_main_window
new_game

# Shoots every target that shows until the briefing NEXT is up; Enter and
# Space, pressed halfway, must leave the battle running.
win_battle() {
    local next=$1 hits=0 keys_pressed=false box x y w h hours started
    grab_empty_field
    key Return
    expect_label_above Label13 0 >/dev/null
    # The clock has ticked at least once: its 59th tick is 56 s off or more.
    started=$(now_ms)
    while [ -z "$(find_windows "$next")" ]; do
        game_running || fail "the game ended during the battle"
        # In the battle's last second the briefing may show up where a click
        # is on its way, and the click would put the focus in its text box.
        # Timed here rather than read off the clock, which would cost a
        # screen grab every shot.
        if [ $(( $(now_ms) - started )) -ge 56000 ]; then
            sleep 0.1
            continue
        fi
        if box=$("$SCREEN_PROBE" target "$EMPTY_FIELD" "${FIELD[@]}" --timeout 1500 2>/dev/null); then
            read -r x y w h <<<"$box"
            click_at $(( x + w / 2 )) $(( y + h / 2 ))
            hits=$(( hits + 1 ))
        fi
        if [ "$hits" -ge 10 ] && ! $keys_pressed; then
            hours=$(read_label Label13)
            log "Enter and Space at $hours hours"
            key Return
            key space
            expect_label_above Label13 "$hours" 2500 >/dev/null
            keys_pressed=true
        fi
    done
    log "won, $(read_label Label9) targets down in all"
}

for mission in 1 2; do
    log "battle $mission"
    win_battle "Misija $(( mission + 1 ))"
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
sleep 1.2
expect_label_stays Label13 "$hours"
key F12
wait_for_exit 5
[ "$GAME_STATUS" -eq 0 ] || fail "F12 ended the game with exit code $GAME_STATUS"
log "passed"
