#!/usr/bin/env bash
# Runs one benchmark program of two builds in turn, round after round, so that whatever else the
# machine does falls on both alike; only figures taken so compare across builds.
#   bench/alternate.sh BUILD_A BUILD_B PROGRAM [ROUNDS] [benchmark options...]
# An older commit is built for it from an export of its tree (its own benchmark source, or
# today's copied over it when the older engine has every call it makes):
#   mkdir -p /tmp/old && git archive 6e32235 | tar -x -C /tmp/old
#   cp bench/physics_step.cpp bench/Spread.h /tmp/old/bench/
#   cmake -S /tmp/old -B /tmp/old/build -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTAIRBLADE_TESTS=OFF
#   cmake --build /tmp/old/build --target bench_physics_step
#   bench/alternate.sh /tmp/old/build build/release bench_physics_step 3 --benchmark_filter=Busiest
set -euo pipefail
if [ $# -lt 3 ]; then
    echo "usage: bench/alternate.sh BUILD_A BUILD_B PROGRAM [ROUNDS] [benchmark options...]" >&2
    exit 2
fi
first="$1/bench/$3"
second="$2/bench/$3"
rounds="${4:-3}"
shift $(($# < 4 ? $# : 4))
for program in "$first" "$second"; do
    if [ ! -x "$program" ]; then
        echo "no benchmark program $program" >&2
        exit 1
    fi
done
for round in $(seq 1 "$rounds"); do
    for program in "$first" "$second"; do
        echo "== round $round: $program"
        "$program" --benchmark_color=false "$@"
    done
done
