#!/usr/bin/python3
"""Packs the browser game. Run by the web build (src/hosts/CMakeLists.txt), in two steps:

    web_package.py assets SOURCE_ASSETS STAGED_ASSETS
        Copies the asset folder the page preloads, without what only the desktop's tests read
        (assets/scenes/test) and the game's own web pages (assets/pages, which the page step
        puts beside index.html), with the interface font cut down to the characters the game
        draws (src/engine/graphics/FontCharacters.h): 12 KB instead of 709 KB, and with the JSON
        files written without indentation. The build then bakes the font's atlas beside it
        (tools/bake_font).

    web_package.py page SOURCE_WEB_DIR OUT_DIR
        Beside the linked riverbite.{js,wasm,data}: writes the page (index.html, with the build's
        version and the size and SHA-256 of each file it downloads: its loading bar shows real
        progress and it never starts on files of two builds), the game's own pages
        (assets/pages: the privacy policy the game's Privacy buttons open), the app's icons and
        manifest, and the service worker that keeps the game, its pages included, for offline
        play, with the same version and the hash of every file it keeps: its cache is named
        after the version, so a new build replaces the old one whole. Then every file gets a
        brotli (.br) and a gzip (.gz) copy beside it for servers
        that send files precompressed (scripts/play --web, tests/browser/staticServer.mjs).

It runs with Debian's Python, which has fontTools and brotli (scripts/setup installs them).
"""

import base64
import gzip
import hashlib
import json
import re
import shutil
import struct
import sys
import zlib
from pathlib import Path

import brotli
from fontTools import subset

ROOT = Path(__file__).resolve().parent.parent
FONT = "DejaVuSans-Bold.ttf"
THEME = (0x1D, 0x3B, 0x2A)

# What the page downloads before the game can start, and the rest the worker keeps for offline
# (with the page itself, as ./ and index.html, and the game's own pages).
DOWNLOADS = ["riverbite.wasm", "riverbite.data", "riverbite.js"]
EXTRAS = ["manifest.webmanifest", "icon-192.png", "icon-512.png"]
# The game's own pages, opened in a tab of their own by the game's links (SystemLinks).
PAGES = ROOT / "assets" / "pages"


def font_characters():
    header = (ROOT / "src" / "engine" / "graphics" / "FontCharacters.h").read_text()
    first = int(re.search(r"kFontFirstAscii = (0x[0-9A-Fa-f]+)", header).group(1), 16)
    last = int(re.search(r"kFontLastAscii = (0x[0-9A-Fa-f]+)", header).group(1), 16)
    signs = re.search(r"kFontSigns\[\] = \{([^}]*)\}", header).group(1)
    return list(range(first, last + 1)) + [int(n, 16) for n in re.findall(r"0x[0-9A-Fa-f]+", signs)]


def cut_font(source, target):
    options = subset.Options()
    options.hinting = False  # the atlas is baked from outlines at one size; hints go unused
    options.layout_features = ["kern"]
    options.drop_tables += ["GSUB", "FFTM"]
    font = subset.load_font(str(source), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=font_characters())
    subsetter.subset(font)
    subset.save_font(font, str(target), options)


def stage_assets(source, staged):
    source, staged = Path(source), Path(staged)
    if staged.exists():
        shutil.rmtree(staged)
    shutil.copytree(source, staged, ignore=shutil.ignore_patterns(FONT))
    shutil.rmtree(staged / "scenes" / "test", ignore_errors=True)
    shutil.rmtree(staged / "pages", ignore_errors=True)
    cut_font(source / "fonts" / FONT, staged / "fonts" / FONT)
    # The scenes and tables without their indentation: a third fewer characters for the phone
    # to read through when it loads a scene (the menu's alone is 150 KB laid out for people).
    for data in staged.rglob("*.json"):
        text = json.dumps(json.loads(data.read_text(encoding="utf-8")), ensure_ascii=False,
                          separators=(",", ":"))
        data.write_text(text, encoding="utf-8")


def png(size, pixel):
    """A PNG of size x size pixels, pixel(x, y) giving (r, g, b, a)."""
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def icon(size):
    """The app icon: a crocodile's eye and snout rising from the river at dusk, drawn on the
    game's own green so it reads on any home screen (and survives a round mask)."""
    water = (0x2E, 0x6F, 0x8E)
    skin = (0x5C, 0x8A, 0x3A)
    eye = (0xF3, 0xD9, 0x4B)
    tooth = (0xF3, 0xEF, 0xD9)

    def pixel(px, py):
        x, y = (px + 0.5) / size, (py + 0.5) / size
        colour = THEME
        if y > 0.6:
            colour = water
        # The head: a long flat dome above the waterline; the eye a bump at its back.
        head = ((x - 0.5) / 0.36) ** 2 + ((y - 0.62) / 0.16) ** 2 < 1.0 and y < 0.64
        brow = ((x - 0.36) / 0.11) ** 2 + ((y - 0.46) / 0.1) ** 2 < 1.0
        if head or brow:
            colour = skin
        if ((x - 0.36) / 0.05) ** 2 + ((y - 0.45) / 0.045) ** 2 < 1.0:
            colour = eye
        if abs(x - 0.37) < 0.012 and abs(y - 0.45) < 0.035:
            colour = (0x10, 0x10, 0x10)
        # Teeth along the waterline.
        for tx in (0.56, 0.66, 0.76):
            if 0.6 <= y < 0.66 and abs(x - tx) < (0.66 - y) * 0.5:
                colour = tooth
        return (*colour, 255)

    return png(size, pixel)


def manifest():
    return json.dumps({
        "name": "Riverbite",
        "short_name": "Riverbite",
        "description": "Hunt as a crocodile along the river, twelve levels by touch.",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "any",
        "background_color": "#%02x%02x%02x" % THEME,
        "theme_color": "#%02x%02x%02x" % THEME,
        "icons": [
            {"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any maskable"},
            {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any maskable"},
        ],
    }, indent=2) + "\n"


def compress(file):
    data = file.read_bytes()
    Path(str(file) + ".br").write_bytes(brotli.compress(data, quality=11))
    Path(str(file) + ".gz").write_bytes(gzip.compress(data, compresslevel=9, mtime=0))


def integrity(data):
    """The Subresource Integrity value of `data`: what fetch() and the worker check bytes by."""
    return "sha256-" + base64.b64encode(hashlib.sha256(data).digest()).decode()


def pack_page(source_web, out):
    source_web, out = Path(source_web), Path(out)
    for old in out.glob("*.br"):
        old.unlink()
    for old in out.glob("*.gz"):
        old.unlink()
    (out / "manifest.webmanifest").write_text(manifest())
    pages = sorted(PAGES.glob("*.html"))
    for own in pages:
        shutil.copyfile(own, out / own.name)
    for size in (192, 512):
        target = out / f"icon-{size}.png"
        if not target.exists():  # the icons never change between builds; drawing them is slow
            target.write_bytes(icon(size))
    # The build's version is a hash of its files; the page and the worker both carry it, and the
    # size and hash of every file, so that neither ever takes a file of another build.
    files = {}
    digest = hashlib.sha256()
    for name in DOWNLOADS + EXTRAS + [own.name for own in pages]:
        data = (out / name).read_bytes()
        files[name] = {"size": len(data), "integrity": integrity(data)}
        digest.update(name.encode() + b"\0" + data)
    version = digest.hexdigest()[:16]
    page = (source_web / "index.html").read_text()
    build = {"version": version, "files": files}
    page = page.replace("/*BUILD*/{version: 'DEVELOPMENT', files: {}}",
                        json.dumps(build, sort_keys=True))
    (out / "index.html").write_text(page)
    page_integrity = integrity(page.encode())
    cached = [{"url": "./", "integrity": page_integrity},
              {"url": "index.html", "integrity": page_integrity}]
    cached += [{"url": name, "integrity": entry["integrity"]} for name, entry in files.items()]
    worker = (source_web / "sw.js").read_text()
    worker = worker.replace("'DEVELOPMENT'", json.dumps(version))
    worker = worker.replace("/*CACHED_FILES*/[]", json.dumps(cached))
    (out / "sw.js").write_text(worker)
    for file in sorted(out.iterdir()):
        if file.is_file() and file.suffix not in (".br", ".gz"):
            compress(file)


def main(argv):
    if len(argv) == 4 and argv[1] == "assets":
        stage_assets(argv[2], argv[3])
    elif len(argv) == 4 and argv[1] == "page":
        pack_page(argv[2], argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
