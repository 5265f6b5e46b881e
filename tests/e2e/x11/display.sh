# The end-to-end tests' X11 display, sourced by tests/e2e/lib.sh: a private
# X server (Xvfb) with a window manager (Openbox), keys through XTest from the
# tests' own keyboard (x11/keys.cpp), the mouse through xdotool, and the
# windows read back from the window manager and the X server.
# tests/e2e/wayland/display.sh offers the same functions under Wayland.

XVFB_PID=
WM_PID=
export QT_QPA_PLATFORM=xcb

# shellcheck source=scripts/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/xvfb.sh"

# Starts Xvfb (scripts/xvfb.sh) with a screen of SCREEN_WIDTH x SCREEN_HEIGHT and Openbox on it.
start_display() {
    if ! start_xvfb "$SCREEN_WIDTH" "$SCREEN_HEIGHT" "$E2E_TMP/xvfb.log"; then
        cat "$E2E_TMP/xvfb.log" >&2 || true
        fail "could not start Xvfb on any display"
    fi
    log "X server on $DISPLAY"
    openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
    WM_PID=$!
    local _
    for _ in $(seq 1 100); do
        if wmctrl -m 2>/dev/null | grep -q '^Name: Openbox'; then
            return 0
        fi
        kill -0 "$WM_PID" 2>/dev/null || break
        sleep 0.05
    done
    cat "$E2E_TMP/openbox.log" >&2 || true
    fail "Openbox did not start"
}

stop_display() {
    stop_processes "$WM_PID" "$XVFB_PID"
}

# For a failing test: the windows on the screen, and the screen saved as FILE.
report_display() {
    [ -n "${DISPLAY:-}" ] || return 0
    log "windows on screen:"
    wmctrl -l >&2 || true
    "$SCREEN_PROBE" grab "$1" 0 0 "$SCREEN_WIDTH" "$SCREEN_HEIGHT"
}

# Mapped top-level windows of the game, as "ID TITLE" lines (the window
# manager's list: what the player sees on the screen).
game_windows() {
    local list id title attempt
    # wmctrl gives up when a window goes away while it reads the list; ask again.
    for attempt in 1 2 3 4 5; do
        list=$(wmctrl -l 2>/dev/null) && break
        list=
        sleep 0.05
    done
    [ -n "$list" ] || return 0
    while read -r id _ _ title; do
        printf '%d %s\n' "$id" "$title"
    done <<<"$list"
}

window_viewable() {
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Prints the id of the window with the keyboard focus.
active_window() {
    xdotool getactivewindow 2>/dev/null || true
}

# Sets WIN_X WIN_Y WIN_W WIN_H: the window's own area, without the frame, in screen pixels.
window_geometry() {
    local info
    info=$(xwininfo -id "$1") || fail "window $1 is gone"
    WIN_X=$(awk '/Absolute upper-left X:/ { print $4 }' <<<"$info")
    WIN_Y=$(awk '/Absolute upper-left Y:/ { print $4 }' <<<"$info")
    WIN_W=$(awk '/^ *Width:/ { print $2 }' <<<"$info")
    WIN_H=$(awk '/^ *Height:/ { print $2 }' <<<"$info")
}

# Sets OUTER_X OUTER_Y OUTER_W OUTER_H: the window with the frame the window manager put around it.
outer_geometry() {
    local left right top bottom
    window_geometry "$1"
    read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',')
    [ -n "$bottom" ] || fail "window $1 has no frame extents"
    OUTER_X=$(( WIN_X - left ))
    OUTER_Y=$(( WIN_Y - top ))
    OUTER_W=$(( WIN_W + left + right ))
    OUTER_H=$(( WIN_H + top + bottom ))
}

# Waits until the window manager has maximised window ID over the whole screen.
wait_until_maximised() {
    local id=$1 deadline state
    deadline=$(( $(now_ms) + 5000 ))
    while :; do
        state=$(xprop -id "$id" _NET_WM_STATE 2>/dev/null || true)
        if grep -q '_NET_WM_STATE_MAXIMIZED_VERT' <<<"$state" && grep -q '_NET_WM_STATE_MAXIMIZED_HORZ' <<<"$state"; then
            outer_geometry "$id"
            [ "$OUTER_X" -eq 0 ] && [ "$OUTER_Y" -eq 0 ] && [ "$OUTER_W" -eq "$SCREEN_WIDTH" ] \
                && [ "$OUTER_H" -eq "$SCREEN_HEIGHT" ] && return 0
            state="$state; covers ${OUTER_W}x${OUTER_H}+${OUTER_X}+${OUTER_Y}"
        fi
        [ "$(now_ms)" -lt "$deadline" ] || fail "the main window is not maximised: $state"
        sleep 0.05
    done
}

# The main window's title bar, as it asks the window manager for it (Motif
# hints): a close box, but neither a minimise nor a maximise box.
expect_main_window_hints() {
    local hints flags functions decorations
    hints=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= *//p' | tr -d ',')
    read -r flags functions decorations _ <<<"$hints"
    (( (flags & 1) && !(functions & 0x19) && (functions & 0x20) )) \
        || fail "the main window may be minimised or maximised (_MOTIF_WM_HINTS $hints)"
    (( (flags & 2) && !(decorations & 0x61) )) \
        || fail "the main window's title bar has more than a close box (_MOTIF_WM_HINTS $hints)"
}

# Fails unless window ID, called WHAT, is a modal dialog.
expect_modal() {
    xprop -id "$1" _NET_WM_STATE | grep -q '_NET_WM_STATE_MODAL' || fail "$2 is not modal"
}

# The game centres a dialog over the main window itself, frame and all.
# Fails unless window ID, called WHAT, is there.
expect_centred() {
    outer_geometry "$MAIN_ID"
    local main_x=$(( OUTER_X + OUTER_W / 2 )) main_y=$(( OUTER_Y + OUTER_H / 2 ))
    outer_geometry "$1"
    local x=$(( OUTER_X + OUTER_W / 2 )) y=$(( OUTER_Y + OUTER_H / 2 ))
    # Laid out for a 395 x 230 frame; the frame drawn here may differ by a few pixels.
    local dx=$(( x - main_x )) dy=$(( y - main_y ))
    (( ${dx#-} <= 6 && ${dy#-} <= 6 )) || fail "$2's middle is at $x,$y, the main window's at $main_x,$main_y"
}

# The window manager's close box: it asks the window to close (WM_DELETE_WINDOW).
close_window() {
    wmctrl -i -c "$1"
}

# Keys by their X key names.
key() {
    "$X11_KEYS" "$@" || fail "the keyboard did not press $*"
}

# The left button: a click, a press or a release at X Y; a double click whose
# presses are at X1 Y1 and X2 Y2.
pointer_click() { xdotool mousemove "$1" "$2" click 1; }
pointer_down() { xdotool mousemove "$1" "$2" mousedown 1; }
pointer_up() { xdotool mousemove "$1" "$2" mouseup 1; }
pointer_double_click() { xdotool mousemove "$1" "$2" click 1 mousemove "$3" "$4" click 1; }

# Starts the game drawn at SCALE: the game alone runs scaled, the screen stays as it is.
start_game_scaled() {
    QT_SCALE_FACTOR=$1 start_game
}

# Succeeds when the game draws at SCALE itself, as it always does here.
drawn_at_scale() {
    return 0
}

# Saves the window's own area as the PNG file FILE, in screen pixels.
grab_window() {
    window_geometry "$1"
    "$SCREEN_PROBE" grab "$2" "$WIN_X" "$WIN_Y" "$WIN_W" "$WIN_H"
}

for tool in Xvfb openbox xdotool wmctrl xprop xwininfo xdpyinfo; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -x "${X11_KEYS:-}" ] || fail "the XTest keyboard was not built: the X client libraries (libxtst-dev) were missing"
