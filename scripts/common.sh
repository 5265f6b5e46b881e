# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by the scripts: installs missing Debian packages and builds with the
# CMake presets.

# Every name below exists in Debian 12, 13 and testing alike (unversioned
# where Debian offers one, as libclang-rt-dev): no list depends on the release.
#
# Debian packages the game needs to build and run, natively under X11 and
# Wayland. The build configures the tests too, and the accessibility test
# links Qt's private headers, so those come here rather than with the test
# tools: without them CMake cannot even configure. debian/control names them
# too, to build the package or to run the game, but they are listed here as
# well: ./play.sh runs before any of Debian's package tools are installed
# (reading debian/control takes dpkg-dev), and `apt-get build-dep` would bring
# the package build's own, debhelper and its helpers, which playing has no use
# for. The test build_packages has dpkg check the two agree.
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libgl-dev libxcb1-dev
                qt6-wayland fonts-liberation)
# What the tests need on top: a headless X server and its tools, with the X
# client libraries for the tests' own keyboard there, a headless Wayland
# compositor (sway) with its tools and the Wayland client library for the
# tests' own mouse there, sanitizers and libFuzzer, the desktop-file
# validators, a D-Bus session with the AT-SPI registry and its Python binding
# (through which an end-to-end test reads the game as a screen reader does),
# the Debian package tools (the package's own build dependencies come from
# debian/control), debootstrap for the clean-room install and reuse for each
# file's licence; and the window
# managers of the desktops players run on X11, each with the settings it
# reads at start: Xfce's, MATE's (with its settings), Cinnamon's (with its),
# GNOME's and KDE Plasma's (with its title bar, Breeze); and their Wayland
# compositors, GNOME's shell (with Xwayland and the desktop portal, which
# gives Qt's GNOME title bar its buttons) and KDE's.
TEST_PACKAGES=(clang libclang-rt-dev xvfb xauth xdotool libxtst-dev x11-utils openbox wmctrl imagemagick
               xfwm4 marco mate-settings-daemon-common muffin cinnamon-settings-daemon mutter kwin-x11 kwin-style-breeze
               sway wtype grim libwayland-dev pkgconf gnome-shell xwayland
               xdg-desktop-portal xdg-desktop-portal-gnome kwin-wayland
               desktop-file-utils appstream groff-base dpkg-dev file
               dbus at-spi2-core python3-gi gir1.2-atspi-2.0 lintian debootstrap reuse)

# This machine's Debian release by its code name (bookworm, trixie, ...).
machine_release() {
    (. /etc/os-release && echo "${VERSION_CODENAME:-}")
}

# Runs a command as root: directly when root, else through sudo.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing Debian packages: ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# preset_configured PRESET: whether the build of the CMake preset PRESET has a
# cache. CMake finds the preset's folder in CMakePresets.json and lists the
# cache there, which always holds the install prefix.
preset_configured() {
    cmake --preset "$1" -N -L 2>/dev/null | grep -q '^CMAKE_INSTALL_PREFIX:'
}

# build_preset PRESET [--reconfigure] [TARGET...]: builds what changed in the
# build of the CMake preset PRESET, all of it or only TARGET... A build without
# a cache is configured first; with --reconfigure one that has a cache is
# configured again too, quietly, so that tools installed since are found and
# the tests that need them registered.
build_preset() {
    local preset=$1 reconfigure=false targets=()
    shift
    if [ "${1:-}" = --reconfigure ]; then
        reconfigure=true
        shift
    fi
    [ $# -eq 0 ] || targets=(--target "$@")
    if ! preset_configured "$preset"; then
        cmake --preset "$preset"
    elif $reconfigure; then
        cmake --preset "$preset" >/dev/null
    fi
    cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}"
}

# cache_value BUILD_DIR NAME: the value of NAME in the CMake cache of BUILD_DIR,
# such as BRANTEK_CORPORA_DIR, the folder of the picture test corpora.
cache_value() {
    sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}
