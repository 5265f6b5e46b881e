# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# The end-to-end tests' KDE Plasma display, sourced by tests/e2e/lib.sh with
# E2E_DISPLAY=wayland E2E_DESKTOP=kde: a private KWin (kwin_wayland) with the
# game as its native Wayland client. It offers the functions of
# tests/e2e/wayland/display.sh with the same meanings.
#
# KWin runs nested in a window of its own on a private X server (Xvfb,
# scripts/xvfb.sh, through its X11 windowed backend), which a machine without
# a GPU needs: KWin draws there, screen_probe reads the screen from there
# (E2E_SCREEN_COMMAND), and real X11 keys and mouse moves into that window
# (the tests' XTest keyboard, xdotool) are what KWin hands its Wayland clients.
# The windows are read and moved by KWin scripts, loaded over a session bus of
# the test's own; window ids are KWin's window uuids.
#
# From the build, besides what lib.sh takes (E2E_ENVIRONMENT):
#   X11_KEYS         the XTest keyboard (x11/keys.cpp)
#   BRANTEK_APP_ID   the application id the game's windows must carry

# shellcheck source=scripts/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/xvfb.sh"

XVFB_PID=
KWIN_PID=
KWIN_BUS_PID=
KWIN_X11_DISPLAY=
KWIN_LOG="$E2E_TMP/kwin.log"
export QT_QPA_PLATFORM=wayland XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=wayland

# Starts Xvfb with a screen of SCREEN_WIDTH x SCREEN_HEIGHT, and KWin on it
# with an output of that size, which its window covers. The game sees
# KWin's Wayland socket only; the X server is the tools' alone.
start_display() {
    if ! start_xvfb "$SCREEN_WIDTH" "$SCREEN_HEIGHT" "$E2E_TMP/xvfb.log"; then
        cat "$E2E_TMP/xvfb.log" >&2 || true
        fail "could not start Xvfb on any display"
    fi
    KWIN_X11_DISPLAY=$DISPLAY
    unset DISPLAY
    log "X server on $KWIN_X11_DISPLAY"
    local address
    { read -r address && read -r KWIN_BUS_PID; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1) \
        || fail "could not start a session bus"
    export DBUS_SESSION_BUS_ADDRESS=$address
    # A copy: kwin_wayland carries a file capability, which a container may
    # refuse to run ("Operation not permitted"), and the copy has none. Its
    # name stays, for KWin takes its own Qt platform only under it.
    mkdir -p "$E2E_TMP/kwin"
    cp "$(command -v kwin_wayland)" "$E2E_TMP/kwin/kwin_wayland"
    # Without activities, where this KWin was built with them.
    local options=(--no-lockscreen --no-global-shortcuts)
    if "$E2E_TMP/kwin/kwin_wayland" --help 2>/dev/null | grep -q -- --no-kactivities; then
        options+=(--no-kactivities)
    fi
    # Software compositing; its scripts' print() goes to its log, where kwin_script reads it.
    KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_COMPOSE=Q QT_LOGGING_RULES='kwin_scripting.debug=true' \
        QT_FORCE_STDERR_LOGGING=1 "$E2E_TMP/kwin/kwin_wayland" --x11-display "$KWIN_X11_DISPLAY" \
        --socket wayland-brantek --width "$SCREEN_WIDTH" --height "$SCREEN_HEIGHT" "${options[@]}" \
        >"$KWIN_LOG" 2>&1 &
    KWIN_PID=$!
    export WAYLAND_DISPLAY=wayland-brantek
    local _ ready=false
    # KWin takes a few seconds to start on a loaded machine; it is ready once it runs scripts.
    for _ in $(seq 1 400); do
        if [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && kwin_call /KWin org.kde.KWin.currentDesktop >/dev/null 2>&1 \
            && [ "$(kwin_script 'say(windows.length >= 0);')" = true ]; then
            ready=true
            break
        fi
        kill -0 "$KWIN_PID" 2>/dev/null || break
        sleep 0.05
    done
    if ! $ready || [ -z "$(window_at_origin)" ]; then
        cat "$KWIN_LOG" >&2 || true
        cannot_run "KWin did not start"
    fi
    log "KWin $("$E2E_TMP/kwin/kwin_wayland" --version 2>/dev/null | awk '{ print $2 }') on $WAYLAND_DISPLAY"
    # What the tests see of the screen: the X server's, where KWin's window lies.
    export E2E_SCREEN_COMMAND="env -u E2E_SCREEN_COMMAND DISPLAY=$KWIN_X11_DISPLAY QT_QPA_PLATFORM=xcb \
'$SCREEN_PROBE' grab /dev/stdout 0 0 $SCREEN_WIDTH $SCREEN_HEIGHT"
}

# Succeeds when KWin's window covers the X screen from its top-left corner.
window_at_origin() {
    DISPLAY=$KWIN_X11_DISPLAY xwininfo -root -children 2>/dev/null \
        | grep -F " ${SCREEN_WIDTH}x${SCREEN_HEIGHT}+0+0 " || true
}

stop_display() {
    stop_processes "$KWIN_PID" "$XVFB_PID"
    # Forked, so not a child: ended by its id.
    [ -z "$KWIN_BUS_PID" ] || kill "$KWIN_BUS_PID" 2>/dev/null || true
}

# Calls METHOD (interface.name) on KWin's object PATH with ARGS (dbus-send's).
kwin_call() {
    local path=$1 method=$2
    shift 2
    dbus-send --session --print-reply=literal --reply-timeout=5000 --dest=org.kde.KWin "$path" "$method" "$@"
}

# Runs the JavaScript BODY in KWin and prints what it says. BODY finds
# `windows` (KWin's list of managed windows), `active` (the active one),
# id(window) (the ids this file gives), byId(id), box(rect) ("X Y W H")
# and say(text), which prints a line. KWin 5 calls them clients, KWin 6
# windows.
kwin_script() {
    local body=$1 name file id path deadline output
    # Named afresh each time, also when called in a subshell, for its lines in the log.
    name="brantek${BASHPID}_$RANDOM$RANDOM"
    file="$E2E_TMP/kwin/$name.js"
    cat >"$file" <<EOF
var windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
var active = "activeWindow" in workspace ? workspace.activeWindow : workspace.activeClient;
function id(w) { return String(w.internalId).replace(/[{}]/g, ""); }
function byId(wanted) {
    for (var i = 0; i < windows.length; ++i)
        if (id(windows[i]) == wanted) return windows[i];
    return null;
}
function box(r) { return [r.x, r.y, r.width, r.height].map(Math.round).join(" "); }
function say(text) { print("$name: " + text); }
$body
say("$name ends");
EOF
    id=$(kwin_call /Scripting org.kde.kwin.Scripting.loadScript "string:$file" "string:$name" | awk '{ print $2 }') \
        || fail "KWin did not load a script"
    # KWin 6 puts a script's object under /Scripting, KWin 5 at the root.
    for path in "/Scripting/Script$id" "/$id"; do
        kwin_call "$path" org.kde.kwin.Script.run >/dev/null 2>&1 && break
    done
    deadline=$(( $(now_ms) + 5000 ))
    while ! output=$(grep -F "$name: " "$KWIN_LOG") || ! grep -qF "$name: $name ends" <<<"$output"; do
        [ "$(now_ms)" -lt "$deadline" ] || fail "KWin did not run the script $file"
        sleep 0.02
    done
    kwin_call /Scripting org.kde.kwin.Scripting.unloadScript "string:$name" >/dev/null || true
    sed -n "s/.*$name: //p" <<<"$output" | grep -vxF "$name ends" || true
}

# Window WHAT, from the BODY that say()s about the window `w`; fails when it is gone.
about_window() {
    local id=$1 body=$2 what=${3:-window $1} output
    output=$(kwin_script "var w = byId('$id'); if (w) { $body } else say('gone');")
    [ "$output" != gone ] || fail "$what is gone"
    echo "$output"
}

# For a failing test: the windows KWin manages, and the screen saved as FILE.
report_display() {
    [ -n "${KWIN_PID:-}" ] && [ -n "${E2E_SCREEN_COMMAND:-}" ] || return 0
    log "windows KWin manages:"
    kwin_script 'for (var i = 0; i < windows.length; ++i) { var w = windows[i];
        say(id(w) + " \"" + w.caption + "\" " + w.resourceClass + " frame " + box(w.frameGeometry)
            + (w.minimized ? " minimised" : "") + (w == active ? " active" : "")); }' >&2 || true
    "$SCREEN_PROBE" grab "$1" 0 0 "$SCREEN_WIDTH" "$SCREEN_HEIGHT"
}

# The game's windows, as "ID TITLE" lines: those of the game's process.
game_windows() {
    [ -n "${GAME_PID:-}" ] || return 0
    kwin_script "for (var i = 0; i < windows.length; ++i)
        if (windows[i].pid == $GAME_PID && windows[i].managed !== false) say(id(windows[i]) + ' ' + windows[i].caption);"
}

# Shown: managed by KWin, and neither minimised nor hidden.
window_viewable() {
    [ "$(kwin_script "var w = byId('$1'); say(w != null && !w.deleted && !w.minimized && !w.hidden);")" = true ]
}

active_window() {
    kwin_script 'if (active) say(id(active));'
}

# Sets WIN_X WIN_Y WIN_W WIN_H: the window's own area, without KWin's frame,
# in logical pixels. KWin 5 calls it the buffer's geometry (the game's
# surface has no shadows of its own).
window_geometry() {
    read -r WIN_X WIN_Y WIN_W WIN_H < <(about_window "$1" 'say(box(w.clientGeometry || w.bufferGeometry));')
}

# Sets OUTER_X OUTER_Y OUTER_W OUTER_H: the window with its frame and title bar.
outer_geometry() {
    read -r OUTER_X OUTER_Y OUTER_W OUTER_H < <(about_window "$1" 'say(box(w.frameGeometry));')
}

# Waits until KWin has maximised window ID over the whole output: its frame
# covers the output (there is no panel), and it is not full-screen.
wait_until_maximised() {
    local id=$1 deadline state
    deadline=$(( $(now_ms) + 5000 ))
    while :; do
        state=$(about_window "$id" 'say(box(w.frameGeometry) + (w.fullScreen ? " full-screen" : ""));')
        [ "$state" = "0 0 $SCREEN_WIDTH $SCREEN_HEIGHT" ] && return 0
        [ "$(now_ms)" -lt "$deadline" ] || fail "the main window's frame covers $state, not the ${SCREEN_WIDTH}x$SCREEN_HEIGHT output"
        sleep 0.05
    done
}

# The main window is a native Wayland window (an xdg-shell toplevel) carrying
# the game's application id, which the desktop matches with the game's
# desktop file and icon, in a frame and title bar that KWin draws. Which
# boxes that title bar has is KWin's choice: Wayland lets the game ask for
# none, and the ones KWin offers are logged.
expect_main_window_hints() {
    local about kind app_id desktop_file frame buttons
    about=$(about_window "$1" 'say(String(w).replace(/\(.*/, "") + " " + w.resourceClass + " " + w.desktopFileName
        + " " + (w.noBorder ? "borderless" : "framed")
        + " " + (w.minimizable ? "minimise," : "") + (w.maximizable ? "maximise," : "") + (w.closeable ? "close" : ""));' \
        "the main window")
    read -r kind app_id desktop_file frame buttons <<<"$about"
    [[ "$kind" == *XdgToplevelWindow ]] || fail "the main window is not a native Wayland window: $about"
    if [ "$app_id" != "$BRANTEK_APP_ID" ] || [ "$desktop_file" != "$BRANTEK_APP_ID" ]; then
        fail "the main window does not carry the id $BRANTEK_APP_ID: $about"
    fi
    [ "$frame" = framed ] || fail "KWin draws no title bar for the main window: $about"
    window_geometry "$1"
    outer_geometry "$1"
    (( OUTER_H > WIN_H )) || fail "the main window has no title bar above it (frame ${OUTER_W}x$OUTER_H, window ${WIN_W}x$WIN_H)"
    log "the main window's title bar: $(( OUTER_H - WIN_H )) px, KWin offers ${buttons:-no boxes}"
}

# Wayland has no modal windows: the dialog is the main window's child
# (transient for it), which KWin keeps above it; that the main window takes no
# input meanwhile is the game's own doing. Whether KWin was told it is modal
# (xdg-dialog-v1, which only newer Qt and KWin speak) is logged.
expect_modal() {
    local about parent modal
    about=$(about_window "$1" 'say((w.transientFor ? id(w.transientFor) : "none") + " " + w.modal);' "$2")
    read -r parent modal <<<"$about"
    [ "$parent" = "$MAIN_ID" ] || fail "$2 is not the main window's child (its parent: $parent)"
    log "$2 is the main window's child, modal for KWin: $modal"
}

# A dialog's place is KWin's: it centres a child window's frame over its
# parent's. Fails unless window ID, called WHAT, lies within two pixels of
# that; the offset is logged.
expect_centred() {
    log_frame_middle "$1" "$2"
    (( ${MIDDLE_DX2#-} <= 4 && ${MIDDLE_DY2#-} <= 4 )) || fail "$2's frame is off the main window's middle"
}

# KWin's close box: it asks the window to close.
close_window() {
    about_window "$1" 'w.closeWindow();' >/dev/null
}

# What a taskbar does: minimises window ID; brings the game's window ID back
# and activates it.
minimise_window() {
    about_window "$1" 'w.minimized = true;' >/dev/null
}
restore_window() {
    about_window "$1" 'w.minimized = false;
        if ("activeWindow" in workspace) workspace.activeWindow = w; else workspace.activeClient = w;' >/dev/null
}

# Keys by their X key names, pressed on the X server, where KWin's window has them.
key() {
    DISPLAY=$KWIN_X11_DISPLAY "$X11_KEYS" "$@" || fail "the keyboard did not press $*"
}

# The left button, on the X server over KWin's window, whose pixels are the
# output's: a click, a press or a release at X Y; a double click whose
# presses are at X1 Y1 and X2 Y2.
pointer_click() { DISPLAY=$KWIN_X11_DISPLAY xdotool mousemove "$1" "$2" click 1; }
pointer_down() { DISPLAY=$KWIN_X11_DISPLAY xdotool mousemove "$1" "$2" mousedown 1; }
pointer_up() { DISPLAY=$KWIN_X11_DISPLAY xdotool mousemove "$1" "$2" mouseup 1; }
pointer_double_click() { DISPLAY=$KWIN_X11_DISPLAY xdotool mousemove "$1" "$2" click 1 mousemove "$3" "$4" click 1; }

# Without KWin, its X server, the tools or the game's Wayland plugin, the tests cannot run.
for tool in kwin_wayland Xvfb xdpyinfo xwininfo xdotool dbus-daemon dbus-send; do
    command -v "$tool" >/dev/null || cannot_run "$tool is not installed"
done
[ -x "${X11_KEYS:-}" ] || cannot_run "the XTest keyboard was not built: the X client libraries (libxtst-dev) were missing"
need_qt_wayland_plugin
