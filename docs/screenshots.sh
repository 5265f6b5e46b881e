#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# Takes the README's screenshots from the real game under a private X server:
# the briefing of mission 1, and the main window in battle with a target shown
# and hits counted. Needs a built game (./play.sh or ./test.sh builds it).
#   docs/screenshots.sh [build-folder]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
E2E_ENVIRONMENT="$build/tests/e2e/environment.sh"
source "$repo/tests/e2e/lib.sh"

shoot() {
    grab_window "$1" "$E2E_TMP/shot.png" || fail "cannot grab window $1"
    convert "$E2E_TMP/shot.png" -strip -define png:compression-level=9 "$repo/docs/$2"
    log "wrote docs/$2"
}

start_display
open_main_window
key F2
BRIEFING_ID=$(wait_for_window "Misija 1")
wait_until_active "$BRIEFING_ID" "the briefing \"Misija 1\""
sleep 0.3
shoot "$BRIEFING_ID" briefing.png
key Return
wait_until_gone "$BRIEFING_ID" "the briefing \"Misija 1\""
wait_until_active "$MAIN_ID" "the main window"
grab_empty_field
key Return
for _ in 1 2 3; do
    wait_for_target
    click_at "$TARGET_X" "$TARGET_Y"
done
wait_for_target
sleep 0.2
shoot "$MAIN_ID" battle.png
key F12
wait_for_exit 5
