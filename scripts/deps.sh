#!/usr/bin/env bash
# Installs the Debian packages the build needs; as root it runs apt-get, otherwise it prints the command.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
    libbox2d-dev nlohmann-json3-dev libfontconfig-dev libfreetype-dev libpng-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-sil-andika fonts-noto-color-emoji espeak-ng vorbis-tools
    librsvg2-bin desktop-file-utils appstream lintian dpkg-dev
    clang libclang-rt-14-dev llvm
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

source "$(dirname "$0")/lib/install.sh"
install_packages "${missing[@]}"
