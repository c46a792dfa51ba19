#!/usr/bin/env bash
# Configures (once) and builds one CMake preset: scripts/build.sh [debug|release|play|asan]
# (play: the game alone, release, without tests or benchmarks)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
if [ ! -f "build/$preset/build.ninja" ]; then
    cmake --preset "$preset" >/dev/null
fi
cmake --build --preset "$preset" -j "$(nproc)"
