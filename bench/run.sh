#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs every benchmark of the game and prints each figure beside its target.
#
#   bench/run.sh
#
# Builds the benchmark programs and the game with the default CMake preset
# (in build/, configuring it first if needed), then measures under a private
# Xvfb of 1920 x 1080 (started as the end-to-end tests start theirs):
# start-up and memory beside a bare Qt window, the picture readers beside
# Qt's decoder (the largest bitmaps and tiny run-length ones too, written in a
# temporary folder), a real 60-second battle beside a bare 1 ms Qt timer, and
# ten more battles in the game's windows for the clock and the verdict, and
# each dialog's first showing in fresh processes. Takes about fifteen minutes
# (five with BRANTEK_BENCH_BATTLES=1). BRANTEK_BENCH_DISPLAY=wayland measures
# what runs inside the game's windows under a private sway instead of Xvfb,
# BRANTEK_BENCH_DISPLAY=gnome or kde under GNOME's or KDE's compositor, started
# headless as the desktop tests start it. It installs nothing
# and never fails because of a figure: a target that is missed is printed as
# "missed".
set -uo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$repo/build
startup_runs=15
# Battles fought in the game's windows for the clock and the verdict:
# BRANTEK_BENCH_BATTLES=1 for a quick run.
battles=${BRANTEK_BENCH_BATTLES:-10}

work=$(mktemp -d /tmp/brantek-bench.XXXXXX)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null
    done
    if declare -F stop_sway >/dev/null; then
        stop_sway
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Ends a program started here and takes it off the list to end at exit.
stop() {
    local pid=$1 keep=() other
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    for other in "${pids[@]}"; do
        [ "$other" = "$pid" ] || keep+=("$other")
    done
    pids=("${keep[@]}")
}

# ---- build -----------------------------------------------------------------
cd "$repo"
# shellcheck source=scripts/common.sh
source scripts/common.sh
if ! build_preset default benchmarks >"$work/build.log" 2>&1; then
    tail -n 40 "$work/build.log"
    echo "bench: configuring or building $build failed" >&2
    exit 1
fi
# The battle's keys; a build without the X test libraries has no such target, and skips the battle.
build_preset default x11_keys >>"$work/build.log" 2>&1 || true
# The main window's layout numbers, which the desktop tests' helpers read
# (tests/e2e/lib.sh): for the displays of GNOME and KDE.
build_preset default e2e_layout >>"$work/build.log" 2>&1 || true
build_type=$(cache_value "$build" CMAKE_BUILD_TYPE)
# The game's title, which its main window carries: BRANTEK_TITLE.
# shellcheck source=/dev/null
source "$build/game_info.sh"
corpus=$(cache_value "$build" BRANTEK_CORPORA_DIR)/bmp/good
game=$build/brantek2000
bin=$build/bench
x11=$bin/bench_x11
# The end-to-end tests' keyboard (XTest): keys reach the focused window as they are.
keys=$build/tests/e2e/x11_keys

echo "$BRANTEK_TITLE benchmarks: build $build (${build_type:-no build type}), $(nproc) cores," \
     "load average $(cut -d' ' -f1-3 /proc/loadavg) at start"

# The game reads its pictures by bare name from its working directory.
cp -r "$build/data" "$work/data"

# ---- helpers ---------------------------------------------------------------
median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# CPU time (user + system) of a process in nanoseconds: the scheduler's own
# per-thread account, or the clock ticks of /proc/PID/stat where it has none.
cpu_ns() {
    local pid=$1 total=0 file value
    for file in /proc/"$pid"/task/*/schedstat; do
        [ -r "$file" ] || continue
        read -r value _ <"$file" && total=$((total + value))
    done
    if [ "$total" -eq 0 ] && [ -r /proc/"$pid"/stat ]; then
        total=$(awk -v hz="$(getconf CLK_TCK)" '{ sub(/.*\) /, ""); printf "%d", ($12 + $13) * 1e9 / hz }' /proc/"$pid"/stat)
    fi
    echo "$total"
}

now_ns() {
    date +%s%N
}

# "met" or "missed": the figure against its bound.
verdict() {
    awk -v v="$1" -v op="$2" -v t="$3" 'BEGIN { ok = (op == "<=") ? v <= t : v < t; print (ok ? "met" : "missed") }'
}

# Starts the Wayland session of the desktop DESKTOP (gnome or kde) as the
# desktop tests start it: tests/e2e/lib.sh with tests/e2e/wayland/DESKTOP.sh,
# on a screen of 1920 x 1080, in a shell of its own that keeps the session
# until it is ended (or its input closes, when this run ends) and then takes
# it down as a test does. Once the session is up, this run takes over the
# environment that the game has there (its runtime folder, buses, Wayland
# display and desktop's name); returns 1, with the session's output in
# $work/desktop.log, when it would not start.
start_desktop() {
    # Its input stays open here, unread, for as long as this run goes on.
    # shellcheck disable=SC2034
    coproc DESKTOP {
        E2E_ENVIRONMENT=$build/tests/e2e/environment.sh E2E_DISPLAY=wayland E2E_DESKTOP=$1 \
            SCREEN_WIDTH=1920 SCREEN_HEIGHT=1080 exec bash -c \
            'source "$1" && start_display && env -0 >"$2.part" && mv "$2.part" "$2" && read -r _' \
            bench "$repo/tests/e2e/lib.sh" "$work/desktop.env" >"$work/desktop.log" 2>&1
    }
    # By $!: bash drops DESKTOP_PID once the shell has ended.
    local session=$! name entry
    pids+=("$session")
    while [ ! -e "$work/desktop.env" ]; do
        kill -0 "$session" 2>/dev/null || return 1
        sleep 0.1
    done
    for name in $(compgen -e); do
        case $name in PWD | OLDPWD | SHLVL | _) ;; *) unset "$name" ;; esac
    done
    while IFS= read -r -d '' entry; do
        case ${entry%%=*} in PWD | OLDPWD | SHLVL | _) ;; *) export "${entry?}" ;; esac
    done <"$work/desktop.env"
}

# ---- display ---------------------------------------------------------------
# X11 (a private Xvfb) by default; BRANTEK_BENCH_DISPLAY=wayland runs the
# figures taken inside the game's windows under a private sway instead, and
# gnome or kde under the compositor of that desktop. The start-up and the
# real battle are timed through the X server and run under X11 only.
display=${BRANTEK_BENCH_DISPLAY:-x11}
have_x=0
on_display=0
if [ "$display" = gnome ] || [ "$display" = kde ]; then
    if start_desktop "$display"; then
        # The game's windows as a Wayland client, as under sway. In GNOME's
        # session the game itself goes through Xwayland with a Qt before 6.8
        # (src/platform/window_system.cpp); these figures are Wayland's.
        export QT_QPA_PLATFORM=wayland
        on_display=1
        # What the session said of itself: the compositor's version and display.
        display="$display ($(sed -n 's/^\[[^]]*\] //p' "$work/desktop.log" | tail -n 1)), QT_QPA_PLATFORM=wayland"
    else
        tail -n 20 "$work/desktop.log"
        echo "bench: the $display session did not start; the measurements on a display are skipped"
    fi
elif [ "$display" = wayland ]; then
    # shellcheck source=scripts/sway.sh
    source "$repo/scripts/sway.sh"
    # Its sockets in a folder of its own under /tmp: under root sway runs as
    # nobody, who may not enter the run's folder.
    if command -v sway >/dev/null && start_sway 1920 1080 "$work/sway.log"; then
        export QT_QPA_PLATFORM=wayland
        unset DISPLAY
        on_display=1
    else
        echo "bench: sway did not start; the measurements on a display are skipped"
    fi
else
    have_x=1
    for tool in Xvfb xdpyinfo xdotool; do
        if ! command -v "$tool" >/dev/null; then
            echo "bench: $tool is not installed; the measurements on a display are skipped"
            have_x=0
        fi
    done
    # shellcheck source=scripts/xvfb.sh
    source "$repo/scripts/xvfb.sh"
    if [ "$have_x" -eq 1 ]; then
        if start_xvfb 1920 1080 "$work/xvfb.log"; then
            pids+=("$XVFB_PID")
            unset QT_QPA_PLATFORM WAYLAND_DISPLAY
            on_display=1
        else
            echo "bench: Xvfb did not start; the measurements on a display are skipped"
            have_x=0
        fi
    fi
fi
echo "display: $display"
# Without a display the figures taken inside the game's windows are taken off the screen.
[ "$on_display" -eq 1 ] || export QT_QPA_PLATFORM=offscreen

# ---- 1. start-up and memory ------------------------------------------------
game_startup_ms=""
if [ "$have_x" -eq 1 ] && [ -x "$x11" ]; then
    : >"$work/startup.game"
    : >"$work/startup.bare"
    # The bare window takes the size the game's main window has on this
    # display, where no window manager maximises either.
    (cd "$work/data" && exec "$game") 2>>"$work/game.log" &
    sized_pid=$!
    pids+=("$sized_pid")
    bare_size=""
    if "$x11" wait "$BRANTEK_TITLE" 20000; then
        main=$(xdotool search --onlyvisible --name "^$BRANTEK_TITLE\$" | head -n 1)
        bare_size=$(xdotool getwindowgeometry --shell "$main" | sed -n 's/^WIDTH=//p; s/^HEIGHT=//p' | paste -sd x)
    fi
    stop "$sized_pid"
    # One unrecorded run of each first: font caches and the like.
    for run in $(seq 0 "$startup_runs"); do
        g=$("$x11" startup "$BRANTEK_TITLE" "$work/data" 1000 20000 -- "$game" 2>>"$work/game.log")
        b=$("$x11" startup "Bare Qt window" "$work/data" 1000 20000 -- "$bin/bench_bare_window" "$bare_size" 2>>"$work/bare.log")
        if [ "$run" -gt 0 ]; then
            echo "$g" >>"$work/startup.game"
            echo "$b" >>"$work/startup.bare"
        fi
    done
    field() { sed -n "s/.*$1=\([^ ]*\).*/\1/p" "$2" | grep -v -e nan -e '^-1$' | median; }
    game_startup_ms=$(field map_ms "$work/startup.game")
    bare_startup_ms=$(field map_ms "$work/startup.bare")
    game_cpu_ms=$(field cpu_ms "$work/startup.game")
    bare_cpu_ms=$(field cpu_ms "$work/startup.bare")
    game_rss=$(field rss_kb "$work/startup.game")
    bare_rss=$(field rss_kb "$work/startup.bare")
    if [ "$game_startup_ms" = nan ] || [ "$bare_startup_ms" = nan ]; then
        echo "start-up: not measured, a window did not appear (see the programs' output)"
        game_startup_ms=""
    else
        ratio=$(awk -v a="$game_startup_ms" -v b="$bare_startup_ms" 'BEGIN { printf "%.2f", a / b }')
        printf "start-up to window mapped (median of %d, both windows %s): game %.0f ms, bare Qt %.0f ms, ratio %.2fx (target <= 1.05x: %s)\n" \
            "$startup_runs" "${bare_size:-of their own size}" "$game_startup_ms" "$bare_startup_ms" "$ratio" "$(verdict "$ratio" "<=" 1.05)"
        printf "  CPU time used until then (median, less disturbed by other programs): game %.0f ms, bare Qt %.0f ms, ratio %.2fx\n" \
            "$game_cpu_ms" "$bare_cpu_ms" "$(awk -v a="$game_cpu_ms" -v b="$bare_cpu_ms" 'BEGIN { printf "%.2f", a / b }')"
        ratio=$(awk -v a="$game_rss" -v b="$bare_rss" 'BEGIN { printf "%.2f", a / b }')
        printf "resident memory 1 s after start (median): game %.1f MiB, bare Qt %.1f MiB, ratio %.2fx (target <= 1.15x: %s)\n" \
            "$(awk -v k="$game_rss" 'BEGIN { print k / 1024 }')" "$(awk -v k="$bare_rss" 'BEGIN { print k / 1024 }')" \
            "$ratio" "$(verdict "$ratio" "<=" 1.15)"
    fi
else
    echo "start-up: skipped (needs Xvfb and bench_x11, which needs the X11 headers)"
fi

# ---- 2. pictures -------------------------------------------------------------
# On the display when there is one, so icons become pixmaps as in the game.
picture_args=(--data "$work/data" --corpus "$corpus" --large "$work")
[ -n "$game_startup_ms" ] && picture_args+=(--startup-ms "$game_startup_ms")
"$bin/bench_pictures" "${picture_args[@]}" 2>>"$work/pictures.log"

# ---- 3. battle ---------------------------------------------------------------
# The real game fights and loses mission 1 untouched, driven by keys like a
# player: F2 ("Nova"), Enter (the briefing's "Start"), Enter ("Napad"). The
# bare timer runs beside it, and both are measured over the same interval.
real_battle() {
    "$bin/bench_bare_timer" 150 >/dev/null 2>>"$work/bare_timer.log" &
    local bare_pid=$!
    pids+=("$bare_pid")
    (cd "$work/data" && exec "$game") 2>>"$work/game.log" &
    local game_pid=$!
    pids+=("$game_pid")
    local main brief t0 g0 b0 t1 g1 b1 failure=""

    if ! "$x11" wait "$BRANTEK_TITLE" 20000; then
        failure="the main window did not appear"
    else
        main=$(xdotool search --onlyvisible --name "^$BRANTEK_TITLE\$" | head -n 1)
        timeout 5 xdotool windowfocus --sync "$main" && timeout 5 "$keys" F2
        if ! "$x11" wait "Misija 1" 10000; then
            failure="the briefing \"Misija 1\" did not appear after F2"
        fi
    fi
    if [ -z "$failure" ]; then
        brief=$(xdotool search --onlyvisible --name '^Misija 1$' | head -n 1)
        timeout 5 xdotool windowfocus --sync "$brief" && timeout 5 "$keys" Return
        for _ in $(seq 100); do
            [ -z "$(xdotool search --onlyvisible --name '^Misija 1$')" ] && break
            sleep 0.05
        done
        timeout 5 xdotool windowfocus --sync "$main" && timeout 5 "$keys" Return
        t0=$(now_ns); g0=$(cpu_ns "$game_pid"); b0=$(cpu_ns "$bare_pid")
        if "$x11" wait "Poraz" 75000; then
            t1=$(now_ns); g1=$(cpu_ns "$game_pid"); b1=$(cpu_ns "$bare_pid")
        else
            failure="no verdict (\"Poraz\") within 75 s of \"Napad\""
        fi
    fi
    stop "$game_pid"
    stop "$bare_pid"
    if [ -n "$failure" ]; then
        echo "battle CPU: not measured, $failure"
        return
    fi
    awk -v g=$((g1 - g0)) -v b=$((b1 - b0)) -v w=$((t1 - t0)) 'BEGIN {
        r = g / b
        printf "battle CPU over %.1f s from \"Napad\" to \"Poraz\": game %.0f ms, bare 1 ms Qt timer %.0f ms, ratio %.3fx (target <= 0.3x: %s)\n",
            w / 1e9, g / 1e6, b / 1e6, r, (r <= 0.3 ? "met" : "missed") }'
}
if [ "$have_x" -eq 1 ] && [ -x "$x11" ] && [ -x "$keys" ]; then
    real_battle
else
    echo "battle CPU: skipped (needs Xvfb, xdotool, bench_x11 and x11_keys)"
fi

# Clock drift, verdict delay and the spawner tick, inside the game's windows.
(cd "$work/data" && exec "$bin/bench_battle" --battles "$battles") 2>>"$work/battle.log"

# Each dialog's first showing in a fresh process beside its later showings
# (a second campaign in the same process): campaigns won through all 24
# missions, and campaigns lost at their first battle.
first_showings() {
    local outcome=$1 runs=$2 run
    for run in $(seq "$runs"); do
        (cd "$work/data" && exec "$bin/bench_battle" --first-showings "$outcome") 2>>"$work/battle.log"
    done
}
won_runs=${BRANTEK_BENCH_CAMPAIGNS:-3}
lost_runs=5
{ first_showings victory "$won_runs"; first_showings defeat "$lost_runs"; } >"$work/showings"
if grep -q ' none$' "$work/showings"; then
    echo "first showings: not measured, a dialog did not show (see $work/battle.log)"
else
    # Lines "first-showing|later-showing TITLE MS". The briefings of missions
    # 2 to 24 are one row, with the slowest mission's apart.
    awk -v won="$won_runs" -v lost="$lost_runs" '
        function sortv(a, n,   i, j, t) { for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j > 0 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t } }
        function med(key,   n, i, v) { n = count[key]; for (i = 1; i <= n; i++) v[i] = value[key, i]; sortv(v, n); return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }
        function worst(key,   n, i, w) { n = count[key]; w = 0; for (i = 1; i <= n; i++) if (value[key, i] > w) w = value[key, i]; return w }
        {
            ms = $NF; title = $0; sub(/^[^ ]* /, "", title); sub(/ [^ ]*$/, "", title)
            value[$1, title, ++count[$1, title]] = ms
            if (tolower(title) ~ /^misija / && title != "Misija 1") {
                briefing[title] = 1
                value[$1, "briefings", ++count[$1, "briefings"]] = ms
            }
        }
        function row(label, key, first, firstWorst, runs, bound) {
            printf "  %s: first %.2f ms (%s, worst %.2f), later %.2f ms (target: %s: %s)\n", label, first, runs,
                firstWorst, med("later-showing" SUBSEP key),
                bound == "" ? "first within 1 ms of the later ones" : "first <= " bound " ms",
                (bound == "" ? first <= med("later-showing" SUBSEP key) + 1 : first <= bound) ? "met" : "missed"
        }
        function plain(title, after, bound,   key) {
            key = "first-showing" SUBSEP title
            row("\"" title "\" " after, title, med(key), worst(key), "median of " count[key], bound)
        }
        END {
            printf "first showings, in fresh processes (%d campaigns won, %d lost at the first battle), each beside its later showings:\n", won, lost
            plain("Misija 1", "from \"Nova\"", "")
            slowest = ""
            for (title in briefing)
                if (slowest == "" || med("first-showing" SUBSEP title) > med("first-showing" SUBSEP slowest)) slowest = title
            row("briefings of missions 2 to 24 from the 60th clock tick", "briefings", med("first-showing" SUBSEP "briefings"),
                worst("first-showing" SUBSEP "briefings"), "median of " count["first-showing" SUBSEP "briefings"], 2)
            printf "    slowest mission: \"%s\", first %.2f ms, later %.2f ms (medians)\n", slowest,
                med("first-showing" SUBSEP slowest), med("later-showing" SUBSEP slowest)
            plain("Pobeda", "from the 60th clock tick", 2)
            plain("Poraz", "from the 60th clock tick", 2)
        }' "$work/showings"
fi
exit 0
