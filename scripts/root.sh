# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by the scripts that prove something in a fresh minimal Debian root
# (fresh-root.sh, packaging/clean-room.sh): the release it is made of, the root
# made with debootstrap from the mirror this machine's apt uses, its mounts,
# running commands in it, an X server of this machine that the root sees, and
# cleaning all of it up. Source it after scripts/common.sh; it sets a trap on
# EXIT.
#
# FRESH_ROOT=DIR builds the root in DIR (default: a new folder under /var/tmp);
# KEEP_ROOT=1 keeps it afterwards. The packages every root downloads are kept
# in /var/cache/brantek2000-roots/RELEASE, which roots made inside a root share.

[ "$(id -u)" -eq 0 ] || { echo "$(basename "$0") needs root: debootstrap, chroot and mounts" >&2; exit 1; }
ensure_packages debootstrap xvfb xauth x11-utils xdotool

# shellcheck source=scripts/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

root_started=$(date +%s)
say() { printf '[%s %4ds] %s\n' "$(basename "$0" .sh)" "$(( $(date +%s) - root_started ))" "$*"; }

# The first Debian mirror apt is set up with, in either source format (a
# machine may have only one of the two, as a debootstrap root does).
mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | grep -v security | head -n 1 || true)
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" && $0 !~ /security/ { print $2; exit }' /etc/apt/sources.list 2>/dev/null || true)
mirror=${mirror:-http://deb.debian.org/debian}

# The packages the roots download, one folder per release.
package_cache=/var/cache/brantek2000-roots
root=${FRESH_ROOT:-$(mktemp -d /var/tmp/brantek-fresh-root.XXXXXX)}
display=
xvfb_pid=
extra_pids=()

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

cleanup_root() {
    local pid mount_point
    for pid in "${extra_pids[@]}" "$xvfb_pid"; do
        [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    done
    stop_root_processes
    for mount_point in var/cache/apt/archives "${package_cache#/}" tmp/.X11-unix dev/shm dev/pts dev sys proc; do
        mountpoint -q "$root/$mount_point" && umount -l "$root/$mount_point"
    done
    if [ "${KEEP_ROOT:-0}" = 1 ]; then
        say "the root stays in $root"
    else
        rm -rf --one-file-system "$root"
    fi
}
trap cleanup_root EXIT

# choose_release [NAME]: sets release to the Debian release a root is made of:
# bookworm (12), trixie (13) or forky (testing, also called so); without NAME,
# this machine's own. Stops with one line on a name it does not know.
choose_release() {
    local name=${1:-$(machine_release)}
    case $name in
        bookworm|trixie|forky) release=$name ;;
        testing) release=forky ;;
        *) echo "$(basename "$0"): unknown Debian release '${name}': bookworm, trixie or forky (testing)" >&2
           exit 2 ;;
    esac
}

# A minimal root of the chosen release with proc, sys, dev and dev/shm mounted, this
# machine's name resolution and the shared package cache.
make_root() {
    local script=$release
    # Debootstrap has no script of testing's name before it is released; sid's serves.
    [ "$release" != forky ] || script=sid
    mkdir -p "$package_cache/$release"
    say "debootstrap (minbase, $release) from $mirror into $root"
    if ! debootstrap --variant=minbase --cache-dir="$package_cache/$release" "$release" "$root" "$mirror" \
            "/usr/share/debootstrap/scripts/$script" >"$root.debootstrap.log" 2>&1; then
        echo "$(basename "$0"): no $release root from $mirror: $(grep -m 1 '^E: ' "$root.debootstrap.log" \
            || tail -n 1 "$root.debootstrap.log")" >&2
        rm -f "$root.debootstrap.log"
        exit 1
    fi
    rm -f "$root.debootstrap.log"
    # mktemp made the folder for root alone; a root's top is open to every user.
    chmod 755 "$root"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    if [ "$release" = forky ]; then
        # A mirror's testing may serve a release file past its expiry date,
        # which apt refuses by default.
        echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/90testing-expiry"
    fi
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mount --bind /dev "$root/dev"
    mount --bind /dev/pts "$root/dev/pts"
    # Shared memory, as a machine has it: a Wayland compositor's buffers live there.
    mount --bind /dev/shm "$root/dev/shm"
    mkdir -p "$root$package_cache"
    mount --bind "$package_cache" "$root$package_cache"
    mount --bind "$package_cache/$release" "$root/var/cache/apt/archives"
}

# Runs a command in the root as root, with a clean environment.
in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        LANG=C.UTF-8 TERM=dumb "$@"
}

# Starts an X server on this machine on a free display (sets display) and lets
# the root see its socket.
start_display() {
    start_xvfb 1024 768 /dev/null || { echo "no X server would start" >&2; exit 1; }
    display=$DISPLAY xvfb_pid=$XVFB_PID
    unset DISPLAY
    mkdir -p "$root/tmp/.X11-unix"
    mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
}
