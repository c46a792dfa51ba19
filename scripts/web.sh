#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly + WebGL2) into build/web/ and serves it:
#   scripts/web.sh                 build, then serve on port ${PORT:-8080} (all interfaces, so a
#                                  phone on the same network can play) until Ctrl+C
#   scripts/web.sh --build-only    only build
# Installs what is missing first (Debian's emscripten and the game's header libraries), and
# builds SDL2 and Bullet for the web once from Debian's source packages (scripts/web-deps.sh,
# cached outside the build tree). build/web/ is a static site: any web server can host it.
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=0
case "${1:-}" in
    --build-only) build_only=1 ;;
    "") ;;
    *)
        echo "usage: scripts/web.sh [--build-only]" >&2
        exit 2
        ;;
esac

scripts/deps.sh web
prefix="$(scripts/web-deps.sh)"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
export EM_CACHE="${EM_CACHE:-$(dirname "$prefix")/emcache}"

build=build/web-build
mkdir -p build
if [ ! -f "$build/build.ninja" ] || [ "$(cat "$build/.prefix" 2>/dev/null)" != "$prefix" ]; then
    emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DSTAIRBLADE_TESTS=OFF -DSTAIRBLADE_BENCH=OFF -DSTAIRBLADE_WEB_PREFIX="$prefix" \
        -DSTAIRBLADE_WEB_OUTPUT="$PWD/build/web" >"$build.configure.log" 2>&1 ||
        { cat "$build.configure.log" >&2; exit 1; }
    echo "$prefix" >"$build/.prefix"
fi
cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
echo "web build: $PWD/build/web"

if [ "$build_only" = 1 ]; then
    exit 0
fi
port="${PORT:-8080}"
echo "Play at http://localhost:$port/ on this machine."
for address in $(hostname -I 2>/dev/null); do
    case "$address" in
        *:*) ;;  # IPv6
        *) echo "On a phone on the same network: http://$address:$port/" ;;
    esac
done
echo "(A browser installs the game and starts it offline only from https or localhost; see the"
echo " README on hosting build/web/.)"
exec node web/tests/serve.js build/web "$port" 0.0.0.0
