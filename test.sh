#!/usr/bin/env bash
# Builds everything and runs every test: the game's unit, widget and
# end-to-end tests, the packaging checks, the Debian packages (built and
# checked by lintian, then installed, started and purged in a fresh root of
# this machine's Debian release), then the picture readers under
# AddressSanitizer and UBSan over the test corpora and the kept files, each
# within a bound of time and memory, and each fuzzer for a bounded time
# (FUZZ_SECONDS=0: none).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
# Configured again, so that tools installed since ./play.sh configured the
# build (groff for the man page check) are found and their tests registered.
cmake --preset default >/dev/null
build_game
ctest --preset default -j "$(nproc)"

packaging/build-deb.sh build/deb
if [ "$(id -u)" -eq 0 ]; then
    packaging/clean-room.sh build/deb build/packaging/briefing-fit
elif [ "${CI:-}" = true ]; then
    echo "FAIL: the clean-room install test needs root (debootstrap, chroot, mounts), and CI must run it"
    exit 1
else
    echo "Skipped the clean-room install test: it needs root (debootstrap, chroot, mounts); run ./test.sh as root"
fi

if [ ! -f build-fuzz/CMakeCache.txt ]; then
    cmake --preset fuzz
fi
cmake --build --preset fuzz -j "$(nproc)"
ctest --preset fuzz

# Each fuzzer runs for FUZZ_SECONDS (60 by default; FUZZ_SECONDS=600 for a
# long session; 0 for none), with its format's dictionary. An input slower
# than 3 s, a single allocation over 768 MB or a process over 1.5 GB is a
# failure: the largest pictures the readers accept take about 1.5 s and 350 MB
# here. What the fuzzers learn is kept between runs in FUZZ_CORPUS (outside
# the repository), so a later run starts where the last one ended.
fuzz_seconds=${FUZZ_SECONDS:-60}
fuzz_corpus=${FUZZ_CORPUS:-${XDG_CACHE_HOME:-$HOME/.cache}/brantek2000/fuzz}
declare -A seeds=([bitmap]="../shared/corpora/bmp" [icon]="../shared/corpora/ico"
                  [metafile]="../shared/corpora/wmf ../shared/corpora/emf")
[ "$fuzz_seconds" -gt 0 ] || { echo "All tests passed; the fuzzers did not run (FUZZ_SECONDS=0)."; exit 0; }
for format in bitmap icon metafile; do
    inputs=()
    for seed in ${seeds[$format]}; do
        [ -d "$seed" ] && inputs+=("$seed")
    done
    learnt="$fuzz_corpus/$format"
    mkdir -p "$learnt"
    work=$(mktemp -d)
    echo "Fuzzing the $format reader for ${fuzz_seconds}s (corpus in $learnt)"
    if ! "build-fuzz/fuzz/fuzz_$format" -max_total_time="$fuzz_seconds" -timeout=3 -rss_limit_mb=1536 \
            -malloc_limit_mb=768 -dict="fuzz/$format.dict" -artifact_prefix="$work/" -print_final_stats=1 \
            "$learnt" "${inputs[@]}" >"$work.log" 2>&1; then
        tail -n 60 "$work.log"
        echo "The $format fuzzer failed; the input that failed it is in $work/"
        exit 1
    fi
    # The run count and the closing figures, without the sanitizers' notes.
    grep -E '^(Done [0-9]+ runs|stat::)' "$work.log"
    rm -rf "$work" "$work.log"
done
echo "All tests passed."
