#!/usr/bin/env bash
# Proves the README's two commands on a fresh Debian 12 machine. Makes a minimal
# Debian 12 root with debootstrap (from the mirror this machine's apt uses),
# adds git and nothing else, clones the committed state of this repository into
# it with the test corpora beside it, then runs ./play.sh there until the main
# window maps on an X server of this machine, and ./test.sh.
#
# Needs root (debootstrap, chroot, mounts). FRESH_ROOT=DIR builds the root in
# DIR (default: a new folder under /var/tmp); KEEP_ROOT=1 keeps it afterwards.
# FUZZ_SECONDS passes through to ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

[ -d ../shared/corpora ] || { echo "the test corpora are missing: ../shared/corpora" >&2; exit 1; }
source scripts/root.sh
make_root

say "apt-get install git"
in_root apt-get update -q >/dev/null
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends git ca-certificates >/dev/null

say "clone $(git rev-parse --short HEAD) with the test corpora beside it"
mkdir -p "$root/work/shared"
git clone --quiet --no-hardlinks "$PWD" "$root/work/main"
cp -r ../shared/corpora "$root/work/shared/corpora"

start_display

say "./play.sh (builds, then the main window must map)"
in_root env DISPLAY="$display" bash -c 'cd /work/main && ./play.sh' >"$root/play.log" 2>&1 &
play_pid=$!
window=
while kill -0 "$play_pid" 2>/dev/null; do
    window=$(DISPLAY=$display xdotool search --onlyvisible --name '^Brantek 2000$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 1
done
if [ -z "$window" ]; then
    tail -n 30 "$root/play.log" >&2
    echo "FAIL: ./play.sh ended without showing the main window" >&2
    exit 1
fi
say "the main window \"Brantek 2000\" is mapped ($(DISPLAY=$display xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'))"
stop_root_processes
wait "$play_pid" 2>/dev/null || true

say "./test.sh"
if ! in_root env FUZZ_SECONDS="${FUZZ_SECONDS:-60}" bash -c 'cd /work/main && ./test.sh' 2>&1 \
        | tee "$root/test.log" | tail -n 40; then
    echo "FAIL: ./test.sh failed in the fresh root" >&2
    exit 1
fi
say "both commands passed in a fresh Debian 12 root"
