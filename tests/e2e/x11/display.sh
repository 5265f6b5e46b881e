# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# The end-to-end tests' X11 display, sourced by tests/e2e/lib.sh: a private
# X server (Xvfb) with a window manager, keys through XTest from the tests'
# own keyboard (x11/keys.cpp), the mouse through xdotool, and the windows read
# back from the window manager and the X server.
# tests/e2e/wayland/display.sh offers the same functions under Wayland.
#
# The window manager is Openbox, or with E2E_DESKTOP that of a desktop players
# run, started as its session starts it, with the desktop's name in
# XDG_CURRENT_DESKTOP and a session bus of its own.

XVFB_PID=
WM_PID=
BUS_PID=
export QT_QPA_PLATFORM=xcb

# shellcheck source=scripts/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/xvfb.sh"

# Each desktop: the command that starts its window manager, and the name the
# window manager gives itself (wmctrl -m). ./test.sh installs them all.
case ${E2E_DESKTOP:=openbox} in
    openbox) WM_COMMAND=(openbox --sm-disable) WM_NAME=Openbox ;;
    xfce) WM_COMMAND=(xfwm4 --sm-client-disable) WM_NAME=Xfwm4 XDG_CURRENT_DESKTOP=XFCE ;;
    mate) WM_COMMAND=(marco --sm-disable) WM_NAME='Metacity (Marco)' XDG_CURRENT_DESKTOP=MATE ;;
    cinnamon) WM_COMMAND=(muffin --replace --sm-disable) WM_NAME='Mutter (Muffin)' XDG_CURRENT_DESKTOP=X-Cinnamon ;;
    gnome) WM_COMMAND=(mutter --x11 --replace --sm-disable) WM_NAME=Mutter XDG_CURRENT_DESKTOP=GNOME ;;
    kde) WM_COMMAND=(kwin_x11 --replace) WM_NAME=KWin XDG_CURRENT_DESKTOP=KDE ;;
    *) fail "E2E_DESKTOP is $E2E_DESKTOP: openbox, xfce, mate, cinnamon, gnome or kde" ;;
esac
if [ "$E2E_DESKTOP" != openbox ]; then
    export XDG_CURRENT_DESKTOP XDG_SESSION_TYPE=x11
fi

# Starts Xvfb (scripts/xvfb.sh) with a screen of SCREEN_WIDTH x SCREEN_HEIGHT and the window manager on it.
start_display() {
    if ! start_xvfb "$SCREEN_WIDTH" "$SCREEN_HEIGHT" "$E2E_TMP/xvfb.log"; then
        cat "$E2E_TMP/xvfb.log" >&2 || true
        fail "could not start Xvfb on any display"
    fi
    log "X server on $DISPLAY"
    if [ "$E2E_DESKTOP" != openbox ]; then
        local address
        { read -r address && read -r BUS_PID; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1) \
            || fail "could not start a session bus"
        export DBUS_SESSION_BUS_ADDRESS=$address
    fi
    "${WM_COMMAND[@]}" >"$E2E_TMP/wm.log" 2>&1 &
    WM_PID=$!
    local _
    # KWin takes a few seconds to start on a loaded machine.
    for _ in $(seq 1 400); do
        if wmctrl -m 2>/dev/null | grep -qxF "Name: $WM_NAME"; then
            log "$WM_NAME manages the screen"
            return 0
        fi
        kill -0 "$WM_PID" 2>/dev/null || break
        sleep 0.05
    done
    cat "$E2E_TMP/wm.log" >&2 || true
    fail "$WM_NAME did not start"
}

stop_display() {
    stop_processes "$WM_PID" "$XVFB_PID"
    # Forked, so not a child: ended by its id. The services it started end with it.
    [ -z "$BUS_PID" ] || kill "$BUS_PID" 2>/dev/null || true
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
# hints): a close box, but neither a minimise nor a maximise box; and its
# class, by which the desktop matches it with the game's desktop entry
# (StartupWMClass, the executable's name) and icon.
expect_main_window_hints() {
    local hints flags functions decorations class deadline
    class=$(basename "$BRANTEK_GAME")
    xprop -id "$1" WM_CLASS | grep -qxF "WM_CLASS(STRING) = \"$class\", \"$class\"" \
        || fail "the main window's class is not $class: $(xprop -id "$1" WM_CLASS)"
    # The maximise box goes once the game has seen itself maximised, which
    # may be a moment after the window manager's own word for it.
    deadline=$(( $(now_ms) + 3000 ))
    while :; do
        hints=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= *//p' | tr -d ',')
        read -r flags functions decorations _ <<<"$hints"
        (( (flags & 1) && !(functions & 0x19) && (functions & 0x20) )) && break
        [ "$(now_ms)" -lt "$deadline" ] || fail "the main window may be minimised or maximised (_MOTIF_WM_HINTS $hints)"
        sleep 0.05
    done
    (( (flags & 2) && !(decorations & 0x61) )) \
        || fail "the main window's title bar has more than a close box (_MOTIF_WM_HINTS $hints)"
}

# Fails unless window ID, called WHAT, is a modal dialog.
expect_modal() {
    xprop -id "$1" _NET_WM_STATE | grep -q '_NET_WM_STATE_MODAL' || fail "$2 is not modal"
}

# The game centres a dialog over the main window for the classic frame it
# was laid out with, 395 x 230, and the window manager puts the frame's
# top-left corner there; a frame of another size moves the dialog's middle
# by half the difference, which is logged. GNOME's settings (gnome-shell's,
# for its session) have mutter attach a modal dialog to its parent instead,
# centring the dialog's frame over the main window's itself. Fails unless
# window ID, called WHAT, is there.
expect_centred() {
    log_frame_middle "$1" "$2"
    if [ "$E2E_DESKTOP" = gnome ] && [ "$(gsettings get org.gnome.mutter attach-modal-dialogs)" = true ]; then
        (( ${MIDDLE_DX2#-} <= 3 && ${MIDDLE_DY2#-} <= 3 )) \
            || fail "$2's frame is not centred over the main window's, to which it is attached"
    else
        local main_x main_y main_w main_h dx dy
        read -r main_x main_y main_w main_h <<<"$MAIN_OUTER"
        dx=$(( OUTER_X - (main_x + (main_w - 395) / 2) )) dy=$(( OUTER_Y - (main_y + (main_h - 230) / 2) ))
        (( ${dx#-} <= 1 && ${dy#-} <= 1 )) \
            || fail "$2's frame is at $OUTER_X,$OUTER_Y, $dx,$dy off the place that centres a 395 x 230 frame"
    fi
}

# The window manager's close box: it asks the window to close (WM_DELETE_WINDOW).
close_window() {
    wmctrl -i -c "$1"
}

# What a taskbar does: minimises window ID, and brings the game's window ID back.
minimise_window() { xdotool windowminimize "$1"; }
restore_window() { wmctrl -i -a "$1"; }

# Keys by their X key names.
key() {
    "$X11_KEYS" "$@" || fail "the keyboard did not press $*"
}

# Under a window manager that takes the user time from a window of its own
# (_NET_WM_USER_TIME_WINDOW, which marco does and KWin does not), Qt makes
# that window at the first key or click the game's window takes. Marco reads
# it from the property and selects its events without trapping the error of
# a window gone: a game that quits at its very first key destroys it
# meanwhile, and a BadWindow error ends marco (four starts in some four
# hundred here). Before a test ends a game that has taken no input yet,
# Shift gives the window its user time, and the window manager a moment to
# take it in.
before_first_key_quits() {
    local deadline
    key Shift_L
    deadline=$(( $(now_ms) + 3000 ))
    until xprop -id "$1" _NET_WM_USER_TIME_WINDOW _NET_WM_USER_TIME 2>/dev/null | grep -qE 'window id|= '; do
        [ "$(now_ms)" -lt "$deadline" ] || fail "Shift gave the main window no user time"
        sleep 0.05
    done
    sleep 0.2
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

for tool in Xvfb xdotool wmctrl xprop xwininfo xdpyinfo; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -x "${X11_KEYS:-}" ] || fail "the XTest keyboard was not built: the X client libraries (libxtst-dev) were missing"
if ! command -v "${WM_COMMAND[0]}" >/dev/null; then
    # Openbox is the test bench's own; a desktop's window manager may be missing here.
    [ "$E2E_DESKTOP" != openbox ] || fail "openbox is not installed"
    cannot_run "${WM_COMMAND[0]} is not installed"
fi
if [ "$E2E_DESKTOP" != openbox ]; then
    command -v dbus-daemon >/dev/null || cannot_run "dbus-daemon is not installed"
fi
# GNOME 49 dropped its X11 session, and testing's mutter has no --x11: no
# player meets GNOME on X11 there, so the test has nothing to check, CI or not.
if [ "$E2E_DESKTOP" = gnome ] && ! mutter --help 2>&1 | grep -q -- '--x11'; then
    log "SKIP: this release's mutter runs no X11 session"
    exit 77
fi
