# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# The end-to-end tests' display under GNOME, sourced by tests/e2e/lib.sh with
# E2E_DISPLAY=wayland E2E_DESKTOP=gnome: a private gnome-shell, headless, with
# one virtual monitor and Xwayland, in a session of its own (a session bus, a
# system bus for the services it asks after, and GNOME's settings). The game
# starts as a player's does, choosing its own way onto the display.
#
# Everything goes through the shell itself: a small extension of the tests'
# own lets it run their scripts (org.gnome.Shell.Eval), which read the
# windows from the window manager, press keys and move the mouse through
# virtual input devices, and take the screen through its screenshot service.
# Window ids are the window manager's, positions the screen's, in logical
# pixels.

SHELL_PID=
SHELL_BUS_PIDS=()
SHELL_EXTENSION=brantek-tests@brantek.invalid
unset QT_QPA_PLATFORM
export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland

# Runs the script SCRIPT in the shell and prints its result, a string of
# plain words (no quotes or backslashes); fails when the shell refuses it.
shell_eval() {
    local reply
    reply=$(gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.gnome.Shell.Eval "$1" 2>&1) || fail "gnome-shell did not run a script: $reply"
    [[ "$reply" == "(true, '\""*"\"')" ]] || fail "gnome-shell refused a script: $reply"
    reply=${reply#"(true, '\""}
    echo "${reply%"\"')"}"
}

# The scripts' shared part: the game's windows by id, and what is known of one.
readonly SHELL_WINDOWS='
    const Meta = imports.gi.Meta;
    const gameWindow = w => [Meta.WindowType.NORMAL, Meta.WindowType.DIALOG, Meta.WindowType.MODAL_DIALOG]
        .includes(w.get_window_type());
    const windows = () => global.display.list_all_windows().filter(gameWindow);
    const byId = id => windows().find(w => String(w.get_id()) === id);
    const box = r => [r.x, r.y, r.width, r.height].join(" ");
    // GNOME 49 replaced get_maximized() with is_maximized().
    const maximised = w => w.is_maximized ? w.is_maximized() : w.get_maximized() === Meta.MaximizeFlags.BOTH;'

# Prints what SCRIPT makes of the window W with the id ID, or "gone".
about_window() {
    shell_eval "$SHELL_WINDOWS const w = byId('$1'); w ? $2 : 'gone'"
}

start_display() {
    command -v gnome-shell >/dev/null || cannot_run "gnome-shell is not installed"
    local extension=$XDG_DATA_HOME/gnome-shell/extensions/$SHELL_EXTENSION address pid bus deadline
    mkdir -p "$extension"
    cat >"$extension/metadata.json" <<EOF
{"uuid": "$SHELL_EXTENSION", "name": "Brantek 2000 tests", "description": "Lets the game's tests script the shell.",
 "shell-version": ["$(gnome-shell --version | awk '{ split($3, v, "."); print v[1] }')"]}
EOF
    # GNOME 45 made extensions modules.
    if [ "$(gnome-shell --version | awk '{ split($3, v, "."); print v[1] }')" -ge 45 ]; then
        echo 'export default class { enable() { global.context.unsafe_mode = true; } disable() {} }' >"$extension/extension.js"
    else
        echo 'function init() { return { enable() { global.context.unsafe_mode = true; }, disable() {} }; }' \
            >"$extension/extension.js"
    fi
    for bus in system session; do
        { read -r address && read -r pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1) \
            || fail "could not start a $bus bus"
        SHELL_BUS_PIDS+=("$pid")
        if [ "$bus" = system ]; then
            export DBUS_SYSTEM_BUS_ADDRESS=$address
        else
            export DBUS_SESSION_BUS_ADDRESS=$address
        fi
    done
    gsettings set org.gnome.shell enabled-extensions "['$SHELL_EXTENSION']"
    gsettings set org.gnome.shell disable-extension-version-validation true
    gsettings set org.gnome.desktop.interface enable-animations false
    # No banner over the screen (a root session is told it is one).
    gsettings set org.gnome.desktop.notifications show-banners false
    gnome-shell --headless --wayland --virtual-monitor "${SCREEN_WIDTH}x$SCREEN_HEIGHT" \
        --wayland-display=brantek-wayland >"$E2E_TMP/shell.log" 2>&1 &
    SHELL_PID=$!
    # Ready once it runs the tests' scripts and has started up, which ends in
    # the overview.
    deadline=$(( $(now_ms) + 30000 ))
    until gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell --method org.gnome.Shell.Eval \
        'global.context.unsafe_mode && !Main.layoutManager._startingUp' 2>/dev/null | grep -qF "(true, 'true')"; do
        if ! kill -0 "$SHELL_PID" 2>/dev/null || [ "$(now_ms)" -ge "$deadline" ]; then
            tail -n 30 "$E2E_TMP/shell.log" >&2
            cannot_run "gnome-shell did not start, or took no script within 30s"
        fi
        sleep 0.05
    done
    export WAYLAND_DISPLAY=$XDG_RUNTIME_DIR/brantek-wayland
    read -r DISPLAY XAUTHORITY < <(shell_eval 'const G = imports.gi.GLib; G.getenv("DISPLAY") + " " + G.getenv("XAUTHORITY")')
    export DISPLAY XAUTHORITY
    # The desktop portal, which the session bus starts when a client asks for
    # it, gives Qt's GNOME title bar its buttons; it draws on this display.
    dbus-update-activation-environment WAYLAND_DISPLAY DISPLAY XAUTHORITY XDG_CURRENT_DESKTOP XDG_SESSION_TYPE
    # The shell dims a window while a dialog is attached to it, and the tests
    # read the statistics under the dialogs: the dimming stays off. The
    # virtual devices stay for the whole test: the first key and the first
    # move of new ones are lost (or half taken: the move's x).
    shell_eval 'Main.wm._dimWindow = () => {};
        const C = imports.gi.Clutter, seat = C.get_default_backend().get_default_seat();
        global.brantekKeyboard = seat.create_virtual_device(C.InputDeviceType.KEYBOARD_DEVICE);
        global.brantekPointer = seat.create_virtual_device(C.InputDeviceType.POINTER_DEVICE);
        "ready"' >/dev/null
    key Shift_L
    pointer_at $(( SCREEN_WIDTH / 2 )) $(( SCREEN_HEIGHT / 2 )) ''
    # The desktop is where games run; the session opens the overview as it
    # starts, GNOME 49 a moment after it says it has started.
    deadline=$(( $(now_ms) + 5000 ))
    while :; do
        shell_eval 'Main.overview.hide(); "hidden"' >/dev/null
        sleep 0.5
        [ "$(shell_eval 'String(Main.overview.visible)')" = false ] && break
        [ "$(now_ms)" -lt "$deadline" ] || cannot_run "gnome-shell keeps its overview open"
    done
    read -r WORK_X WORK_Y WORK_W WORK_H < <(shell_eval "$SHELL_WINDOWS box(Main.layoutManager.getWorkAreaForMonitor(0))")
    export E2E_SCREEN_COMMAND="gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell/Screenshot \
        --method org.gnome.Shell.Screenshot.Screenshot false false '$E2E_TMP/screen.png' >/dev/null && cat '$E2E_TMP/screen.png'"
    log "gnome-shell $(gnome-shell --version | awk '{ print $3 }') on $WAYLAND_DISPLAY, Xwayland on $DISPLAY"
}

stop_display() {
    stop_processes "$SHELL_PID"
    local pid
    # Forked, so not children: ended by their ids.
    for pid in "${SHELL_BUS_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
}

report_display() {
    [ -n "${SHELL_PID:-}" ] || return 0
    log "windows on the screen:"
    game_windows >&2 || true
    "$SCREEN_PROBE" grab "$1" 0 0 "$SCREEN_WIDTH" "$SCREEN_HEIGHT"
}

game_windows() {
    shell_eval "$SHELL_WINDOWS windows().map(w => w.get_id() + ' ' + w.get_title()).join('|')" | tr '|' '\n' | sed '/^$/d'
}

# Shown: managed and not minimised.
window_viewable() {
    [ "$(about_window "$1" 'String(!w.minimized)')" = true ]
}

active_window() {
    shell_eval 'const w = global.display.focus_window; w ? String(w.get_id()) : "none"'
}

# Sets WIN_X WIN_Y WIN_W WIN_H: the window's own area, without the frame the window manager drew.
window_geometry() {
    local box
    box=$(about_window "$1" 'box(w.frame_rect_to_client_rect(w.get_frame_rect()))')
    [ "$box" != gone ] || fail "window $1 is gone"
    read -r WIN_X WIN_Y WIN_W WIN_H <<<"$box"
}

# Sets OUTER_X OUTER_Y OUTER_W OUTER_H: the window with its frame.
outer_geometry() {
    local box
    box=$(about_window "$1" 'box(w.get_frame_rect())')
    [ "$box" != gone ] || fail "window $1 is gone"
    read -r OUTER_X OUTER_Y OUTER_W OUTER_H <<<"$box"
}

# Waits until window ID is maximised over the work area, the screen below the top bar.
wait_until_maximised() {
    local id=$1 deadline state
    deadline=$(( $(now_ms) + 5000 ))
    while :; do
        state=$(about_window "$id" '(maximised(w) ? "maximised" : "not maximised") + " " + box(w.get_frame_rect())')
        [ "$state" = "maximised $WORK_X $WORK_Y $WORK_W $WORK_H" ] && return 0
        [ "$(now_ms)" -lt "$deadline" ] \
            || fail "the main window is not maximised over the work area $WORK_W x $WORK_H + $WORK_X + $WORK_Y: $state"
        sleep 0.05
    done
}

# The main window carries the game's name for the desktop: through Xwayland
# its class, the executable's name (the desktop entry's StartupWMClass); as a
# Wayland window its application id. Through Xwayland, GNOME draws the title
# bar and honours the game's wish for a close box only; a Wayland window's
# title bar is Qt's.
expect_main_window_hints() {
    local about class
    about=$(about_window "$1" '(w.get_client_type() === Meta.WindowClientType.X11 ? "x11" : "wayland")
        + " " + w.get_wm_class() + " " + w.can_minimize() + " " + w.can_maximize()')
    class=$(basename "$BRANTEK_GAME")
    case $about in
        "x11 $class false false" | "wayland $BRANTEK_APP_ID "*) ;;
        *) fail "the main window is neither an Xwayland window of class $class with a close box only nor a Wayland window with the id $BRANTEK_APP_ID: $about" ;;
    esac
    log "the main window: ${about%% *}"
}

# A modal dialog, which GNOME attaches to the main window.
expect_modal() {
    local about
    about=$(about_window "$1" 'w.get_window_type() + " " + (w.get_transient_for() ? w.get_transient_for().get_id() : "none")')
    [ "$about" = "$(shell_eval 'String(imports.gi.Meta.WindowType.MODAL_DIALOG)') $MAIN_ID" ] \
        || fail "$2 is not a modal dialog of the main window (window type and parent: $about)"
}

# GNOME centres a modal dialog's frame over its parent's; fails unless window
# ID, called WHAT, is there, within a pixel.
expect_centred() {
    log_frame_middle "$1" "$2"
    (( ${MIDDLE_DX2#-} <= 2 && ${MIDDLE_DY2#-} <= 2 )) || fail "$2 is not centred over the main window ($MAIN_OUTER)"
}

close_window() {
    shell_eval "$SHELL_WINDOWS byId('$1').delete(global.get_current_time()); 'closed'" >/dev/null
}

# What the keyboard's Super+H and the overview do: minimise window ID, and bring the game's window ID back.
minimise_window() {
    shell_eval "$SHELL_WINDOWS byId('$1').minimize(); 'minimised'" >/dev/null
}
restore_window() {
    shell_eval "$SHELL_WINDOWS Main.activateWindow(byId('$1')); 'activated'" >/dev/null
}

# Keys by their X key names, which are Clutter's too.
key() {
    local name
    for name in "$@"; do
        shell_eval "const C = imports.gi.Clutter, t = imports.gi.GLib.get_monotonic_time();
            global.brantekKeyboard.notify_keyval(t, C.KEY_$name, C.KeyState.PRESSED);
            global.brantekKeyboard.notify_keyval(t + 1, C.KEY_$name, C.KeyState.RELEASED); 'pressed'" >/dev/null
    done
}

# The left button at X Y: pressed and released, pressed, or released.
pointer_at() {
    local x=$1 y=$2 states=$3
    shell_eval "const C = imports.gi.Clutter, p = global.brantekPointer, t = imports.gi.GLib.get_monotonic_time();
        p.notify_absolute_motion(t, $x, $y);
        '$states'.split(' ').filter(s => s).forEach((s, i) => p.notify_button(t + 1 + i, C.BUTTON_PRIMARY,
            s === 'down' ? C.ButtonState.PRESSED : C.ButtonState.RELEASED)); 'done'" >/dev/null
}
pointer_click() { pointer_at "$1" "$2" 'down up'; }
pointer_down() { pointer_at "$1" "$2" down; }
pointer_up() { pointer_at "$1" "$2" up; }
pointer_double_click() { pointer_click "$1" "$2"; pointer_click "$3" "$4"; }

for tool in gdbus gsettings dbus-daemon dbus-update-activation-environment; do
    command -v "$tool" >/dev/null || cannot_run "$tool is not installed"
done
need_qt_wayland_plugin
