#!/usr/bin/env python3
"""Writes an SVG test grid: N closed paths of 100 cubic pieces each, in one group.

Usage: make_grid.py N OUT.svg

Each path is a wavy ring in its own grid cell, written with absolute
coordinates to three decimals, as drawing programs usually save them.
"""
import math
import sys

PIECES = 100
CELL = 40.0


def ring(cx, cy, seed):
    """The path data of one closed ring of PIECES cubic pieces around (cx, cy)."""
    points = []
    for i in range(PIECES):
        t = 2 * math.pi * i / PIECES
        r = 15 + 3 * math.sin(5 * t + seed)
        points.append((cx + r * math.cos(t), cy + r * math.sin(t), t, r))
    k = 2 * math.pi / PIECES / 3
    parts = ["M%.3f %.3f" % points[0][:2]]
    for i in range(PIECES):
        x0, y0, t0, r0 = points[i]
        x1, y1, t1, r1 = points[(i + 1) % PIECES]
        # Handles along the tangent of the circle through each point.
        c1 = (x0 - r0 * k * math.sin(t0), y0 + r0 * k * math.cos(t0))
        c2 = (x1 + r1 * k * math.sin(t1), y1 - r1 * k * math.cos(t1))
        parts.append("C%.3f %.3f %.3f %.3f %.3f %.3f" % (c1 + c2 + (x1, y1)))
    parts.append("Z")
    return " ".join(parts)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_grid.py PATHS OUT.svg")
    count = int(sys.argv[1])
    side = max(1, math.ceil(math.sqrt(count)))
    size = side * CELL
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        out.write('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" '
                  'viewBox="0 0 %g %g">\n' % (size, size, size, size))
        out.write('  <g id="grid">\n')
        for n in range(count):
            cx = (n % side + 0.5) * CELL
            cy = (n // side + 0.5) * CELL
            out.write('    <path id="p%d" fill="#3070c0" stroke="#000000" stroke-width="0.5" '
                      'd="%s"/>\n' % (n, ring(cx, cy, n * 0.37)))
        out.write("  </g>\n</svg>\n")


if __name__ == "__main__":
    main()
