#!/usr/bin/env bash
# Installs the Debian packages that are missing; does nothing when all are present.
#   scripts/deps.sh game   what building and playing the game needs (scripts/play.sh)
#   scripts/deps.sh test   that, the test and benchmark tools and the web build's (scripts/test.sh;
#                          the default)
#   scripts/deps.sh validators   the installed tree's validators alone (the install test)
#   scripts/deps.sh web    what the browser build and its tests need (scripts/web.sh)
# Each list is one package a line: add a package to the list of the command that needs it.
set -euo pipefail

game_packages=(
    build-essential
    cmake
    ninja-build
    pkg-config
    libsdl2-dev
    libepoxy-dev
    libbullet-dev
    libopenal-dev
    libglm-dev
    nlohmann-json3-dev
    libstb-dev
    libcli11-dev
    libfontconfig-dev
    fonts-dejavu-core
    # GL drivers, and EGL for the offscreen pictures of --headless --screenshot
    libgl1-mesa-dri
    libegl1
    libegl-dev
    libgles-dev
)

# validators of the installed menu entry and metainfo
validator_packages=(
    appstream
    desktop-file-utils
)

test_packages=(
    "${validator_packages[@]}"
    libgtest-dev
    libgmock-dev
    libbenchmark-dev
    # a private X display for the rendering tests, and a player's mouse and keys in it
    xvfb
    xauth
    xdotool
    # xwd: a picture of the window as the X server shows it (checking window sizes by hand)
    x11-apps
    # the check that the generated levels match their table (scripts/levels/make_levels.py)
    python3
    # the formatting check, and the fuzz targets (clang with its libFuzzer and sanitizer
    # runtimes; llvm for llvm-symbolizer, so sanitizer reports name files and lines)
    clang-format
    clang
    libclang-rt-14-dev
    llvm
)

# The browser build (scripts/web.sh) and its tests in a real browser (web/tests/). SDL2's and
# Bullet's sources come from the archive's deb-src entries (scripts/web-deps.sh adds them).
web_packages=(
    emscripten
    dpkg-dev
    chromium
    libglm-dev
    nlohmann-json3-dev
    libstb-dev
    libcli11-dev
    libsdl2-dev
    libbullet-dev
    fonts-dejavu-core
)
# Node and npm may come from elsewhere than Debian (a newer Node): Debian's are installed only
# where there is none, as theirs would clash.
if ! command -v npm >/dev/null 2>&1; then
    web_packages+=(nodejs npm)
fi

what="${1:-test}"
case "$what" in
    game) packages=("${game_packages[@]}") ;;
    test) packages=("${game_packages[@]}" "${test_packages[@]}" "${web_packages[@]}") ;;
    validators) packages=("${validator_packages[@]}") ;;
    web) packages=("${web_packages[@]}") ;;
    *)
        echo "usage: scripts/deps.sh [game|test|validators|web]" >&2
        exit 2
        ;;
esac

missing=()
for pkg in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
