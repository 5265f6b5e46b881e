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

[ "$(id -u)" -eq 0 ] || { echo "fresh-root.sh needs root: debootstrap, chroot and mounts" >&2; exit 1; }
[ -d ../shared/corpora ] || { echo "the test corpora are missing: ../shared/corpora" >&2; exit 1; }
ensure_packages debootstrap xvfb xauth x11-utils xdotool

started=$(date +%s)
say() { printf '[fresh-root %4ds] %s\n' "$(( $(date +%s) - started ))" "$*"; }

# The first Debian mirror apt is set up with, in either source format.
mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | grep -v security | head -n 1)
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" && $0 !~ /security/ { print $2; exit }' /etc/apt/sources.list 2>/dev/null)
mirror=${mirror:-http://deb.debian.org/debian}

root=${FRESH_ROOT:-$(mktemp -d /var/tmp/brantek-fresh-root.XXXXXX)}
xvfb_pid=
# Ends every process running inside the root.
stop_root_processes() {
    local link
    for link in /proc/[0-9]*/root; do
        if [ "$(readlink "$link" 2>/dev/null)" = "$root" ]; then
            kill -9 "$(basename "$(dirname "$link")")" 2>/dev/null || true
        fi
    done
    sleep 0.5
}
cleanup() {
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    stop_root_processes
    local mount_point
    for mount_point in tmp/.X11-unix dev/pts dev sys proc; do
        mountpoint -q "$root/$mount_point" && umount -l "$root/$mount_point"
    done
    if [ "${KEEP_ROOT:-0}" = 1 ]; then
        say "the root stays in $root"
    else
        rm -rf --one-file-system "$root"
    fi
}
trap cleanup EXIT

say "debootstrap (minbase, bookworm) from $mirror into $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 \
    || { tail -n 20 "$root.debootstrap.log" >&2; exit 1; }
rm -f "$root.debootstrap.log"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
in_root() { chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM=dumb "$@"; }

say "apt-get install git"
in_root apt-get update -q >/dev/null
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends git ca-certificates >/dev/null

say "clone $(git rev-parse --short HEAD) with the test corpora beside it"
mkdir -p "$root/work/shared"
git clone --quiet --no-hardlinks "$PWD" "$root/work/main"
cp -r ../shared/corpora "$root/work/shared/corpora"

# The X server runs on this machine; the root sees its socket.
display=
for number in $(seq 150 199); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] || { display=:$number; break; }
done
[ -n "$display" ] || { echo "no free X display" >&2; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"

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
