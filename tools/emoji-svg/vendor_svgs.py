#!/usr/bin/env python3
# Refreshes assets/pictures/svg/ from the npm package @iconify-json/noto (Google's Noto emoji
# art, Apache-2.0): one uCODEPOINT.svg per catalogue picture. Run by hand, never by the build.
#
#   tools/emoji-svg/vendor_svgs.py [PACKAGE.tgz]
#
# Without an argument it runs `npm pack @iconify-json/noto@VERSION` in a temporary folder.
import json
import os
import subprocess
import sys
import tarfile
import tempfile

VERSION = "1.2.9"
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CATALOGUE = os.path.join(ROOT, "assets", "pictures", "catalogue.tsv")
OUT = os.path.join(ROOT, "assets", "pictures", "svg")
LICENCE = "/usr/share/common-licenses/Apache-2.0"

# Pictures whose drawing in this art differs from the emoji font's bitmap (a newer or older
# design: another pose, colour or shape), found by comparing the two side by side. They keep
# the font's bitmap at every size, so a picture looks the same on every screen.
DIFFERENT_DRAWING = {
    "zebra", "tropical fish", "butterfly", "rocket", "cucumber", "koala", "doughnut", "ship",
    "bus",
}


def catalogue():
    entries = []
    with open(CATALOGUE, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            entries.append((fields[0], fields[2].lower()))
    return entries


def package_tgz(tmp):
    subprocess.run(["npm", "pack", "--silent", "@iconify-json/noto@" + VERSION], cwd=tmp,
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(tmp, "iconify-json-noto-" + VERSION + ".tgz")


def main():
    with tempfile.TemporaryDirectory() as tmp:
        tgz = sys.argv[1] if len(sys.argv) > 1 else package_tgz(tmp)
        with tarfile.open(tgz) as tar:
            icons = json.load(tar.extractfile("package/icons.json"))
            chars = json.load(tar.extractfile("package/chars.json"))
    os.makedirs(OUT, exist_ok=True)
    for old in os.listdir(OUT):
        if old.endswith(".svg"):
            os.remove(os.path.join(OUT, old))
    written, missing = 0, []
    for name, cp in catalogue():
        if name in DIFFERENT_DRAWING:
            continue
        icon = chars.get(cp) or chars.get(cp + "-fe0f")
        while icon in icons.get("aliases", {}) and icon not in icons["icons"]:
            icon = icons["aliases"][icon]["parent"]
        if icon not in icons["icons"]:
            missing.append(name)
            continue
        data = icons["icons"][icon]
        box = (data.get("left", 0), data.get("top", 0), data.get("width", icons.get("width", 16)),
               data.get("height", icons.get("height", 16)))
        with open(os.path.join(OUT, "u%s.svg" % cp), "w", encoding="utf-8") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" '
                    'xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="%g %g %g %g">'
                    '<!-- The picture "%s" (U+%s) drawn large: Noto emoji art from '
                    '@iconify-json/noto %s, Apache-2.0 (LICENSE). -->%s</svg>\n'
                    % (box + (name, cp.upper(), VERSION, data["body"])))
        written += 1
    with open(LICENCE, encoding="utf-8") as src, \
            open(os.path.join(OUT, "LICENSE"), "w", encoding="utf-8") as dst:
        dst.write(src.read())
    print("vendor_svgs: %d pictures written to %s" % (written, OUT))
    if missing:
        print("vendor_svgs: no SVG for " + ", ".join(missing) + " (they keep the bitmap)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
