#!/usr/bin/env bash
# Builds and runs every test: the dev build, the release build with its tests, the
# address+undefined sanitizer build, the thread sanitizer build of the tests that use threads,
# the Debian package run from its unpacked files, each fuzzer for a minute, the monkey soak of the
# optimised build, and the browser build played in chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

jobs=$(nproc)
# Drawn art is kept between runs in the user's cache folder; the tests start from an empty folder
# of their own, so each run makes the cache afresh and leaves nothing in the user's.
MINDORA_CACHE_DIR=$(mktemp -d)
export MINDORA_CACHE_DIR
trap 'rm -rf "$MINDORA_CACHE_DIR"' EXIT

echo "== dev build"
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"

echo "== release build with tests (the optimised build we ship)"
cmake --preset release-tests >/dev/null
cmake --build --preset release-tests -j "$jobs"
ctest --preset release-tests -j "$jobs"

echo "== address+undefined sanitizer build"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== thread sanitizer build (threaded tests only)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target thread_tests
ctest --preset tsan -j "$jobs" -L thread --no-tests=error
scripts/test-package.sh

echo "== fuzzers, 60 s each (scripts/fuzz.sh SECONDS runs them longer)"
scripts/fuzz.sh 60

echo "== monkey soak of the optimised build (20,000 gestures per scene)"
SOAK_PRESET=release-tests scripts/soak.sh

echo "== browser build in chromium"
scripts/test-web.sh -j "$jobs"
