#!/usr/bin/env bash
# Everything CI checks (.ci/run runs exactly this), in the order that fails soonest:
#   1. formatting: clang-format --dry-run -Werror over every C++ source
#   2. the asan preset (a debug build with the address and undefined-behaviour sanitizers and the
#      project's warnings as errors, the tests' code included) and the whole suite under it
#   3. the release build of the engine, the game and the benchmarks, warnings as errors
#   4. the browser build (WebAssembly, scripts/web.sh) and its tests in headless chromium
#      (scripts/web-test.sh), so code the web's older toolchain cannot compile fails here too
#   5. every fuzz target for FUZZ_SECONDS seconds (default 30), built with clang
# Installs what is missing first. The tests need no display and no sound device: the window tests
# start a private X server of their own, and the sound tests OpenAL's null output.
# STAIRBLADE_QUICK=1 builds debug and runs the suite there instead, and stops (a developer's loop:
# the plain debug build is the quicker one to build). A test that hangs fails after 5 minutes
# instead of holding up the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test

started=$SECONDS
step() {
    echo "== $1 ($((SECONDS - started)) s so far)"
}

step "formatting"
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run -Werror "${sources[@]}"

if [ "${STAIRBLADE_QUICK:-0}" = 1 ]; then
    step "debug build and tests"
    scripts/build.sh debug
    ctest --preset debug -j "$(nproc)" --timeout 300
    exit 0
fi

step "sanitizer build and tests"
scripts/build.sh asan
ctest --preset asan -j "$(nproc)" --timeout 300

step "release build, warnings as errors"
scripts/build.sh ci-release

step "web build and browser tests"
scripts/web-test.sh

step "fuzzing"
scripts/fuzz.sh "${FUZZ_SECONDS:-30}"

step "done"
