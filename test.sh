#!/usr/bin/env bash
# Builds everything and runs every test: the game's unit, widget and
# end-to-end tests, the packaging checks, then the picture readers under
# AddressSanitizer and UBSan over the test corpora, and each fuzzer for a
# bounded time (FUZZ_SECONDS, 60 by default).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_game
ctest --preset default -j "$(nproc)"

if [ ! -f build-fuzz/CMakeCache.txt ]; then
    cmake --preset fuzz
fi
cmake --build --preset fuzz -j "$(nproc)"
ctest --preset fuzz

fuzz_seconds=${FUZZ_SECONDS:-60}
declare -A seeds=([bitmap]="../shared/corpora/bmp" [icon]="../shared/corpora/ico"
                  [metafile]="../shared/corpora/wmf ../shared/corpora/emf")
for format in bitmap icon metafile; do
    inputs=()
    for seed in ${seeds[$format]}; do
        [ -d "$seed" ] && inputs+=("$seed")
    done
    # New inputs go to a scratch folder; the corpora beside the repository stay as they are.
    work=$(mktemp -d)
    echo "Fuzzing the $format reader for ${fuzz_seconds}s"
    if ! "build-fuzz/fuzz/fuzz_$format" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -timeout=10 \
            -artifact_prefix="$work/" -print_final_stats=1 "$work" "${inputs[@]}" >"$work.log" 2>&1; then
        tail -n 60 "$work.log"
        echo "The $format fuzzer failed; the input that failed it is in $work/"
        exit 1
    fi
    # The run count and the closing figures, without the sanitizers' notes.
    grep -E '^(Done [0-9]+ runs|stat::)' "$work.log"
    rm -rf "$work" "$work.log"
done
echo "All tests passed."
