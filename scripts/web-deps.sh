#!/usr/bin/env bash
# Builds the libraries the web build links that Emscripten does not carry itself, SDL2 and
# Bullet, from Debian's own source packages, into a cache outside the build tree:
#   scripts/web-deps.sh            prints the prefix they are installed in (building them if needed)
# The cache is ${STAIRBLADE_WEB_CACHE:-~/.cache/stairblade/web}; a library is rebuilt only when its
# Debian version or this script's flags change (the stamp file in its prefix says which).
set -euo pipefail
cd "$(dirname "$0")/.."

cache="${STAIRBLADE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/stairblade/web}"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
mkdir -p "$cache"
# Debian's emscripten finds its Node modules (acorn) only through NODE_PATH.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# Emscripten keeps its system-library cache in a folder of its own, writable by the builder.
export EM_CACHE="${EM_CACHE:-$cache/emcache}"
if [ ! -d "$EM_CACHE" ]; then
    cp -r /usr/share/emscripten/cache "$EM_CACHE"
fi

log() { echo "web-deps: $*" >&2; }

# Debian's archive as deb-src too, for the same suites the machine installs from.
ensure_deb_src() {
    if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return
    fi
    local sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    local target=/etc/apt/sources.list.d/stairblade-deb-src.sources
    log "adding deb-src entries in $target"
    {
        for file in /etc/apt/sources.list.d/*.sources; do
            [ -f "$file" ] && sed -n '/^Types:.*\bdeb\b/,/^$/p' "$file" | sed 's/^Types:.*/Types: deb-src/'
            echo
        done
        if [ -f /etc/apt/sources.list ]; then
            grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
                awk '{print "Types: deb-src\nURIs: "$2"\nSuites: "$3"\nComponents: main\n"}'
        fi
    } | "${sudo_cmd[@]}" tee "$target" >/dev/null
    "${sudo_cmd[@]}" apt-get update -qq
}

# Unpacks Debian's source of PACKAGE (once per version) and prints its folder.
debian_source() {
    local package="$1" version="$2"
    local folder="$cache/src/$package-$version"
    if [ ! -f "$folder/.unpacked" ]; then
        ensure_deb_src
        rm -rf "$folder" && mkdir -p "$folder"
        (cd "$folder" && apt-get source -qq --download-only "$package=$version" >&2 &&
            dpkg-source -x --no-check ./*.dsc tree >&2)
        touch "$folder/.unpacked"
    fi
    echo "$folder/tree"
}

installed_version() {
    dpkg-query -W -f='${Version}' "$1"
}

common_flags="-O2 -fexceptions"

# Builds one library with emcmake when its stamp differs; $4.. are CMake options. $3 names the
# targets to build and install by hand (their libraries, and every header of the source's src/),
# or is empty for the project's whole build and install.
build_library() {
    local name="$1" source="$2" targets="$3"
    shift 3
    local stamp="$name $(basename "$(dirname "$source")") $common_flags $*"
    local prefix="$cache/prefix"
    local build="$cache/build/$name"
    if [ "$(cat "$prefix/.$name-stamp" 2>/dev/null)" = "$stamp" ]; then
        return
    fi
    log "building $name for the web (once; cached in $cache)"
    rm -rf "$build"
    emcmake cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS="$common_flags" -DCMAKE_CXX_FLAGS="$common_flags" \
        -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$cache/$name-configure.log" 2>&1 ||
        { tail -30 "$cache/$name-configure.log" >&2; exit 1; }
    if [ -z "$targets" ]; then
        cmake --build "$build" -j "$jobs" >"$cache/$name-build.log" 2>&1 ||
            { tail -30 "$cache/$name-build.log" >&2; exit 1; }
        cmake --install "$build" >/dev/null
    else
        # shellcheck disable=SC2086  # one word per target
        cmake --build "$build" -j "$jobs" --target $targets >"$cache/$name-build.log" 2>&1 ||
            { tail -30 "$cache/$name-build.log" >&2; exit 1; }
        mkdir -p "$prefix/lib" "$prefix/include/$name"
        for target in $targets; do
            find "$build" -name "lib$target.a" -exec cp {} "$prefix/lib/" \;
        done
        (cd "$source/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/$name/" \;)
    fi
    echo "$stamp" >"$prefix/.$name-stamp"
}

sdl_version="$(installed_version libsdl2-dev)"
bullet_version="$(installed_version libbullet-dev)"

build_library sdl2 "$(debian_source libsdl2 "$sdl_version")" "" \
    -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF -DSDL_TESTS=OFF
# The game uses Bullet's rigid bodies only.
build_library bullet "$(debian_source bullet "$bullet_version")" \
    "BulletDynamics BulletCollision LinearMath" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBULLET2_MULTITHREADING=OFF

echo "$cache/prefix"
