#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# Each click on the shown target adds 1 to "Oboreno:"; a press on the target counts on release in its slot even after the target moved on; a press beside it released on it, and the second press of a double click, count nothing.
source "$(dirname "$0")/lib.sh"

start_display
open_main_window
new_game
grab_empty_field
key Return
hits=0

log "clicks on the target"
for where in middle edge middle; do
    wait_for_target
    target_slot
    x=$TARGET_X
    # Two pixels inside the slot's left edge, where the double click below ends.
    [ "$where" = edge ] && x=$(( SLOT_X + 2 ))
    click_at "$x" "$TARGET_Y"
    hits=$(( hits + 1 ))
    expect_label Label9 "$hits"
done

log "a press on the target, held while the target moves, released in its slot"
wait_for_target
held=$TARGET held_x=$TARGET_X held_y=$TARGET_Y
press_at "$held_x" "$held_y"
# The battlefield changes at the next tick; a tick that leaves the target in
# its slot shows nothing new, so the button stays down until the next one.
wait_for_target 5000
[ "$TARGET" != "$held" ] || wait_for_target 5000
[ "$TARGET" != "$held" ] || fail "the target never moved on from $held"
moved=$TARGET
release_at "$held_x" "$held_y"
sleep 0.1
# The release leaves the moved target on the battlefield: a tick always shows
# one target, so only a hit can leave none (a tick meanwhile may move it on).
now=$(current_target) || fail "the target moved to $moved vanished at the release: $now"
[ "$now" = "$moved" ] || log "a tick moved the target on meanwhile, to $now"
hits=$(( hits + 1 ))
expect_label Label9 "$hits"

# Makes the clicks of CLICKS (a function) on the next target to show, and
# checks that they count nothing. A try is decided when the target is still
# in place after the clicks; a tick in between moves it, and the try is made
# again with the next one.
expect_clicks_count_nothing() {
    local clicks=$1 try now
    for try in 1 2 3 4; do
        wait_for_target
        target_slot
        "$clicks"
        sleep 0.1
        now=$(current_target) || now="none"
        expect_label_stays Label9 "$hits"
        [ "$now" = "$TARGET" ] && return 0
        [ "$try" -lt 4 ] || fail "the target never stayed in place long enough (last: $now)"
        log "the target moved meanwhile; again"
    done
}

# In the 15-pixel gap left of the target's slot: the background.
press_beside_release_on_target() {
    press_at $(( SLOT_X - 8 )) "$TARGET_Y"
    release_at "$TARGET_X" "$TARGET_Y"
}

# The first click lands on the background two pixels left of the slot, the
# second on the target two pixels inside it: within Qt's double-click distance of 5.
double_click_ending_on_target() {
    double_click_at $(( SLOT_X - 2 )) "$TARGET_Y" $(( SLOT_X + 2 )) "$TARGET_Y"
}

log "a press beside the target, released on it"
expect_clicks_count_nothing press_beside_release_on_target

log "a double click whose second press is on the target"
expect_clicks_count_nothing double_click_ending_on_target

quit_by_f12
log "passed"
