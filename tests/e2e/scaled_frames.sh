#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# At scales 2 and 1.5, the maximised main window shows the panel's three bevels whole and sharp on its bottom and right edges: light, dark, light from the outside in, each as many pixels wide as the scale rounds one design pixel to. A Wayland compositor that cannot offer the game a fractional scale makes it draw at the next whole scale and resizes that picture itself; there the bevels must still be sharp, each at most that whole scale wide. On X11 the game alone is scaled, on a screen 1919 pixels wide, which neither scale divides evenly; under Wayland the compositor scales its output, 1920 pixels wide, so that at 1.5 too the window is a whole number of logical pixels wide.
SCREEN_WIDTH=1919 SCREEN_HEIGHT=1080
[ "${E2E_DISPLAY:-x11}" = x11 ] || SCREEN_WIDTH=1920
source "$(dirname "$0")/lib.sh"

start_display

# The colour of a pixel of the grabbed window.
pixel() { convert "$E2E_TMP/window.png" -format "%[pixel:p{$1,$2}]" info:; }

check_edges() {
    local scale=$1 whole edge k width height exact=true
    whole=$(awk -v s="$scale" 'BEGIN { printf "%d", (s == int(s)) ? s : int(s) + 1 }')
    start_game_scaled "$scale"
    MAIN_ID=$(wait_for_window "$BRANTEK_TITLE" 20)
    wait_until_maximised "$MAIN_ID"
    sleep 1
    # Read in the screen's own pixels.
    grab_window "$MAIN_ID" "$E2E_TMP/window.png" || fail "cannot grab the window"
    read -r width height <<<"$(identify -format '%w %h' "$E2E_TMP/window.png")"
    log "scale $scale: window ${width}x${height} pixels"
    if ! drawn_at_scale "$scale"; then
        exact=false
        log "  the compositor offers no scale of $scale to the game: it draws at $whole, and the compositor resizes that"
    fi
    # Ring k covers the design pixel k, from round(k * scale) to round((k + 1) * scale).
    local widths=()
    for k in 0 1 2; do
        widths+=("$(awk -v k="$k" -v s="$scale" 'BEGIN { printf "%d", int((k + 1) * s + 0.5) - int(k * s + 0.5) }')")
    done
    for edge in bottom right; do
        # The pixels from the edge inwards, and the runs of one colour they make.
        local pixels=() runs=() run_colours=()
        for (( k = 0; k < 3 * whole + 1; k++ )); do
            if [ "$edge" = bottom ]; then
                pixels+=("$(pixel $(( width - 40 )) $(( height - 1 - k )))")
            else
                pixels+=("$(pixel $(( width - 1 - k )) $(( height - 40 )))")
            fi
            if [ "$k" -gt 0 ] && [ "${pixels[k]}" = "${pixels[k - 1]}" ]; then
                runs[-1]=$(( runs[-1] + 1 ))
            else
                runs+=(1)
                run_colours+=("${pixels[k]}")
            fi
        done
        log "  $edge edge, outside in: ${pixels[*]}"
        local bevels_wrong=
        if [ "${#runs[@]}" -lt 4 ] || [ "${run_colours[0]}" != "${run_colours[2]}" ]; then
            bevels_wrong="not light, dark, light"
        elif $exact && [ "${runs[*]:0:3}" != "${widths[*]}" ]; then
            bevels_wrong="${runs[*]:0:3} pixels wide, not ${widths[*]}"
        elif ! $exact && [ "$(printf '%s\n' "${runs[@]:0:3}" | sort -n | tail -n 1)" -gt "$whole" ]; then
            bevels_wrong="${runs[*]:0:3} pixels wide, one of them wider than $whole"
        fi
        [ -z "$bevels_wrong" ] || fail "at scale $scale the panel's $edge edge is $bevels_wrong: ${pixels[*]}"
    done
    quit_by_f12 "F12 at scale $scale"
}

check_edges 2
check_edges 1.5
log "passed"
