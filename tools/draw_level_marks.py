#!/usr/bin/env python3
"""Draws the level marks beside the colour ring of a tower: one shape per step of the colour
ramp, so a level reads without telling colours apart. White shapes with a dark edge; the game
tints them with the level colour."""
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "Art", "Board")


def polygon(n, r=40, rot=-90, inner=None):
    pts = []
    steps = n * 2 if inner else n
    for i in range(steps):
        a = math.radians(rot + 360.0 * i / steps)
        rr = inner if inner and i % 2 else r
        pts.append(f"{50 + rr * math.cos(a):.1f},{50 + rr * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}"/>'


SHAPES = [
    '<circle cx="50" cy="50" r="36"/>',                       # 1 circle
    polygon(3, 44, -90),                                      # 2 triangle
    '<rect x="16" y="16" width="68" height="68"/>',           # 3 square
    polygon(4, 44, -90),                                      # 4 diamond
    polygon(5, 42, -90),                                      # 5 pentagon
    polygon(6, 42, 0),                                        # 6 hexagon
    polygon(5, 44, -90, inner=19),                            # 7 star
    '<path d="M38 12h24v26h26v24h-26v26h-24v-26h-26v-24h26z"/>',  # 8 cross
    polygon(3, 44, 90),                                       # 9 triangle down
    '<circle cx="50" cy="50" r="38"/><circle cx="50" cy="50" r="16" fill="#1b1f2a"/>',  # 10 ring with dot
]


def main(argv):
    os.makedirs(OUT, exist_ok=True)
    check = "--check" in argv
    stale = []
    for i, shape in enumerate(SHAPES, start=1):
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" width="64" height="64">'
               f'<g fill="#ffffff" stroke="#1b1f2a" stroke-width="7" stroke-linejoin="round">{shape}</g></svg>\n')
        path = os.path.join(OUT, f"level_mark_{i}.svg")
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == svg:
            continue
        if check:
            stale.append(path)
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(svg)
    for path in stale:
        print("stale:", path)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
