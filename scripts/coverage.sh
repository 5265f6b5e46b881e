#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# How much of the picture readers and the metafile player the tests and the
# corpora reach: builds them with clang's source-based coverage (build-coverage/),
# runs the picture tests, then every test corpus file, every kept file and
# every file of the fuzzers' corpus through the three readers and the player,
# and prints line and branch coverage for each file of src/picture/.
# Usage: scripts/coverage.sh [--html FOLDER]   (FOLDER: the annotated sources too)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

html=
if [ "${1:-}" = --html ]; then
    html=${2:?usage: scripts/coverage.sh [--html FOLDER]}
fi

# llvm-cov and llvm-profdata of the same LLVM as Debian's clang.
ensure_packages "${BUILD_PACKAGES[@]}" clang libclang-rt-dev llvm
build_preset coverage

profiles=build-coverage/profiles
rm -rf "$profiles"
mkdir -p "$profiles"
export LLVM_PROFILE_FILE="$PWD/$profiles/%p-%m.profraw"
# The picture tests, and through the bounded loads every test corpus file
# and every kept file, one process each.
ctest --test-dir build-coverage -j "$(nproc)" --output-on-failure
# The fuzzers' corpus, each file run once.
for reader in bitmap icon metafile; do
    if [ -d "fuzz/corpus/$reader" ]; then
        "build-coverage/fuzz/fuzz_$reader" -runs=0 "fuzz/corpus/$reader" >/dev/null 2>&1
    fi
done

llvm-profdata merge -sparse "$profiles"/*.profraw -o build-coverage/picture.profdata
objects=()
for binary in build-coverage/tests/test_* build-coverage/fuzz/fuzz_*; do
    [ -x "$binary" ] && [ -f "$binary" ] && objects+=(-object "$binary")
done
llvm-cov report "${objects[@]:1}" -instr-profile build-coverage/picture.profdata src/picture
if [ -n "$html" ]; then
    llvm-cov show "${objects[@]:1}" -instr-profile build-coverage/picture.profdata -format=html \
        -output-dir "$html" src/picture
    echo "Annotated sources: $html/index.html"
fi
