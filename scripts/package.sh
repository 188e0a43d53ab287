#!/usr/bin/env bash
# Builds the Debian package, mindora_<version>_<arch>.deb, from the optimised build with its
# tests (preset release-tests) or from the build folder given, and prints its path.
#   scripts/package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

jobs=${MINDORA_JOBS:-6}
build=${1:-build/release-tests}
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    if [[ $# -gt 0 ]]; then
        echo "package: $build is not a configured build folder" >&2
        exit 2
    fi
    cmake --preset release-tests >/dev/null
fi
# Nothing to do when the build is up to date.
cmake --build "$build" -j "$jobs" >&2
rm -rf "$build/package"
(cd "$build" && cpack -G DEB >&2)
deb=$(find "$build/package" -maxdepth 1 -name 'mindora_*.deb' | head -n 1)
[[ -n "$deb" ]] || { echo "package: cpack made no .deb" >&2; exit 1; }
echo "$deb"
