#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# Through AT-SPI, as a screen reader reads it: the main window is the application's frame, the gauge a progress bar of the percentage shown, the panel read left to right with each number named with its caption, the briefing's text box named "Izvestaj" with the briefing as its text; F10, or Alt alone, puts the focus on the menu "Igra", and Escape, or Alt again, gives it back.
# A private D-Bus session for this test alone, in which the accessibility bus
# starts on demand. Its launcher leaves the bus's address in files under HOME
# and XDG_RUNTIME_DIR, so the session gets folders of its own: the test runs
# beside itself under X11 and Wayland.
if [ -z "${BRANTEK_E2E_DBUS:-}" ]; then
    command -v dbus-run-session >/dev/null || { echo "FAIL: dbus-run-session is not installed" >&2; exit 1; }
    session=$(mktemp -d "${TMPDIR:-/tmp}/brantek-e2e-session.XXXXXX")
    status=0
    env BRANTEK_E2E_DBUS=1 HOME="$session" XDG_RUNTIME_DIR="$session" dbus-run-session -- bash "$0" "$@" || status=$?
    rm -rf "$session"
    exit "$status"
fi
source "$(dirname "$0")/lib.sh"

TREE="/usr/bin/python3 $(dirname "$0")/accessibility_tree.py"
# Qt offers its tree without asking whether a screen reader runs.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# Fails unless LINES (one a line) appear in TREE_TEXT in this order.
expect_lines_in_order() {
    local what=$1 tree_text=$2 expected=$3 line at=0 found
    while IFS= read -r line; do
        found=$(tail -n +"$(( at + 1 ))" <<<"$tree_text" | grep -n -x -F -- "$line" | head -n 1 | cut -d: -f1) \
            || true
        [ -n "$found" ] || { printf '%s\n' "$tree_text" >&2; fail "$what: \"$line\" is missing or out of order"; }
        at=$(( at + found ))
    done <<<"$expected"
}

start_display
open_main_window
main_tree=$($TREE tree "$BRANTEK_TITLE") || fail "cannot read the main window's tree"
log "the main window's tree:"
printf '%s\n' "$main_tree" >&2
[[ "$(head -n 1 <<<"$main_tree")" == "frame \"$BRANTEK_TITLE\""* ]] || fail "the main window is not a frame"
expect_lines_in_order "the main window" "$main_tree" "$(cat <<'LINES'
  menu bar ""
    menu item "Igra"
  filler ""
    filler "Bojiste"
    filler "Cilj 1" (hidden)
    filler "Cilj 20" (hidden)
    progress bar "Napredak kampanje" value=0 [0..100]
    panel "Statusna tabla"
      label "Misija 1: Unistenje terorista" (hidden)
      label "Teritorija: Kaspijska regija" (hidden)
      label "Tajmer interval: 1000" (hidden)
      filler "Zastava Belorusije"
      push button "Napad" (disabled)
      filler "Zastava Jugoslavije"
      push button "Nazad" (disabled)
      filler "Zastava Rusije"
      label "Statisticki podaci:"
      label "Oboreno: 0"
      label "Pobede: 0"
      label "Borbeni sati: 0"
LINES
)"

# Waits until the nodes of the main window that have the focus include LINE.
expect_focus() {
    local line=$1 what=$2 deadline
    deadline=$(( $(now_ms) + 3000 ))
    until $TREE focus "$BRANTEK_TITLE" | grep -q -x -F -- "$line"; do
        [ "$(now_ms)" -lt "$deadline" ] || fail "$what: the focus is on $($TREE focus "$BRANTEK_TITLE" | tr '\n' ' ')"
        sleep 0.1
    done
}

log "F10, then Escape"
key F10
expect_focus 'menu item "Igra" (focused)' "F10 did not put the focus on the menu \"Igra\""
key Escape
expect_focus "frame \"$BRANTEK_TITLE\" (focused)" "Escape did not give the focus back to the window"
log "Alt alone, twice"
key Alt_L
expect_focus 'menu item "Igra" (focused)' "Alt did not put the focus on the menu \"Igra\""
key Alt_L
expect_focus "frame \"$BRANTEK_TITLE\" (focused)" "Alt again did not give the focus back to the window"

log "the mission 1 briefing"
key F2
BRIEFING_ID=$(wait_for_window "Misija 1")
briefing_tree=$($TREE tree "Misija 1") || fail "cannot read the briefing's tree"
log "the briefing's tree:"
printf '%s\n' "$briefing_tree" >&2
grep -q -x '  text "Izvestaj" text=.*' <<<"$briefing_tree" || fail "the briefing's text box is not named \"Izvestaj\""
memo_text=$(grep -x '  text "Izvestaj" text=.*' <<<"$briefing_tree")
[ "$(grep -o ' | ' <<<"$memo_text" | wc -l)" -eq 6 ] || fail "the briefing's text box does not hold seven lines: $memo_text"
expect_lines_in_order "the briefing" "$briefing_tree" "$(cat <<'LINES'
dialog "Misija 1"
  label "Operacija: Unistenje terorista"
  label "Datum: 16. novembar 2000."
LINES
)"
grep -q -x '  push button "Start".*' <<<"$briefing_tree" || fail "the briefing has no button \"Start\""
key Return
wait_until_gone "$BRIEFING_ID" "the briefing \"Misija 1\""
quit_by_f12
log "passed"
