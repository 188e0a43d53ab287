#!/usr/bin/env bash
# Remakes the store screenshots of the metadata (screenshots/*.png) with the game itself:
#   packaging/linux/make-screenshots.sh [BUILD_DIR]    (default build/release-tests)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
game=$(cd "${1:-$root/build/release-tests}" && pwd)/app/mindora
out=$here/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The menu as a returning player sees it: the first-run difficulty panel closed.
printf '0.5 click Canvas/DifficultyScreen/Panel/OK\n' >"$work/menu.txt"
size=1024x576
"$game" --headless --window $size --script "$work/menu.txt" --seconds 2 \
    --screenshot "$out/menu.png" >/dev/null
"$game" --headless --window $size --scene Game1_Guess --seconds 3 \
    --screenshot "$out/guess.png" >/dev/null
"$game" --headless --window $size --scene Game8_Puzzle --seconds 3 \
    --screenshot "$out/jigsaw.png" >/dev/null
"$game" --headless --window $size --scene Game2_WordSearch --seconds 2 \
    --screenshot "$out/word-search.png" >/dev/null
ls -l "$out"
