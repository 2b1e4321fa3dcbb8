#!/usr/bin/env python3
"""Makes a coverage as Mapgen text: CELLS x CELLS square rings whose sides are ragged and shared,
point for point, with their neighbours (each side made once from its place in the grid), STEPS
pieces a side, so a ring holds 4 * STEPS + 1 points; SIZE degrees a cell (default 1), from 0, 0.
usage: bench/make-grid.py CELLS STEPS OUT [SIZE]"""
import math
import sys


def side(x0, y0, dx, dy, steps, key):
    """The points of one side from its start to its end, its inside moved off the straight line
    by an amount fixed by the side's place, so both rings that hold it hold the same numbers."""
    points = []
    for s in range(steps + 1):
        t = s / steps
        off = 0.0 if s in (0, steps) else 0.2 * math.sin(7.0 * t * math.pi + key) * math.sin(t * math.pi)
        points.append((round(x0 + dx * t - dy * off, 9), round(y0 + dy * t + dx * off, 9)))
    return points


def main():
    cells, steps, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    size = float(sys.argv[4]) if len(sys.argv) > 4 else 1.0
    with open(out, "w") as f:
        for row in range(cells):
            for col in range(cells):
                x, y = col * size, row * size
                bottom = side(x, y, size, 0, steps, row * 1000 + col)
                right = side(x + size, y, 0, size, steps, 500000 + row * 1000 + col + 1)
                top = side(x, y + size, size, 0, steps, (row + 1) * 1000 + col)
                left = side(x, y, 0, size, steps, 500000 + row * 1000 + col)
                ring = bottom[:-1] + right[:-1] + top[::-1][:-1] + left[::-1]
                f.write("# -b\n")
                f.writelines(f"{x!r}\t{y!r}\n" for x, y in ring)


main()
