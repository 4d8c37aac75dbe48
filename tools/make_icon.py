#!/usr/bin/env python3
"""Draws the desktop icon, packaging/riverbite.png (256 x 256): a crocodile's head rising from
river water. Run it again after changing the drawing; the PNG is committed."""
import math
import struct
import sys
import zlib
from pathlib import Path

SIZE = 256


def colour_at(x, y):
    cx, cy = SIZE / 2, SIZE / 2
    # A rounded square of river blue, transparent outside.
    margin, radius = 12, 44
    dx = max(abs(x - cx) - (cx - margin - radius), 0)
    dy = max(abs(y - cy) - (cy - margin - radius), 0)
    if math.hypot(dx, dy) > radius:
        return (0, 0, 0, 0)
    water = (32, 104, 150, 255) if (y // 18) % 2 else (38, 118, 166, 255)
    # The snout: a long flat ellipse just above the water line, with a darker back.
    sx, sy = (x - 120) / 92.0, (y - 140) / 30.0
    if sx * sx + sy * sy <= 1.0 and y < 160:
        return (58, 122, 50, 255) if y > 128 else (44, 96, 38, 255)
    # The eye bump and its eye.
    ex, ey = x - 176, y - 112
    if ex * ex + ey * ey <= 26 * 26 and y < 150:
        if (x - 180) ** 2 + (y - 106) ** 2 <= 9 * 9:
            return (238, 206, 64, 255) if abs(x - 180) > 2 else (20, 20, 16, 255)
        return (44, 96, 38, 255)
    # Teeth along the jaw line.
    if 150 <= y <= 158 and 40 <= x <= 200 and (x // 12) % 2 == 0 and y - 150 <= 8 - (x % 12):
        return (240, 240, 228, 255)
    return water


def png(width, height, pixels):
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else \
        Path(__file__).resolve().parent.parent / "packaging" / "riverbite.png"
    rows = [[colour_at(x, y) for x in range(SIZE)] for y in range(SIZE)]
    out.write_bytes(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main()
