#!/usr/bin/env bash
# At scales 2 and 1.5 on a real X server, the maximised main window (1919 screen pixels wide and an odd number high, which neither scale divides evenly) shows the panel's three bevels whole on its bottom and right edges: light, dark, light from the outside in, each as many pixels wide as the scale rounds one design pixel to.
SCREEN_WIDTH=1919 SCREEN_HEIGHT=1080
source "$(dirname "$0")/lib.sh"

start_display

# The colour of a pixel of the grabbed window.
pixel() { convert "$E2E_TMP/window.png" -format "%[pixel:p{$1,$2}]" info:; }

check_edges() {
    local scale=$1 edge k rings=() expected=() colours=(light dark light)
    # The game alone runs scaled; the screen is read in its own pixels.
    export QT_SCALE_FACTOR=$scale
    start_game
    unset QT_SCALE_FACTOR
    MAIN_ID=$(wait_for_window "Brantek 2000" 20)
    wait_until_maximised "$MAIN_ID"
    sleep 1
    window_geometry "$MAIN_ID"
    log "scale $scale: window ${WIN_W}x${WIN_H}"
    "$SCREEN_PROBE" grab "$E2E_TMP/window.png" "$WIN_X" "$WIN_Y" "$WIN_W" "$WIN_H" || fail "cannot grab the window"
    # Ring k covers the design pixel k, from round(k * scale) to round((k + 1) * scale).
    for k in 0 1 2; do
        local from to
        from=$(awk -v k="$k" -v s="$scale" 'BEGIN { printf "%d", int(k * s + 0.5) }')
        to=$(awk -v k="$k" -v s="$scale" 'BEGIN { printf "%d", int((k + 1) * s + 0.5) }')
        for (( ; from < to; from++ )); do
            expected+=("${colours[k]}")
        done
    done
    for edge in bottom right; do
        rings=()
        for k in "${!expected[@]}"; do
            if [ "$edge" = bottom ]; then
                rings+=("$(pixel $(( WIN_W - 40 )) $(( WIN_H - 1 - k )))")
            else
                rings+=("$(pixel $(( WIN_W - 1 - k )) $(( WIN_H - 40 )))")
            fi
        done
        log "  $edge edge, outside in: ${rings[*]} (expected ${expected[*]})"
        for k in "${!expected[@]}"; do
            local same_as_outer=false
            [ "${rings[k]}" = "${rings[0]}" ] && same_as_outer=true
            if { [ "${expected[k]}" = light ] && ! $same_as_outer; } || { [ "${expected[k]}" = dark ] && $same_as_outer; }; then
                fail "at scale $scale the panel's $edge edge is not light, dark, light: ${rings[*]}"
            fi
        done
    done
    key F12
    wait_for_exit 5
}

check_edges 2
check_edges 1.5
log "passed"
