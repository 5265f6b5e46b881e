#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# Fuzzes the picture readers, each from the repository's corpus
# (fuzz/corpus/<reader>/) and the test corpora.
#
#   fuzz/session.sh SECONDS [READER...]          what it finds is thrown away
#   fuzz/session.sh --keep SECONDS [READER...]   merged into fuzz/corpus/<reader>/
#
# ./test.sh runs the first form for a minute a reader. The second is a long
# session: libFuzzer's -merge=1 keeps the smallest set of files, old and new,
# that reaches all the code the corpus and the session reached, and the kept
# corpus is committed, with the licence of each kept file restated by
# `python3 fuzz/origins.py CORPORA_DIR` (a kept file can be made from another
# project's test picture). READER is bitmap, icon or metafile (default: all
# three).
#
# An input over the bounds of fuzz/limits.sh (time, memory, length) is a
# failure. The input that failed is kept; add it by name to
# tests/fixtures/<reader>/ once it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
source fuzz/limits.sh

keep=false
if [ "${1:-}" = --keep ]; then
    keep=true
    shift
fi
seconds=${1:?usage: fuzz/session.sh [--keep] SECONDS [READER...]}
shift
readers=("$@")
[ ${#readers[@]} -gt 0 ] || readers=(bitmap icon metafile)

# The folders of the test corpora each reader is seeded from.
declare -A seeds=([bitmap]="bmp" [icon]="ico" [metafile]="wmf emf")
limits=(-timeout="$input_seconds" -rss_limit_mb="$session_mb" -malloc_limit_mb="$input_mb")

for reader in "${readers[@]}"; do
    [ -n "${seeds[$reader]:-}" ] || { echo "no such reader: $reader (bitmap, icon or metafile)" >&2; exit 2; }
done
build_preset fuzz
corpora=$(cache_value build-fuzz BRANTEK_CORPORA_DIR)

for reader in "${readers[@]}"; do
    fuzzer=build-fuzz/fuzz/fuzz_$reader
    kept=fuzz/corpus/$reader
    mkdir -p "$kept"
    # Not the kept files: each is a worst case that takes up to a second and
    # hundreds of megabytes, and the tests load them anyway.
    inputs=("$kept")
    for seed in ${seeds[$reader]}; do
        [ -d "$corpora/$seed" ] && inputs+=("$corpora/$seed")
    done
    work=$(mktemp -d)
    mkdir "$work/found" "$work/failed"
    echo "Fuzzing the $reader reader for ${seconds}s"
    if ! "$fuzzer" -max_total_time="$seconds" "${limits[@]}" -max_len="$max_input_bytes" -dict="fuzz/$reader.dict" \
            -artifact_prefix="$work/failed/" -print_final_stats=1 \
            "$work/found" "${inputs[@]}" >"$work/log" 2>&1; then
        tail -n 60 "$work/log"
        kept_failure=$(mktemp -d "/tmp/fuzz-$reader-XXXX")
        cp "$work"/failed/* "$kept_failure/" 2>/dev/null || true
        rm -rf "$work"
        echo "The $reader fuzzer failed; the input that failed it is in $kept_failure/"
        exit 1
    fi
    # The run count and the closing figures, without the sanitizers' notes.
    grep -E '^(Done [0-9]+ runs|stat::)' "$work/log"
    if $keep; then
        # The test corpora are always seeds, so the merge starts from what
        # they reach and keeps only what reaches further. A corpus over the
        # limit is merged down again with inputs cut to half the length.
        max_len=$max_input_bytes
        while :; do
            rm -rf "$work/merged"
            mkdir "$work/merged"
            find "${inputs[@]:1}" -type f ! -name '*.md' -print0 |
                while IFS= read -r -d '' seed; do cp "$seed" "$work/merged/seed-$(sha1sum <"$seed" | cut -c1-40)"; done
            "$fuzzer" -merge=1 "${limits[@]}" -max_len="$max_len" "$work/merged" "$kept" "$work/found" \
                    >"$work/merge.log" 2>&1 ||
                { tail -n 30 "$work/merge.log"; echo "merging the $reader corpus failed"; exit 1; }
            rm -f "$work"/merged/seed-*
            size_kb=$(( $(find "$work/merged" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }') / 1024 ))
            [ "$size_kb" -gt "$kept_corpus_kb" ] || break
            [ "$max_len" -gt 1024 ] || { echo "The $reader corpus stays over ${kept_corpus_kb} kB; nothing was kept"; exit 1; }
            echo "The merged $reader corpus is ${size_kb} kB, over ${kept_corpus_kb} kB: merging again with inputs of at most $(( max_len / 2 )) bytes"
            max_len=$(( max_len / 2 ))
        done
        rm -rf "$kept"
        mkdir -p "$kept"
        cp "$work"/merged/* "$kept/" 2>/dev/null || true
        echo "Kept $(find "$kept" -type f | wc -l) files (${size_kb} kB) in $kept/"
    fi
    rm -rf "$work"
done
