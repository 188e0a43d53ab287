#!/usr/bin/env bash
# Tests the Debian package as a user gets it: builds it from the release-tests build (configured
# and built here when missing, nothing redone when up to date), unpacks it into a temporary
# root, and from another working folder runs the unpacked game headless into a temporary data
# folder: the scene list, the menu and one game, each screenshot the same picture the build
# tree's game draws and unlike the placeholders of a run without data. The unpacked tree is
# moved and run again. Then the launcher entry, the metadata and the package are validated.
# Nothing is installed on the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$(pwd)
build=$src/build/release-tests

echo "== Debian package"
deb=$(scripts/package.sh)
deb=$src/$deb
version=$(dpkg-deb -f "$deb" Version)
echo "$deb ($version, installed size $(dpkg-deb -f "$deb" Installed-Size) KB)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The game must not touch this user's folders, nor find data through the environment.
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share
unset MINDORA_DATA_DIR MINDORA_ASSETS_DIR MINDORA_GENERATED_DIR
mkdir -p "$HOME" "$work/cwd" "$work/ref" "$work/got"

fail() {
    echo "package test: $*" >&2
    exit 1
}

dpkg-deb -x "$deb" "$work/root"
app_id=com.vantoli.mindora
share=usr/share/mindora

# Everything the build generated is in the package, whatever it is.
(cd "$build/assets" && find . -type f | sort) >"$work/built.txt"
(cd "$work/root/$share/generated" && find . -type f | sort) >"$work/packed.txt"
diff -u "$work/built.txt" "$work/packed.txt" || fail "the package lacks generated files"
for size in 48 64 128 256 512; do
    [[ -s "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png" ]] ||
        fail "no ${size} px icon"
done

# The same run of the build tree's game and of an unpacked one: NAME then the game's options.
reference() {
    local name=$1
    shift
    (cd "$work/ref" && "$build/app/mindora" --headless --data-dir "$work/ref/data-$name" \
        "$@" --screenshot "$work/ref/$name.png" >/dev/null 2>&1) ||
        fail "the build tree's game failed on $name"
}
unpacked() {
    local root=$1 name=$2
    shift 2
    rm -rf "$work/data-$name"  # a first run each time, as the reference was
    (cd "$work/cwd" && "$root/usr/games/mindora" --headless --data-dir "$work/data-$name" \
        "$@" --screenshot "$work/got/$name.png" 2>"$work/got/$name.log" >/dev/null) ||
        { cat "$work/got/$name.log" >&2; fail "the unpacked game failed on $name"; }
    if grep -E '^\[(warning|error)\]' "$work/got/$name.log"; then
        fail "the unpacked game logged the warnings above on $name"
    fi
    cmp -s "$work/ref/$name.png" "$work/got/$name.png" ||
        fail "$name from $root differs from the build tree's picture"
    ! cmp -s "$work/got/$name.png" "$work/placeholders.png" ||
        fail "$name from $root shows placeholders"
}

echo "== the unpacked game"
"$build/app/mindora" --list-scenes >"$work/scenes-ref.txt"
(cd "$work/cwd" && "$work/root/usr/games/mindora" --list-scenes) >"$work/scenes.txt"
grep -qx MainMenu "$work/scenes.txt" || fail "--list-scenes has no MainMenu"
diff -u "$work/scenes-ref.txt" "$work/scenes.txt" || fail "--list-scenes differs"

# A data folder with nothing in it: one line naming it, placeholders, no failure.
(cd "$work/cwd" && MINDORA_DATA_DIR=$work/empty "$work/root/usr/games/mindora" --headless \
    --data-dir "$work/data-empty" --seconds 1 --screenshot "$work/placeholders.png" \
    2>"$work/empty.log" >/dev/null) || fail "the game without data failed"
[[ $(grep -c '^\[warning\]' "$work/empty.log") -eq 1 ]] &&
    grep -q "^\[warning\] data: the data folder $work/empty .*does not exist" "$work/empty.log" ||
    { cat "$work/empty.log" >&2; fail "no single line about the missing data folder"; }

menu=(--seconds 1)
game=(--scene Game5_Memory --difficulty 2 --seconds 2)
reference menu "${menu[@]}"
reference memory "${game[@]}"
unpacked "$work/root" menu "${menu[@]}"
unpacked "$work/root" memory "${game[@]}"
echo "menu and Game5_Memory: the build tree's pictures"

# A copy moved elsewhere still finds its own data.
mv "$work/root" "$work/moved"
rm -f "$work/got"/*.png
unpacked "$work/moved" menu "${menu[@]}"
unpacked "$work/moved" memory "${game[@]}"
echo "moved to another folder: the same pictures"

echo "== launcher entry, metadata, package"
root=$work/moved
desktop-file-validate "$root/usr/share/applications/$app_id.desktop" | tee "$work/desktop.txt"
! grep -Eq ': (error|warning): ' "$work/desktop.txt" || fail "desktop-file-validate"
exec=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$app_id.desktop")
[[ "$exec" == /usr/games/mindora && -x "$root$exec" ]] || fail "the entry starts '$exec'"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metadata has no release $version"
zcat "$root/usr/share/doc/mindora/changelog.gz" | head -n 1 | grep -q "^mindora ($version)" ||
    fail "the changelog does not start with $version"
lintian_ok=0
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.txt" 2>&1 || lintian_ok=$?
# Tags left, one line each with how many files carry it.
grep -v 'running with root privileges' "$work/lintian.txt" | sed -E 's/ \[.*\]$//' | sort |
    uniq -c || true
[[ $lintian_ok -eq 0 ]] || fail "lintian reports errors or warnings"
echo "package test passed"
