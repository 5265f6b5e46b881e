#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# Every file given (or found in the folders given) loads or is refused within
# the bounds of time and memory of limits.sh, each in a process of its own: the
# fuzzer runs it once and fails on a slow input (-timeout), on a process that
# grows past the memory bound (-rss_limit_mb) or on one allocation beyond it
# (-malloc_limit_mb).
# Usage: bounded_loads.sh FUZZER FILE_OR_FOLDER...
set -uo pipefail
# shellcheck source=fuzz/limits.sh
source "$(dirname "$0")/limits.sh"
fuzzer=$1
shift

files=()
for place in "$@"; do
    if [ -d "$place" ]; then
        while IFS= read -r -d '' file; do files+=("$file"); done < <(find "$place" -type f ! -name '*.md' -print0 | sort -z)
    elif [ -e "$place" ]; then
        files+=("$place")
    fi
done
[ ${#files[@]} -gt 0 ] || { echo "no files to load"; exit 1; }

failed=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for file in "${files[@]}"; do
    if ! "$fuzzer" -timeout="$input_seconds" -rss_limit_mb="$input_mb" -malloc_limit_mb="$input_mb" "$file" >"$log" 2>&1; then
        echo "FAIL: $file"
        grep -E 'ERROR|SUMMARY|timeout|out-of-memory|malloc' "$log" | head -n 5
        failed=$(( failed + 1 ))
    fi
done
echo "${#files[@]} files, each within ${input_seconds}s and ${input_mb} MB; $failed over the bound"
[ "$failed" -eq 0 ]
