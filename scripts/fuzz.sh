#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/, with clang) and runs each for a bounded time, as many at
# once as there are cores: scripts/fuzz.sh [seconds, default 30] [target ...]
# Targets: scene settings input_script sound_recipe clip. Each starts from the game's own assets
# of its kind, fuzz/seeds/<target>/ and fuzz/regressions/<target>/ (inputs that once crashed),
# and keeps what it learns in build/fuzz/corpus/<target>/. A crash stops with its input saved.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(scene settings input_script sound_recipe clip)
fi

scripts/build.sh fuzz >/dev/null

inputs_of() {
    case "$1" in
        scene) echo assets/scenes assets/templates ;;
        sound_recipe) echo assets/sounds ;;
        clip) echo assets/clips ;;
    esac
    for dir in "fuzz/seeds/$1" "fuzz/regressions/$1"; do
        [ -d "$dir" ] && echo "$dir"
    done
}

run_one() {
    local target="$1"
    local corpus="build/fuzz/corpus/$target"
    local log="build/fuzz/logs/$target.log"
    mkdir -p "$corpus" build/fuzz/artifacts build/fuzz/logs
    # shellcheck disable=SC2046
    if build/fuzz/fuzz/"fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=262144 -print_final_stats=1 -artifact_prefix="build/fuzz/artifacts/$target-" \
        "$corpus" $(inputs_of "$target") >"$log" 2>&1; then
        echo "fuzz_$target: no crash in ${seconds} s ($(grep -c . "$log") log lines, corpus $(ls "$corpus" | wc -l))"
    else
        echo "fuzz_$target FOUND A CRASH; the last lines of $log:"
        tail -n 40 "$log"
        echo "Add the input named above to fuzz/regressions/$target/ and a case to the reader's test table."
        return 1
    fi
}

status=0
running=0
for target in "${targets[@]}"; do
    run_one "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$(nproc)" ]; then
        wait -n || status=1
        running=$((running - 1))
    fi
done
while [ "$running" -gt 0 ]; do
    wait -n || status=1
    running=$((running - 1))
done
exit "$status"
