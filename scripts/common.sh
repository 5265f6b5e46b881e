# Shared by play.sh and test.sh: installs missing Debian packages and builds the game.

# Debian packages the game needs to build and run.
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev fonts-liberation)
# What the tests need on top: a headless X server and its tools, sanitizers and
# libFuzzer, the desktop-file validators, Qt's private headers (with which the
# accessibility test switches Qt's accessibility on), a D-Bus session with the
# AT-SPI registry and its Python binding (through which an end-to-end test
# reads the game as a screen reader does), the Debian package tools (the
# package's own build dependencies come from debian/control) and debootstrap
# for the clean-room install.
TEST_PACKAGES=(clang libclang-rt-14-dev xvfb xauth xdotool x11-utils openbox wmctrl imagemagick
               desktop-file-utils appstream groff-base dpkg-dev file qt6-base-private-dev
               dbus at-spi2-core python3-gi gir1.2-atspi-2.0 lintian debootstrap)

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

# Configures once, then builds only what changed.
build_game() {
    if [ ! -f build/CMakeCache.txt ]; then
        cmake --preset default
    fi
    cmake --build --preset default -j "$(nproc)"
}
