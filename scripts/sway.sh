# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# A private Wayland compositor, for the Wayland end-to-end tests
# (tests/e2e/wayland/display.sh) and the clean-room install test: sway with
# one headless output, drawn in memory (pixman), without Xwayland or input
# devices of its own. Clients get their keys and mouse from the virtual
# keyboard and pointer protocols, which sway offers. The pointer is invisible,
# so that screenshots show only what the clients drew, as an X server's do.
#
# A desktop has its keyboard all along, and a client takes it from the seat
# once, when the seat first has one. Sway's headless seat has none, and one
# that came and went with each key (as each wtype brings its own) would make
# clients lose it, and with it their active window, each time. So an idle
# wtype keeps a virtual keyboard there for as long as sway runs.
#
# start_sway WIDTH HEIGHT LOG [FOLDER]: starts sway with an output of WIDTH x
# HEIGHT at scale 1, writing its output to LOG, with its sockets in a new
# folder under FOLDER (/tmp by default), and the idle wtype. Sway does not run
# as root, so under root it runs as SWAY_USER ("UID:GID", nobody's by
# default). Sets SWAY_PID, SWAY_KEYBOARD_PID (the idle wtype) and
# SWAY_RUNTIME_DIR, exports WAYLAND_DISPLAY (the socket's full path, so
# clients need no runtime folder of sway's) and SWAYSOCK (its control
# socket); returns 1 when sway would not start.
start_sway() {
    local width=$1 height=$2 sway_log=$3 parent=${4:-/tmp} owner _
    owner=$(id -u):$(id -g)
    [ "$(id -u)" -ne 0 ] || owner=${SWAY_USER:-$(id -u nobody):$(id -g nobody)}
    SWAY_RUNTIME_DIR=$(mktemp -d "$parent/brantek-sway.XXXXXX")
    invisible_cursors "$SWAY_RUNTIME_DIR/cursors"
    cat >"$SWAY_RUNTIME_DIR/config" <<EOF
xwayland disable
seat * xcursor_theme invisible
output HEADLESS-1 resolution ${width}x${height} position 0 0 scale 1
# Tiled windows fill the output edge to edge; a dialog floats with a title bar.
default_border none
default_floating_border normal
focus_follows_mouse no
EOF
    chown -R "$owner" "$SWAY_RUNTIME_DIR"
    chmod 700 "$SWAY_RUNTIME_DIR"
    local run=(env)
    [ "$(id -u)" -ne 0 ] || run=(setpriv --reuid="${owner%:*}" --regid="${owner#*:}" --clear-groups env)
    "${run[@]}" -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$SWAY_RUNTIME_DIR" XDG_RUNTIME_DIR="$SWAY_RUNTIME_DIR" \
        XCURSOR_PATH="$SWAY_RUNTIME_DIR/cursors" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway --config "$SWAY_RUNTIME_DIR/config" >"$sway_log" 2>&1 &
    SWAY_PID=$!
    for _ in $(seq 1 200); do
        kill -0 "$SWAY_PID" 2>/dev/null || break
        local ipc
        ipc=$(compgen -G "$SWAY_RUNTIME_DIR/sway-ipc.*.sock" | head -n 1) || true
        if [ -n "$ipc" ] && [ -S "$SWAY_RUNTIME_DIR/wayland-1" ] && swaymsg -s "$ipc" -t get_version >/dev/null 2>&1; then
            export WAYLAND_DISPLAY="$SWAY_RUNTIME_DIR/wayland-1" SWAYSOCK=$ipc
            export XCURSOR_PATH="$SWAY_RUNTIME_DIR/cursors" XCURSOR_THEME=invisible
            wtype -s 3600000 &
            SWAY_KEYBOARD_PID=$!
            return 0
        fi
        sleep 0.05
    done
    stop_sway
    return 1
}

# Writes the cursor theme "invisible" in FOLDER: each pointer shape the game or
# sway asks for is a clear image as big as its nominal size, in the X cursor
# file format (a header, one table entry, one image; numbers little-endian).
# A smaller image, scaled with the output, can come out 0 pixels wide, and
# today's wlroots aborts on a cursor that size.
invisible_cursors() {
    local folder=$1/invisible/cursors name
    mkdir -p "$folder"
    # One 32-bit number, its bytes written as octal escapes.
    le32() {
        local shift
        for shift in 0 8 16 24; do
            # shellcheck disable=SC2059
            printf "\\$(printf %03o $(( $1 >> shift & 255 )))"
        done
    }
    local image=0xfffd0002 size=24 number
    {
        printf Xcur
        # Header size, version, one table entry: an image of nominal size 24 at byte 28.
        for number in 16 0x10000 1 $image $size 28; do le32 "$number"; done
        # The image's header size, type, size, version, width and height 24, hot spot 0 0, delay 0; its clear pixels.
        for number in 36 $image $size 1 $size $size 0 0 0; do le32 "$number"; done
        head -c $(( size * size * 4 )) /dev/zero
    } >"$folder/default"
    for name in left_ptr arrow top_left_arrow pointer hand1 hand2 pointing_hand text xterm ibeam watch wait progress \
                left_ptr_watch not-allowed forbidden crossed_circle; do
        ln -s default "$folder/$name"
    done
}

# Ends the idle wtype and sway, and removes sway's folder.
stop_sway() {
    if [ -n "${SWAY_KEYBOARD_PID:-}" ]; then
        kill "$SWAY_KEYBOARD_PID" 2>/dev/null || true
        wait "$SWAY_KEYBOARD_PID" 2>/dev/null || true
        SWAY_KEYBOARD_PID=
    fi
    if [ -n "${SWAY_PID:-}" ]; then
        kill "$SWAY_PID" 2>/dev/null || true
        wait "$SWAY_PID" 2>/dev/null || true
        SWAY_PID=
    fi
    [ -z "${SWAY_RUNTIME_DIR:-}" ] || rm -rf "$SWAY_RUNTIME_DIR"
}
