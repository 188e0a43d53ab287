#!/usr/bin/env bash
# Builds the release game and starts it; extra arguments go to the game (see README).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target mindora
exec build/release/app/mindora "$@"
