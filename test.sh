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
for fuzzer in build-fuzz/fuzz/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    format=${name#fuzz_}
    case "$format" in
        bitmap) seeds=(../shared/corpora/bmp) ;;
        icon) seeds=(../shared/corpora/ico) ;;
        metafile) seeds=(../shared/corpora/wmf ../shared/corpora/emf) ;;
        *) seeds=() ;;
    esac
    # New inputs go to a scratch folder; the corpora beside the repository stay as they are.
    work=$(mktemp -d)
    inputs=()
    for seed in "${seeds[@]}"; do
        [ -d "$seed" ] && inputs+=("$seed")
    done
    echo "Fuzzing $format for ${fuzz_seconds}s"
    "$fuzzer" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
        "$work" "${inputs[@]}" 2>&1 | tail -n 12
    rm -rf "$work"
done
echo "All tests passed."
