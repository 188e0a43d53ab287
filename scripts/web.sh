#!/usr/bin/env bash
# Builds Mindora for the web browser and writes the site folder (page, .js, .wasm, .data).
#
#   scripts/web.sh [-j N] [--site DIR]
#
# 1. installs the Debian packages it needs (as root; otherwise prints the command),
# 2. fetches the libraries' Debian source packages through a private sources list made from this
#    machine's own apt configuration (nothing on the machine changes),
# 3. builds them once with emscripten into a cache folder keyed by their versions
#    (${MINDORA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mindora-web}/KEY), reused afterwards,
# 4. draws the build-time pictures with a native build, builds the game with the `web` preset and
#    writes the site (default build/web/site).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

jobs=$(nproc)
site=$root/build/web/site
while (($#)); do
    case $1 in
        -j) jobs=$2; shift 2 ;;
        -j*) jobs=${1#-j}; shift ;;
        --site) site=$2; shift 2 ;;
        *) echo "usage: scripts/web.sh [-j N] [--site DIR]" >&2; exit 2 ;;
    esac
done

log() { echo "== web: $*"; }

# --- 1. Debian packages -------------------------------------------------------------------------
scripts/deps.sh
packages=(emscripten nodejs dpkg-dev gzip fonttools)
missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
# Another nodejs (not Debian's) may be installed under another package name.
if command -v node >/dev/null; then
    missing=("${missing[@]/nodejs/}")
fi
read -r -a missing <<<"${missing[*]}"
source scripts/lib/install.sh
install_packages "${missing[@]}"

# emcc finds its JavaScript tools (acorn, terser) only through NODE_PATH on Debian.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cache_root=${MINDORA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mindora-web}
mkdir -p "$cache_root"

# --- 2. library sources through a private sources list ------------------------------------------
libraries=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer box2d
           nlohmann-json3)
apt_dir=$cache_root/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/sources.list.d"
: >"$apt_dir/sources.list"
rm -f "$apt_dir"/sources.list.d/*
# The same Debian mirrors the machine's apt uses, as deb-src entries (only Debian's own archive:
# other repositories may carry no sources).
python3 - "$apt_dir" <<'EOF'
import glob, re, sys
out = sys.argv[1]
def debian(uri):
    return re.search(r"/debian(-security)?/?$", uri) is not None
stanzas, lines = [], []
for f in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    for block in re.split(r"\n\s*\n", open(f).read()):
        fields = {}
        for line in block.splitlines():
            if line.startswith("#") or ":" not in line or line[0].isspace():
                continue
            k, v = line.split(":", 1)
            fields[k.strip().lower()] = v.strip()
        if fields.get("enabled", "yes").lower() == "no" or "deb" not in fields.get("types", "").split():
            continue
        uris = [u for u in fields.get("uris", "").split() if debian(u)]
        if not uris:
            continue
        s = ["Types: deb-src", "URIs: " + " ".join(uris), "Suites: " + fields.get("suites", ""),
             "Components: " + fields.get("components", "main")]
        if "signed-by" in fields:
            s.append("Signed-By: " + fields["signed-by"])
        stanzas.append("\n".join(s))
for f in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        text = open(f).read()
    except OSError:
        continue
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        m = re.match(r"deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(.*)", line)
        if m and debian(m.group(2)):
            lines.append("deb-src " + (m.group(1) or "") + m.group(2) + " " + m.group(3))
open(out + "/sources.list", "w").write("\n".join(lines) + "\n")
open(out + "/sources.list.d/debian.sources", "w").write("\n\n".join(stanzas) + "\n")
if not stanzas and not lines:
    sys.exit("no Debian archive found in the apt configuration")
EOF
apt_opts=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list"
          -o "Dir::Etc::sourceparts=$apt_dir/sources.list.d"
          -o "Dir::State::Lists=$apt_dir/lists"
          -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1"
          -o "APT::Sandbox::User=root")
mkdir -p "$apt_dir/cache/archives/partial"
if ! ls "$apt_dir"/lists/*Sources* >/dev/null 2>&1 || [[ -n $(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mtime +7) ]]; then
    log "reading the source package lists"
    apt-get "${apt_opts[@]}" update -qq
fi
declare -A version
for lib in "${libraries[@]}"; do
    v=$(apt-cache "${apt_opts[@]}" showsrc "$lib" | awk '/^Version:/ {print $2}' | sort -V | tail -1)
    [[ -n $v ]] || { echo "web: no source package $lib" >&2; exit 1; }
    version[$lib]=$v
done

emcc_version=$(emcc --version | head -1)
key=$( { for lib in "${libraries[@]}"; do echo "$lib ${version[$lib]}"; done
         echo "$emcc_version"; sed -n '/^# --- 3/,/^# --- 4/p' "$0"; } | sha256sum | cut -c1-16)
prefix=$cache_root/$key
src_dir=$cache_root/src

# --- 3. the libraries, built once per versions key ----------------------------------------------
if [[ ! -f $prefix/.complete ]]; then
    log "building the libraries into $prefix (once)"
    rm -rf "$prefix" "$src_dir"
    mkdir -p "$prefix" "$src_dir"
    for lib in "${libraries[@]}"; do
        (cd "$src_dir" && apt-get "${apt_opts[@]}" source --download-only -qq "$lib=${version[$lib]}" >/dev/null)
    done
    for dsc in "$src_dir"/*.dsc; do
        (cd "$src_dir" && dpkg-source --no-check -x "$(basename "$dsc")" >/dev/null)
    done
    srcof() { find "$src_dir" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }
    flags="-O2"
    cmake_lib() {  # cmake_lib SOURCE_DIR NAME [cmake args...]
        local s=$1 n=$2
        shift 2
        emcmake cmake -S "$s" -B "$src_dir/build-$n" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
            -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
            -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "$@" >"$src_dir/$n.log" 2>&1 ||
            { tail -40 "$src_dir/$n.log"; return 1; }
        cmake --build "$src_dir/build-$n" -j "$jobs" >>"$src_dir/$n.log" 2>&1 &&
            cmake --install "$src_dir/build-$n" >>"$src_dir/$n.log" 2>&1 ||
            { tail -40 "$src_dir/$n.log"; return 1; }
        log "built $n"
    }
    # zlib builds best with its own configure script.
    (cd "$(srcof zlib)" && CFLAGS="$flags" emconfigure ./configure --static --prefix="$prefix" \
        >"$src_dir/zlib.log" 2>&1 && emmake make -j "$jobs" install >>"$src_dir/zlib.log" 2>&1) ||
        { tail -40 "$src_dir/zlib.log"; exit 1; }
    log "built zlib"
    cmake_lib "$(srcof libpng1.6)" libpng -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DPNG_BUILD_ZLIB=OFF -DZLIB_ROOT="$prefix" -DM_LIBRARY=
    cmake_lib "$(srcof freetype)" freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DZLIB_ROOT="$prefix"
    cmake_lib "$(srcof libsdl2)" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
    cmake_lib "$(srcof libsdl2-ttf)" sdl2_ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
        -DSDL2TTF_VENDORED=OFF -DSDL2TTF_FREETYPE=ON
    cmake_lib "$(srcof libsdl2-image)" sdl2_image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON \
        -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
        -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
        -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
    cmake_lib "$(srcof libsdl2-mixer)" sdl2_mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF \
        -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
        -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF
    cmake_lib "$(srcof box2d)" box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
        -DBOX2D_BUILD_DOCS=OFF
    cmake_lib "$(srcof nlohmann-json3)" nlohmann_json -DJSON_BuildTests=OFF -DJSON_Install=ON
    rm -rf "$src_dir"
    touch "$prefix/.complete"
    # Libraries of older versions keys are not used again.
    find "$cache_root" -mindepth 1 -maxdepth 1 -type d -regextype posix-extended \
        -regex '.*/[0-9a-f]{16}' ! -name "$key" -exec rm -rf {} +
fi
# --- 4. the game ---------------------------------------------------------------------------------
export MINDORA_WEB_PREFIX=$prefix
log "libraries in $prefix"

# The pictures and spoken names are drawn at build time by native tools.
log "drawing the pictures (native tools)"
cmake --preset release >/dev/null
targets=()
for t in mindora_picture_atlas mindora_spoken_names; do
    if grep -q "^build $t:" build/release/build.ninja; then targets+=("$t"); fi
done
((${#targets[@]} == 0)) || cmake --build --preset release -j "$jobs" --target "${targets[@]}"

log "building the game"
# A configuration made against other libraries would keep finding them.
if [[ -f build/web/CMakeCache.txt && $(cat build/web/.libraries 2>/dev/null) != "$prefix" ]]; then
    rm -f build/web/CMakeCache.txt
fi
mkdir -p build/web
echo "$prefix" >build/web/.libraries
emcmake cmake --preset web -DMINDORA_WEB_GENERATED="$root/build/release/assets" \
    -DMINDORA_WEB_SITE="$site" >/dev/null
cmake --build --preset web -j "$jobs"
log "site written to $site ($(du -sh "$site" | cut -f1)); serve it with: (cd $site && python3 -m http.server)"
