#!/usr/bin/env bash
# The browser build played in Debian's chromium: builds the site (scripts/web.sh), installs the
# test's npm packages outside the source tree (puppeteer-core, which never downloads a browser)
# and runs tests/web/play.test.js against the site.
#
#   scripts/test-web.sh [-j N]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
while (($#)); do
    case $1 in
        -j) jobs=$2; shift 2 ;;
        -j*) jobs=${1#-j}; shift ;;
        *) echo "usage: scripts/test-web.sh [-j N]" >&2; exit 2 ;;
    esac
done

missing=()
command -v chromium >/dev/null || missing+=(chromium)
command -v npm >/dev/null || missing+=(npm)
source scripts/lib/install.sh
install_packages "${missing[@]}"

scripts/web.sh -j "$jobs"

echo "== web: the browser test"
node_dir=$root/build/web/node
mkdir -p "$node_dir"
cp tests/web/package.json tests/web/package-lock.json "$node_dir/"
(cd "$node_dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
NODE_PATH=$node_dir/node_modules MINDORA_WEB_SITE=$root/build/web/site \
    MINDORA_WEB_SHOTS=$root/build/web/shots CHROMIUM=$(command -v chromium) \
    node --test tests/web/play.test.js
