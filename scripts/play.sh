#!/usr/bin/env bash
# Installs what the game needs, builds the game alone (release, no tests or benchmarks, in
# build/play) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh game
scripts/build.sh play
exec build/play/stairblade "$@"
