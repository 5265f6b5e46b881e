# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by the end-to-end tests, sourced by each of them: a private display,
# the game started in a scratch copy of its picture folder, real key and mouse
# events, and ways to read the game's windows and screen.
#
# The display is X11 (an X server with a window manager, tests/e2e/x11/) or,
# with E2E_DISPLAY=wayland, a Wayland compositor (tests/e2e/wayland/); each
# offers the same functions: start_display, key, the pointer_* functions, and
# the windows' list, geometry and focus.
#
# Environment (set by tests/e2e/CMakeLists.txt):
#   E2E_ENVIRONMENT  the file in which the build tells the helpers
#                    BRANTEK_GAME   the game's executable
#                    BRANTEK_DATA   the folder of its 31 picture files
#                    SCREEN_PROBE   the screen reader built beside the tests
#                                   (screen_probe.cpp)
#                    E2E_LAYOUT     the main window's layout numbers, written
#                                   at build time from the game's own window
#                                   (layout_numbers.cpp)
#                    BRANTEK_TITLE  the game's title, its main window's too
#                    and what wayland/display.sh needs besides
#   E2E_DISPLAY      x11 (the default) or wayland
#   E2E_DESKTOP      whose window manager the X11 display runs (x11/display.sh),
#                    or whose compositor the Wayland one (gnome or kde, in
#                    wayland/; sway without it)
#   E2E_OUTPUT       where a failing test leaves its last screenshot (optional)

# The variables set here (geometry, targets) are read by the tests that source this file.
# shellcheck disable=SC2034
set -euo pipefail

: "${E2E_ENVIRONMENT:?E2E_ENVIRONMENT must name the environment.sh the build wrote beside the tests}"
# shellcheck source=/dev/null
source "$E2E_ENVIRONMENT"

E2E_NAME=$(basename "$0" .sh)
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/brantek-e2e-$E2E_NAME.XXXXXX")
E2E_START_MS=$(date +%s%3N)
GAME_PID=
GAME_STATUS=
LAST_PRESS_MS=0

# Screen of the private display (a test may set another before sourcing this
# file); the game's window is laid out for at least 745 x 498.
readonly SCREEN_WIDTH=${SCREEN_WIDTH:-1024} SCREEN_HEIGHT=${SCREEN_HEIGHT:-768}

# The status panel at the bottom of the client area, the gauge above it (the
# battlefield is everything above the gauge), the statistics numbers and their
# font, and the target slots: PANEL_HEIGHT, GAUGE_HEIGHT, LABEL_LEFT,
# LABEL_TOP, LABEL_FONT_FAMILY, LABEL_FONT_PIXELS, LABEL_FONT_KERNING,
# SLOT_WIDTH, SLOT_LEFT, SLOT_PITCH, MISSION_TEXTS_RIGHT and STATISTICS_LEFT.
# shellcheck source=/dev/null
source "$E2E_LAYOUT"
# screen_probe reads the statistics in their font.
export LABEL_FONT_FAMILY LABEL_FONT_PIXELS LABEL_FONT_KERNING
# Qt's double-click time is 400 ms; presses further apart than this never pair up.
readonly DOUBLE_CLICK_GAP_MS=550

log() {
    local now
    now=$(date +%s%3N)
    printf '[%s %6.1fs] %s\n' "$E2E_NAME" "$(( now - E2E_START_MS ))e-3" "$*" >&2
}

fail() {
    log "FAIL: $*"
    # What the game printed: Qt's warnings, and in the sanitized build the report that stopped it.
    if [ -s "$E2E_TMP/game.log" ]; then
        log "the game's output (last 100 lines):"
        tail -n 100 "$E2E_TMP/game.log" >&2
    fi
    if [ -n "${E2E_OUTPUT:-}" ] && mkdir -p "$E2E_OUTPUT" && report_display "$E2E_OUTPUT/$E2E_NAME-failure.png"; then
        log "screenshot: $E2E_OUTPUT/$E2E_NAME-failure.png"
    fi
    exit 1
}

now_ms() { date +%s%3N; }

# A display or desktop that cannot run here (its packages missing): the test
# says why and skips, but fails under CI, whose ./test.sh installs all of it.
cannot_run() {
    if [ "${CI:-}" = true ]; then
        fail "$1"
    fi
    log "SKIP: $1"
    exit 77
}

# The game runs as a native Wayland client only with Qt's Wayland plugin:
# libqwayland-generic.so in Qt 6.4 and 6.8 (Debian 12 and 13), libqwayland.so
# in testing's Qt 6.11.
need_qt_wayland_plugin() {
    compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland*.so" >/dev/null \
        || cannot_run "Qt's Wayland platform plugin (qt6-wayland) is not installed"
}

# Ends the processes PID... (empty ones are skipped) and reaps them.
stop_processes() {
    local pid
    for pid in "$@"; do
        if [ -n "$pid" ]; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
}

cleanup() {
    stop_processes "$GAME_PID"
    stop_display
    # A desktop's session bus starts the desktop portal when a client asks
    # for it, and the portal its document store, which mounts itself in the
    # runtime folder and may outlive the bus (a mount whose store has gone
    # cannot even be looked at: the mount table tells).
    if grep -qF " $XDG_RUNTIME_DIR/doc " /proc/mounts; then
        fusermount3 -u -z "$XDG_RUNTIME_DIR/doc" 2>/dev/null || umount -l "$XDG_RUNTIME_DIR/doc" || true
    fi
    rm -rf "$E2E_TMP"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
[ -z "${E2E_OUTPUT:-}" ] || rm -f "$E2E_OUTPUT/$E2E_NAME-failure.png"

# The game and the tools see only what this test gives them.
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING \
      QT_FONT_DPI QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE XDG_CURRENT_DESKTOP DESKTOP_SESSION \
      KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID XDG_SESSION_TYPE WAYLAND_DISPLAY SWAYSOCK XAUTHORITY DISPLAY \
      XCURSOR_PATH XCURSOR_THEME XCURSOR_SIZE
export HOME="$E2E_TMP/home"
export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
mkdir -p "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# What a display offers unless it has its own: a window's picture from
# screen_probe, no scaled starts, which run under X11 and sway, and nothing
# to do before a game's first key quits it.
# Saves the window's own area as the PNG file FILE, in screen pixels.
grab_window() {
    window_geometry "$1"
    "$SCREEN_PROBE" grab "$2" "$WIN_X" "$WIN_Y" "$WIN_W" "$WIN_H"
}
start_game_scaled() {
    fail "the scaled starts run under X11 and sway"
}
drawn_at_scale() {
    fail "the scaled starts run under X11 and sway"
}
# What a test does before it ends a game whose first key is the one that
# quits: nothing, unless the display says otherwise.
before_first_key_quits() { :; }

# Under Wayland, each desktop's compositor has a file of its own; sway is the test bench's.
case ${E2E_DISPLAY:=x11}/${E2E_DESKTOP:-} in
    x11/* | wayland/)
        # shellcheck source=tests/e2e/x11/display.sh
        source "$(dirname "${BASH_SOURCE[0]}")/$E2E_DISPLAY/display.sh" ;;
    wayland/gnome | wayland/kde)
        # shellcheck source=tests/e2e/wayland/gnome.sh
        source "$(dirname "${BASH_SOURCE[0]}")/wayland/$E2E_DESKTOP.sh" ;;
    *) fail "E2E_DISPLAY is $E2E_DISPLAY and E2E_DESKTOP ${E2E_DESKTOP:-unset}: x11 with any desktop, or wayland with none, gnome or kde" ;;
esac

# A fresh copy of the picture folder, for a test to take files away from.
GAME_DIR="$E2E_TMP/game"
mkdir -p "$GAME_DIR"
cp "$BRANTEK_DATA"/* "$GAME_DIR/"

start_game() {
    (cd "$GAME_DIR" && exec "$BRANTEK_GAME") >"$E2E_TMP/game.log" 2>&1 &
    GAME_PID=$!
    GAME_STATUS=
    log "game started (pid $GAME_PID)"
}

# True while the game runs; a game that has ended but is not reaped yet (a zombie) does not.
game_running() {
    [ -n "$GAME_PID" ] || return 1
    local state
    state=$(ps -o stat= -p "$GAME_PID" 2>/dev/null) || return 1
    [ -n "$state" ] && [ "${state:0:1}" != Z ]
}

# Waits until the game has ended and stores its exit code in GAME_STATUS.
wait_for_exit() {
    local timeout_s=$1 deadline
    deadline=$(( $(now_ms) + timeout_s * 1000 ))
    while game_running; do
        [ "$(now_ms)" -lt "$deadline" ] || fail "the game is still running ${timeout_s}s later"
        sleep 0.05
    done
    GAME_STATUS=0
    wait "$GAME_PID" || GAME_STATUS=$?
    GAME_PID=
    log "game ended with exit code $GAME_STATUS"
}

# F12 ("Izlaz"): the game ends with exit code 0. WHAT, if given, names the
# F12 in the failure message.
quit_by_f12() {
    local what=${*:-F12}
    key F12
    wait_for_exit 5
    [ "$GAME_STATUS" -eq 0 ] || fail "$what ended the game with exit code $GAME_STATUS"
}

# Prints the ids of the viewable windows titled exactly TITLE.
find_windows() {
    local title=$1 id
    for id in $(game_windows | awk -v t="$title" '{ id = $1; $1 = ""; sub(/^ /, ""); if ($0 == t) print id }'); do
        window_viewable "$id" && echo "$id"
    done
    return 0
}

# Prints the id of the one viewable window titled exactly TITLE, waiting up to TIMEOUT seconds.
wait_for_window() {
    local title=$1 timeout_s=${2:-10} deadline ids
    deadline=$(( $(now_ms) + timeout_s * 1000 ))
    while :; do
        ids=$(find_windows "$title")
        if [ -n "$ids" ]; then
            [ "$(wc -l <<<"$ids")" -eq 1 ] || fail "more than one window titled \"$title\""
            echo "$ids"
            return 0
        fi
        game_running || fail "the game ended while waiting for \"$title\""
        [ "$(now_ms)" -lt "$deadline" ] || fail "no window titled \"$title\" within ${timeout_s}s"
        sleep 0.05
    done
}

wait_until_gone() {
    local id=$1 what=$2 timeout_s=${3:-5} deadline
    deadline=$(( $(now_ms) + timeout_s * 1000 ))
    while window_viewable "$id"; do
        [ "$(now_ms)" -lt "$deadline" ] || fail "$what is still on the screen ${timeout_s}s later"
        sleep 0.05
    done
}

# Waits until TEXT shows in the window's area (drawn in the default dialog font).
expect_text() {
    local id=$1 text=$2 deadline result
    deadline=$(( $(now_ms) + 3000 ))
    while :; do
        window_geometry "$id"
        result=$("$SCREEN_PROBE" text "$WIN_X" "$WIN_Y" "$WIN_W" "$WIN_H" "$text") && return 0
        [ "$(now_ms)" -lt "$deadline" ] || fail "\"$text\" is not written in window $id: $result"
        sleep 0.1
    done
}

# Waits until the window manager reports window ID as the active one, so that keys reach it.
wait_until_active() {
    local id=$1 what=$2 deadline
    deadline=$(( $(now_ms) + 5000 ))
    while [ "$(active_window)" != "$id" ]; do
        game_running || fail "the game ended while waiting for $what to get the keyboard focus"
        [ "$(now_ms)" -lt "$deadline" ] || fail "$what did not get the keyboard focus"
        sleep 0.05
    done
}

# Takes the main window's geometry: sets MAIN_ID, PANEL_X, PANEL_Y, FIELD
# (X Y W H of the battlefield above the gauge, the menu bar included), and
# MISSION_TEXTS and STATISTICS (X Y W H of the two text areas of the panel).
# The client area ends at the window's bottom edge, so the panel and the
# gauge are found from there, whatever the height of the menu bar.
main_window_layout() {
    MAIN_ID=$1
    window_geometry "$MAIN_ID"
    PANEL_X=$WIN_X
    PANEL_Y=$(( WIN_Y + WIN_H - PANEL_HEIGHT ))
    FIELD=("$WIN_X" "$WIN_Y" "$WIN_W" $(( WIN_H - PANEL_HEIGHT - GAUGE_HEIGHT )))
    # Inside the panel's bevels: the mission texts left of the flags, the statistics right of them.
    MISSION_TEXTS=($(( PANEL_X + 2 )) $(( PANEL_Y + 2 )) $(( MISSION_TEXTS_RIGHT - 3 )) $(( PANEL_HEIGHT - 4 )))
    STATISTICS=($(( PANEL_X + STATISTICS_LEFT )) $(( PANEL_Y + 2 )) $(( WIN_W - STATISTICS_LEFT - 3 )) $(( PANEL_HEIGHT - 4 )))
}

# Prints the number that a statistics label (Label9, Label10 or Label13) shows now.
read_label() {
    local name=$1 reading
    reading=$("$SCREEN_PROBE" number $(( PANEL_X + LABEL_LEFT - 2 )) $(( PANEL_Y + LABEL_TOP[$name] - 2 )) 44 16 200) \
        || fail "$name cannot be read: $reading"
    echo "$reading"
}

# Waits until a statistics label shows VALUE.
expect_label() {
    local name=$1 value=$2 timeout_ms=${3:-3000} deadline reading
    deadline=$(( $(now_ms) + timeout_ms ))
    while :; do
        reading=$(read_label "$name")
        [ "$reading" = "$value" ] && return 0
        [ "$(now_ms)" -lt "$deadline" ] || fail "$name shows $reading, expected $value"
        sleep 0.05
    done
}

# Waits until a statistics label shows a number above VALUE; prints it.
expect_label_above() {
    local name=$1 value=$2 timeout_ms=${3:-3000} deadline reading
    deadline=$(( $(now_ms) + timeout_ms ))
    while :; do
        reading=$(read_label "$name")
        if [ "$reading" -gt "$value" ]; then
            echo "$reading"
            return 0
        fi
        [ "$(now_ms)" -lt "$deadline" ] || fail "$name still shows $reading, expected more than $value"
        sleep 0.05
    done
}

# Checks that a statistics label shows VALUE now and goes on showing it for
# longer than one tick of the battle's clock. Nothing marks the moment a
# label would have changed, so the watch is a fixed one, and this long: the
# clock changes "Borbeni sati:" once a second while a battle runs, and the
# game counts a click or a key as it handles it, at once, on the loop that
# runs the clock.
expect_label_stays() {
    local name=$1 value=$2 deadline reading
    deadline=$(( $(now_ms) + 1300 ))
    reading=$(read_label "$name")
    [ "$reading" = "$value" ] || fail "$name shows $reading, expected it to stay $value"
    while [ "$(now_ms)" -lt "$deadline" ]; do
        sleep 0.05
        reading=$(read_label "$name")
        [ "$reading" = "$value" ] || fail "$name changed to $reading, expected it to stay $value"
    done
}

# Presses of the left button, at least the double-click time apart unless a
# test wants a double click.
before_press() {
    local wait_ms=$(( LAST_PRESS_MS + DOUBLE_CLICK_GAP_MS - $(now_ms) ))
    [ "$wait_ms" -le 0 ] || sleep "$(( wait_ms ))e-3"
}

click_at() {
    before_press
    pointer_click "$1" "$2"
    LAST_PRESS_MS=$(now_ms)
}

press_at() {
    before_press
    pointer_down "$1" "$2"
    LAST_PRESS_MS=$(now_ms)
}

release_at() {
    pointer_up "$1" "$2"
}

# A double click: the first press at X1 Y1, the second at X2 Y2.
double_click_at() {
    before_press
    pointer_double_click "$@"
    LAST_PRESS_MS=$(now_ms)
}

# The battlefield with no target on it, to find targets against; taken once
# it stays the same (a closed dialog's place repainted).
grab_empty_field() {
    EMPTY_FIELD="$E2E_TMP/empty-field.png"
    grab_steady "$EMPTY_FIELD" "${FIELD[@]}" || fail "the battlefield keeps changing before the battle"
}

# Waits until the battlefield changes and shows one target, which has thus
# just appeared; sets TARGET to its box ("X Y W H") and TARGET_X TARGET_Y to
# its middle.
wait_for_target() {
    local timeout_ms=${1:-4000} box x y w h
    box=$("$SCREEN_PROBE" target "$EMPTY_FIELD" "${FIELD[@]}" --timeout "$timeout_ms") || fail "$box"
    TARGET=$box
    read -r x y w h <<<"$box"
    TARGET_X=$(( x + w / 2 ))
    TARGET_Y=$(( y + h / 2 ))
}

# Prints the box of the target shown now; fails when none is shown.
current_target() {
    "$SCREEN_PROBE" target "$EMPTY_FIELD" "${FIELD[@]}" --now --timeout 500
}

# Sets SLOT_X: the left edge of the slot that the target box TARGET lies in.
target_slot() {
    local x y w h column
    read -r x y w h <<<"$TARGET"
    column=$(( (x - WIN_X - SLOT_LEFT) / SLOT_PITCH ))
    SLOT_X=$(( WIN_X + SLOT_LEFT + SLOT_PITCH * column ))
    (( x >= SLOT_X && x + w <= SLOT_X + SLOT_WIDTH )) \
        || fail "the target at $TARGET does not lie in a slot column (slots at x = $SLOT_LEFT + $SLOT_PITCH c)"
}

# Logs how far the middle of the frame of window ID, called WHAT, lies off
# the middle of the main window's frame, with the frames as the display's
# outer_geometry gives them; sets MIDDLE_DX2 and MIDDLE_DY2 (that distance,
# doubled, in whole pixels), MAIN_OUTER (the main window's frame, "X Y W H")
# and OUTER_X OUTER_Y OUTER_W OUTER_H (the dialog's).
log_frame_middle() {
    local main_x main_y main_w main_h
    outer_geometry "$MAIN_ID"
    main_x=$OUTER_X main_y=$OUTER_Y main_w=$OUTER_W main_h=$OUTER_H
    MAIN_OUTER="$main_x $main_y $main_w $main_h"
    outer_geometry "$1"
    MIDDLE_DX2=$(( 2 * OUTER_X + OUTER_W - 2 * main_x - main_w ))
    MIDDLE_DY2=$(( 2 * OUTER_Y + OUTER_H - 2 * main_y - main_h ))
    log "$2's frame is ${OUTER_W}x$OUTER_H+$OUTER_X+$OUTER_Y; its middle is $(awk -v x="$MIDDLE_DX2" -v y="$MIDDLE_DY2" \
        'BEGIN { printf "%g,%g", x / 2, y / 2 }') px off the main window's"
}

# Starts the game and waits for its main window, maximised and active; sets MAIN_ID and the layout.
open_main_window() {
    start_game
    local id
    id=$(wait_for_window "$BRANTEK_TITLE" 20)
    wait_until_maximised "$id"
    main_window_layout "$id"
    wait_until_active "$MAIN_ID" "the main window"
}

# Saves the region X Y W H as the PNG file FILE once it stays the same (a
# window's or a closed dialog's place repainted); fails when it keeps changing.
grab_steady() {
    local file=$1 attempt
    shift
    for attempt in $(seq 1 20); do
        "$SCREEN_PROBE" grab "$file" "$@" || fail "cannot grab the screen"
        sleep 0.2
        "$SCREEN_PROBE" same "$file" "$@" >/dev/null && return 0
    done
    return 1
}

# Waits up to three seconds until the region X Y W H shows what FILE holds
# (SHOWN is true) or something else (false).
wait_for_region() {
    local file=$1 shown=$2 deadline
    shift 2
    deadline=$(( $(now_ms) + 3000 ))
    while :; do
        if "$SCREEN_PROBE" same "$file" "$@" >/dev/null; then
            $shown && return 0
        else
            $shown || return 0
        fi
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# In dialog ID (called WHAT), whose button has the focus: KEYS, if given, do
# nothing; Tab moves the focus to the text box, where Enter does nothing; Tab
# again brings it back to the button, and Enter presses it. The game handles
# keys in order, so the keys before a Tab have been handled once the dialog
# shows the focus where that Tab put it: off the button, and back on it, the
# dialog drawn as before.
press_button_after_tabbing_round() {
    local id=$1 what=$2 keys=("${@:3}") dialog on_button="$E2E_TMP/focus-on-button.png" deadline
    window_geometry "$id"
    dialog=("$WIN_X" "$WIN_Y" "$WIN_W" "$WIN_H")
    grab_steady "$on_button" "${dialog[@]}" || fail "$what keeps changing"
    key "${keys[@]}" Tab
    wait_for_region "$on_button" false "${dialog[@]}" || fail "Tab did not move the focus off the button of $what"
    if [ "${#keys[@]}" -gt 0 ] && ! window_viewable "$id"; then
        # Gone: closed, or the game is on its way out.
        deadline=$(( $(now_ms) + 2000 ))
        while game_running && [ "$(now_ms)" -lt "$deadline" ]; do
            sleep 0.05
        done
        game_running || fail "${keys[*]} ended the game while $what was up"
        fail "${keys[*]} closed $what"
    fi
    key Return Tab
    wait_for_region "$on_button" true "${dialog[@]}" || {
        window_viewable "$id" || fail "Enter in the text box of $what pressed its button"
        fail "Tab did not bring the focus back to the button of $what"
    }
    key Return
    wait_until_gone "$id" "$what"
}

# "Nova" (F2), then "Start" in the mission 1 briefing (Enter): the game is ready for "Napad".
new_game() {
    key F2
    BRIEFING_ID=$(wait_for_window "Misija 1")
    wait_until_active "$BRIEFING_ID" "the briefing \"Misija 1\""
    key Return
    wait_until_gone "$BRIEFING_ID" "the briefing \"Misija 1\""
    wait_until_active "$MAIN_ID" "the main window"
}

# Starts the battle with Enter ("Napad") and shoots every target that shows
# until the briefing NEXT is up. With-keys: Enter and Space, pressed halfway,
# must leave the battle running.
win_battle() {
    local next=$1 keys=${2:-} hits=0 keys_pressed=false box x y w h hours started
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
        if [ "$keys" = with-keys ] && [ "$hits" -ge 10 ] && ! $keys_pressed; then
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

# Waits through a battle that is being lost until "Poraz" shows, and prints
# its id; fails when the briefing NEXT shows instead.
wait_for_defeat() {
    local next=$1 deadline defeat
    deadline=$(( $(now_ms) + 80000 ))
    while :; do
        defeat=$(find_windows "Poraz")
        [ -z "$defeat" ] || break
        [ -z "$(find_windows "$next")" ] || fail "a battle without a hit was won"
        game_running || fail "the game ended during the battle"
        [ "$(now_ms)" -lt "$deadline" ] || fail "no dialog \"Poraz\" 80s after \"Napad\" (clock at $(read_label Label13))"
        sleep 0.5
    done
    echo "$defeat"
}
