#!/usr/bin/env python3
"""Draws the program's icon (a blue tile with a thinned coastline, as in qt/ostrivel.svg) into
win32/ostrivel.ico, at 16, 32 and 48 pixels, with no library beyond Python's own.
usage: scripts/make-icon.py"""
import struct
from pathlib import Path

TILE = (0x8C, 0x5C, 0x1D, 0xFF)   # BGRA of #1d5c8c
LINE = (0xFF, 0xFF, 0xFF, 0xFF)
# The thinned coastline of the SVG, on its 64-unit grid.
POINTS = [(6, 46), (26, 40), (44, 30), (58, 14)]


def draw(size):
    scale = size / 64
    pixels = [[TILE] * size for _ in range(size)]
    width = max(1.0, 4 * scale) / 2
    for (x0, y0), (x1, y1) in zip(POINTS, POINTS[1:]):
        for y in range(size):
            for x in range(size):
                px, py = (x + 0.5) / scale, (y + 0.5) / scale
                dx, dy = x1 - x0, y1 - y0
                t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy)))
                distance = ((px - x0 - t * dx) ** 2 + (py - y0 - t * dy) ** 2) ** 0.5 * scale
                if distance <= width:
                    pixels[y][x] = LINE
    return pixels


def bitmap(size):
    pixels = draw(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = b"".join(bytes(c for pixel in row for c in pixel) for row in reversed(pixels))
    mask_row = b"\0" * (((size + 31) // 32) * 4)
    return header + rows + mask_row * size


def main():
    sizes = [16, 32, 48]
    images = [bitmap(size) for size in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for size, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    target = Path(__file__).resolve().parent.parent / "win32" / "ostrivel.ico"
    target.write_bytes(out + b"".join(images))
    print(f"wrote {target}")


if __name__ == "__main__":
    main()
