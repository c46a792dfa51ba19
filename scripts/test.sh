#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test with CTest.
# Rendering tests need a display: without one, a private Xvfb is started for the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh debug

xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
    display_number=$((90 + RANDOM % 100))
    Xvfb ":$display_number" -screen 0 1280x1920x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$display_number"
    for _ in $(seq 1 50); do
        [ -e "/tmp/.X11-unix/X$display_number" ] && break
        sleep 0.1
    done
fi

export ALSOFT_DRIVERS=null
ctest --preset debug -j "$(nproc)"
