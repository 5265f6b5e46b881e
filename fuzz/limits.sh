# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# The bounds the picture readers are held to under the fuzzers, sourced by the
# fuzzing sessions (session.sh) and the bounded loads (bounded_loads.sh, run
# by the fuzz build's tests). The largest pictures the readers accept take
# about 1.5 s and 350 MB in that build.

# The variables are read by the scripts that source this file.
# shellcheck shell=bash disable=SC2034

# One input is read within input_seconds. A bounded load, one process an
# input, fails past input_mb; a session fails on one allocation over input_mb
# or when its process, which grows with what it has learnt, passes session_mb.
input_seconds=3
input_mb=768
session_mb=1536
# A session's new inputs stay within max_input_bytes (the seeds are cut there
# too): room for every kind of picture header, palette and a few rows.
max_input_bytes=16384
# The kept corpus stays small enough to live in the repository: 2 MB a reader.
kept_corpus_kb=2048
