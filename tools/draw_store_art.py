#!/usr/bin/env python3
"""Draws the store pages' own pictures as SVG under data/Art/UI/store/.

Run from the repository root: python3 tools/draw_store_art.py
"""
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "Art", "UI", "store")


def badge_red():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="172" height="88" viewBox="0 0 172 88">'
            '<path d="M14 6 H158 L168 44 L158 82 H14 L4 44 Z" fill="#7f0000"/>'
            '<path d="M16 10 H156 L164 44 L156 76 H16 L8 44 Z" fill="#e53935"/>'
            '<path d="M16 10 H156 L160 28 H12 Z" fill="#ff8a80" fill-opacity="0.55"/></svg>')


def ribbon():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="680" height="44" viewBox="0 0 680 44">'
            '<defs><linearGradient id="r" x1="0" y1="0" x2="0" y2="44" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="#a1887f"/><stop offset="1" stop-color="#5d4037"/></linearGradient></defs>'
            '<path d="M0 4 H680 L664 22 L680 40 H0 L16 22 Z" fill="url(#r)"/>'
            '<path d="M20 8 H660" stroke="#d7ccc8" stroke-opacity="0.6" stroke-width="2"/></svg>')


def store_bg():
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="360" height="640" viewBox="0 0 360 640">',
             '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="640" gradientUnits="userSpaceOnUse">'
             '<stop offset="0" stop-color="#6d4c41"/><stop offset="1" stop-color="#3e2723"/></linearGradient></defs>',
             '<rect width="360" height="640" fill="url(#g)"/>']
    # Faint planks so the background reads as a shop wall, not a flat fill.
    for y in range(0, 640, 40):
        parts.append('<rect x="0" y="%d" width="360" height="2" fill="#000000" fill-opacity="0.12"/>' % y)
    parts.append('</svg>')
    return "".join(parts)


def glow():
    rays = []
    for i in range(12):
        a = i * math.pi / 6
        b = a + math.pi / 18
        x1, y1 = 128 + 128 * math.cos(a), 128 + 128 * math.sin(a)
        x2, y2 = 128 + 128 * math.cos(b), 128 + 128 * math.sin(b)
        rays.append('<path d="M128 128 L%.1f %.1f L%.1f %.1f Z" fill="#fff59d" fill-opacity="0.28"/>' % (x1, y1, x2, y2))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
            '<defs><radialGradient id="c" cx="128" cy="128" r="128" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="#fffde7" stop-opacity="0.9"/>'
            '<stop offset="1" stop-color="#ffd54f" stop-opacity="0"/></radialGradient></defs>'
            + "".join(rays) + '<circle cx="128" cy="128" r="128" fill="url(#c)"/></svg>')


def dim():
    # A textured dimmer: plain colour fills do not darken what lies under them on every back end.
    return '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16"><rect width="16" height="16" fill="#0d0806"/></svg>'


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, svg in (("badge_red", badge_red()), ("ribbon", ribbon()), ("store_bg", store_bg()), ("glow", glow()), ("dim", dim())):
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(svg + "\n")


if __name__ == "__main__":
    main()
