#!/usr/bin/env python3
"""Draws the game's own art as SVG text: board, grounds, paths, decorations, effects and interface.

    python3 tools/draw_art.py           write every picture under data/Art/
    python3 tools/draw_art.py --check   write nothing; exit 1 naming every file that differs

Pictures use only what the game's SVG rasteriser draws (paths, basic shapes, linear and
radial gradients, opacity, transforms): no text, filters, patterns, clip paths or <use>.
Ground and path tiles repeat seamlessly: shapes near an edge are drawn again one tile over.
ENTRIES maps each logical name to its data-relative file; tools/pick_icons.py merges it into
data/Art/icons.json. Standard library only; fixed seeds, byte-for-byte deterministic output.
"""

import argparse
import filecmp
import math
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

TECHNOLOGY = ["OfflineReward", "CriticalDamage", "TowerRange", "Damage", "CriticalProbability", "ShootSpeed",
              "MonsterHpReduce", "BossHpReduce", "SkillChargeReduce", "PropProbability", "AutoMergeTime",
              "BuyTowerUpgrade", "DebrisUseReduce", "DebrisGotIncrease"]
BOX_TYPES = ["ADS", "Normal", "Super", "Chapter", "Boss", "CardLevel"]
QUALITY_COLOURS = ["#43a047", "#1e88e5", "#8e24aa", "#fb8c00"]  # quality 0..3: green, blue, purple, orange


class Rng:
    """A small LCG so the pictures never depend on the library's generator."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0

    def uniform(self, a, b):
        return a + (b - a) * self.next()

    def pick(self, items):
        return items[int(self.next() * len(items)) % len(items)]


def f(v):
    """Short, stable number text."""
    t = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if t in ("-0", "") else t


def shade(colour, k):
    """Colour scaled towards black (k < 1) or white (k > 1)."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    if k <= 1:
        r, g, b = (int(c * k) for c in (r, g, b))
    else:
        t = min(k - 1, 1)
        r, g, b = (int(c + (255 - c) * t) for c in (r, g, b))
    return f"#{r:02x}{g:02x}{b:02x}"


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f"{d}{body}</svg>\n")


def lin(gid, stops, x1, y1, x2, y2):
    """A linear gradient in picture units (the rasteriser is unreliable with bounding-box units)."""
    s = "".join(f'<stop offset="{f(o)}" stop-color="{c}"' + (f' stop-opacity="{f(a)}"' if a != 1 else "") + "/>"
                for o, c, a in stops)
    return (f'<linearGradient id="{gid}" x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}" '
            f'gradientUnits="userSpaceOnUse">{s}</linearGradient>')


def rad(gid, stops, cx, cy, r):
    s = "".join(f'<stop offset="{f(o)}" stop-color="{c}"' + (f' stop-opacity="{f(a)}"' if a != 1 else "") + "/>"
                for o, c, a in stops)
    return (f'<radialGradient id="{gid}" cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" gradientUnits="userSpaceOnUse">'
            f"{s}</radialGradient>")


def rect(x, y, w, h, fill, rx=0, extra=""):
    r = f' rx="{f(rx)}"' if rx else ""
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}"{r} fill="{fill}"{extra}/>'


def circle(cx, cy, r, fill, extra=""):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{fill}"{extra}/>'


def ellipse(cx, cy, rx, ry, fill, extra=""):
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{fill}"{extra}/>'


def poly(points, fill, extra=""):
    pts = " ".join(f"{f(x)},{f(y)}" for x, y in points)
    return f'<polygon points="{pts}" fill="{fill}"{extra}/>'


def path(d, fill, extra=""):
    return f'<path d="{d}" fill="{fill}"{extra}/>'


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def blob_points(rng, cx, cy, r, n=9, jitter=0.25):
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        rr = r * (1 + rng.uniform(-jitter, jitter))
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def wrapped(size, x, y, margin, draw):
    """Draws a shape and its copies across the tile edges it comes near."""
    out = []
    for dx in (-size, 0, size):
        for dy in (-size, 0, size):
            if -margin <= x + dx <= size + margin and -margin <= y + dy <= size + margin:
                out.append(draw(x + dx, y + dy))
    return "".join(out)


# ---- board ---------------------------------------------------------------------------------------

def platform_tile(top, edge, detail):
    body = (rect(3, 8, 58, 53, edge, 9) + rect(3, 3, 58, 53, top, 9)
            + rect(7, 6, 50, 46, shade(top, 1.12), 7) + detail)
    return svg(64, 64, body)


def platform_bench():
    wood = "#b07a48"
    planks = "".join(rect(8, 7 + i * 11.5, 48, 1.6, shade(wood, 0.72)) for i in range(1, 4))
    nails = "".join(circle(x, y, 1.3, "#6d4c33") for x in (11, 53) for y in (10, 48))
    return platform_tile(wood, "#6d4c33", planks + nails)


def platform_battle():
    stone = "#8d9aa8"
    joints = rect(31, 6, 1.8, 46, shade(stone, 0.8)) + rect(7, 28, 50, 1.8, shade(stone, 0.8))
    rim = rect(6, 5, 52, 48, "none", 7, ' stroke="#5ec8ff" stroke-width="2" stroke-opacity="0.8"')
    return platform_tile(stone, "#4f5a66", joints + rim)


def padlock(cx, cy, s, colour):
    shackle = (f'<path d="M{f(cx - 5 * s)} {f(cy)} V{f(cy - 4 * s)} A{f(5 * s)} {f(5 * s)} 0 0 1 {f(cx + 5 * s)} '
               f'{f(cy - 4 * s)} V{f(cy)}" fill="none" stroke="{colour}" stroke-width="{f(2.6 * s)}"/>')
    return (shackle + rect(cx - 8 * s, cy, 16 * s, 12 * s, colour, 2.5 * s)
            + circle(cx, cy + 5 * s, 1.8 * s, shade(colour, 0.4)))


def platform_locked():
    return platform_tile("#59606a", "#33383f", padlock(32, 27, 1.0, "#c9ced6"))


def marker(colour, width, opacity, dash=""):
    d = f' stroke-dasharray="{dash}"' if dash else ""
    glow = rect(4, 4, 56, 56, colour, 9, f' fill-opacity="{f(opacity * 0.35)}"')
    ring = rect(5, 5, 54, 54, "none", 8,
                f' stroke="{colour}" stroke-width="{f(width)}" stroke-opacity="{f(opacity)}"{d}')
    return glow + ring


def marker_can_merge():
    arrow = poly([(32, 16), (44, 30), (37, 30), (37, 46), (27, 46), (27, 30), (20, 30)], "#b9f6ca",
                 ' fill-opacity="0.9"')
    return svg(64, 64, marker("#00e676", 4, 0.95) + arrow)


def trash_body():
    defs = lin("tb", [(0, "#90a4ae", 1), (1, "#546e7a", 1)], 8, 0, 56, 0)
    shape = path("M8 4 H56 L51 54 Q50.5 56 48 56 H16 Q13.5 56 13 54 Z", "url(#tb)")
    ribs = "".join(rect(x, 10, 3, 40, "#455a64", 1.5, ' fill-opacity="0.7"') for x in (20, 30.5, 41))
    rim = rect(6, 2, 52, 5, "#37474f", 2)
    return svg(64, 56, shape + ribs + rim, defs)


def trash_lid():
    # Drawn on its own so the lid can swing open above the body.
    defs = lin("tl", [(0, "#b0bec5", 1), (1, "#607d8b", 1)], 0, 6, 0, 15)
    return svg(64, 16, rect(25, 1, 14, 6, "none", 3, ' stroke="#37474f" stroke-width="2.5"')
               + path("M3 14 Q4 7 12 6 H52 Q60 7 61 14 Z", "url(#tl)")
               + rect(2, 12.5, 60, 3, "#37474f", 1.5), defs)


def range_ring():
    # The ring fills the picture: its width is the diameter.
    defs = rad("rr", [(0, "#ffffff", 0.02), (0.85, "#ffffff", 0.12), (1, "#ffffff", 0.3)], 128, 128, 128)
    return svg(256, 256, circle(128, 128, 126, "url(#rr)")
               + circle(128, 128, 125, "none", ' stroke="#ffffff" stroke-width="5" stroke-opacity="0.9"')
               + circle(128, 128, 116, "none",
                        ' stroke="#ffffff" stroke-width="2" stroke-opacity="0.45" stroke-dasharray="10 8"'))


# ---- grounds and paths ---------------------------------------------------------------------------

SCENES = {
    # scene: (ground, ground detail colours, path, path detail, seed)
    "YongChi_1": ("#6fbf4a", ["#5aa83a", "#86d35e", "#4e9a33"], "#c9a46a", ["#b38f57", "#dcbb83"], 11),
    "BingYuan": ("#e4f1fb", ["#c9def0", "#ffffff", "#b7d3ea"], "#9fb9cf", ["#8aa5bc", "#b5cde0"], 12),
    "GongChang": ("#7d848c", ["#6b727a", "#8f969e", "#5f666e"], "#4a4f55", ["#f2b705", "#3d4146"], 13),
    "TaiKong": ("#2a2350", ["#3a3170", "#ffffff", "#1e1a3c"], "#4b4470", ["#5d5590", "#3b3560"], 14),
    "JiaoWai": ("#a8c256", ["#94ad47", "#c2d86d", "#d9c36a"], "#b88a55", ["#a07645", "#cfa06b"], 15),
    "Orgrimmar1": ("#c97b45", ["#b86a36", "#d98e57", "#a35a2c"], "#8a5a3a", ["#74492d", "#a06c48"], 16),
    "Orgrimmar2": ("#3b2f2f", ["#4a3b3a", "#ff6d00", "#2c2222"], "#5a4a44", ["#ff9100", "#463a35"], 17),
    "JinBiGuan": ("#e7c25a", ["#d4ad45", "#f5d878", "#c99a2e"], "#b98f3e", ["#ffe082", "#a57c30"], 18),
}


def ground_tile(scene):
    base, cols, _, _, seed = SCENES[scene]
    rng = Rng(seed)
    n = 128
    parts = [rect(0, 0, n, n, base)]
    if scene == "GongChang":
        # Riveted steel plates.
        for gx in (0, 64):
            for gy in (0, 64):
                parts.append(rect(gx + 2, gy + 2, 60, 60, cols[rng.pick([0, 1])], 3))
                parts.extend(circle(gx + x, gy + y, 2, cols[2]) for x in (7, 57) for y in (7, 57))
        return svg(n, n, "".join(parts))
    for _ in range(26):
        x, y = rng.uniform(0, n), rng.uniform(0, n)
        r = rng.uniform(6, 16)
        c = rng.pick([cols[0], cols[2]])
        pts = blob_points(rng, 0, 0, r, 8, 0.3)
        parts.append(wrapped(n, x, y, r * 1.4, lambda px, py, pts=pts, c=c: poly(
            [(px + a, py + b) for a, b in pts], c, ' fill-opacity="0.55"')))
    for _ in range(34):
        x, y = rng.uniform(0, n), rng.uniform(0, n)
        if scene in ("YongChi_1", "JiaoWai"):
            h = rng.uniform(4, 7)
            parts.append(wrapped(n, x, y, 8, lambda px, py, h=h: path(
                f"M{f(px - 2)} {f(py)} L{f(px - 0.5)} {f(py - h)} L{f(px + 0.6)} {f(py)} L{f(px + 2)} {f(py - h * 0.8)} "
                f"L{f(px + 2.6)} {f(py)} Z", cols[1])))
        elif scene == "TaiKong":
            r = rng.uniform(0.5, 1.6)
            parts.append(wrapped(n, x, y, 3, lambda px, py, r=r: circle(px, py, r, cols[1], ' fill-opacity="0.8"')))
        elif scene == "BingYuan":
            r = rng.uniform(1, 2.2)
            parts.append(wrapped(n, x, y, 4, lambda px, py, r=r: poly(star_points(px, py, r * 2, r * 0.5, 4),
                                                                       cols[1])))
        elif scene == "Orgrimmar2":
            w = rng.uniform(6, 14)
            a = rng.uniform(0, math.pi)
            dx, dy = math.cos(a) * w, math.sin(a) * w
            parts.append(wrapped(n, x, y, w + 2, lambda px, py, dx=dx, dy=dy: path(
                f"M{f(px)} {f(py)} L{f(px + dx)} {f(py + dy)}", "none",
                f' stroke="{cols[1]}" stroke-width="1.4" stroke-opacity="0.85" stroke-linecap="round"')))
        elif scene == "JinBiGuan":
            r = rng.uniform(1.5, 3)
            parts.append(wrapped(n, x, y, 4, lambda px, py, r=r: ellipse(px, py, r, r * 0.6, cols[1])))
        else:
            r = rng.uniform(0.8, 2)
            parts.append(wrapped(n, x, y, 3, lambda px, py, r=r: circle(px, py, r, cols[1], ' fill-opacity="0.7"')))
    if scene == "YongChi_1":
        for _ in range(6):
            x, y = rng.uniform(0, n), rng.uniform(0, n)
            c = rng.pick(["#ffeb3b", "#ffffff", "#f48fb1"])
            parts.append(wrapped(n, x, y, 4, lambda px, py, c=c: "".join(
                circle(px + 2 * math.cos(k * 1.2566), py + 2 * math.sin(k * 1.2566), 1.3, c) for k in range(5))
                + circle(px, py, 1, "#ff9800")))
    if scene == "TaiKong":
        for _ in range(3):
            x, y, r = rng.uniform(0, n), rng.uniform(0, n), rng.uniform(6, 11)
            parts.append(wrapped(n, x, y, r + 2, lambda px, py, r=r: circle(px, py, r, cols[2])
                                 + circle(px + r * 0.15, py + r * 0.15, r * 0.8, cols[0])))
    return svg(n, n, "".join(parts))


def path_tile(scene):
    _, _, base, cols, seed = SCENES[scene]
    rng = Rng(seed + 100)
    n = 128
    parts = [rect(0, 0, n, n, base)]
    if scene == "GongChang":
        # A conveyor of plates with hazard edges.
        parts.extend(rect(0, y, n, 8, cols[0]) for y in (0, 120))
        parts.extend(poly([(x, 0), (x + 8, 0), (x + 16, 8), (x + 8, 8)], "#222222") for x in range(-8, n, 16))
        parts.extend(poly([(x, 120), (x + 8, 120), (x + 16, 128), (x + 8, 128)], "#222222") for x in range(-8, n, 16))
        parts.extend(rect(x, 14, 3, 100, cols[1]) for x in range(8, n, 32))
        return svg(n, n, "".join(parts))
    for _ in range(18 if scene != "TaiKong" else 10):
        x, y = rng.uniform(0, n), rng.uniform(0, n)
        r = rng.uniform(4, 10)
        c = rng.pick(cols)
        pts = blob_points(rng, 0, 0, r, 7, 0.3)
        parts.append(wrapped(n, x, y, r * 1.4, lambda px, py, pts=pts, c=c: poly(
            [(px + a, py + b) for a, b in pts], c, ' fill-opacity="0.8"')))
    for _ in range(40):
        x, y = rng.uniform(0, n), rng.uniform(0, n)
        r = rng.uniform(0.8, 1.8)
        parts.append(wrapped(n, x, y, 3, lambda px, py, r=r: circle(px, py, r, cols[0])))
    if scene == "TaiKong":
        parts.extend(rect(x, 0, 2, n, "#7c6fd0", 0, ' fill-opacity="0.6"') for x in (10, 116))
    return svg(n, n, "".join(parts))


# ---- decorations ---------------------------------------------------------------------------------

def deco_tree():
    return svg(64, 80, ellipse(32, 76, 16, 4, "#000000", ' fill-opacity="0.2"') + rect(28, 46, 8, 30, "#7b4f2c", 2)
               + circle(32, 30, 20, "#3e8e3a") + circle(20, 38, 13, "#357d31") + circle(44, 38, 13, "#357d31")
               + circle(28, 22, 10, "#56ad4f") + circle(26, 20, 4, "#7fcf73", ' fill-opacity="0.6"'))


def pine(snow):
    tiers = [(58, 28, 30), (44, 22, 16), (30, 15, 4)]
    body = ellipse(32, 76, 14, 3.5, "#000000", ' fill-opacity="0.2"') + rect(29, 60, 6, 16, "#6d4526")
    for base, half, top in tiers:
        body += poly([(32 - half, base + 6), (32, top), (32 + half, base + 6)], "#2e6b3f")
        body += poly([(32, top), (32 + half, base + 6), (32 + half * 0.3, base + 6)], "#245634")
        if snow:
            body += poly([(32 - half * 0.45, top + (base - top) * 0.45), (32, top),
                          (32 + half * 0.45, top + (base - top) * 0.45), (32, top + (base - top) * 0.3)], "#ffffff")
    return svg(64, 80, body)


def deco_rock(snow=False, lava=False):
    rng = Rng(21 if not lava else 23)
    pts = [(6, 50), (10, 30), (22, 16), (40, 14), (54, 26), (60, 50)]
    pts = [(x + rng.uniform(-2, 2), y + rng.uniform(-2, 2)) for x, y in pts]
    colour = "#8a8f96" if not lava else "#3a302e"
    body = ellipse(33, 52, 28, 5, "#000000", ' fill-opacity="0.2"') + poly(pts, colour)
    body += poly([(22, 16), (40, 14), (54, 26), (34, 30)], shade(colour, 1.25))
    if snow:
        body += poly([(12, 28), (22, 15), (40, 13), (55, 25), (44, 24), (30, 22), (18, 30)], "#ffffff")
    if lava:
        body += path("M14 46 L22 34 L30 38 L38 28 M30 38 L34 48", "none",
                     ' stroke="#ff6d00" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round"')
    return svg(64, 56, body)


def deco_crystal():
    body = ellipse(32, 74, 22, 4, "#000000", ' fill-opacity="0.2"')
    for cx, h, w, c in [(20, 40, 9, "#4dd0e1"), (44, 46, 10, "#26c6da"), (32, 62, 12, "#80deea")]:
        top = 74 - h
        body += poly([(cx - w / 2, 72), (cx - w / 2, top + 8), (cx, top), (cx + w / 2, top + 8), (cx + w / 2, 72)], c)
        body += poly([(cx, top), (cx + w / 2, top + 8), (cx + w / 2, 72), (cx, 72)], shade(c, 0.75))
    return svg(64, 80, body)


def deco_bush():
    return svg(64, 44, ellipse(32, 40, 26, 4, "#000000", ' fill-opacity="0.2"') + circle(18, 28, 12, "#43a047")
               + circle(46, 28, 12, "#43a047") + circle(32, 22, 15, "#4caf50") + circle(28, 16, 5, "#81c784")
               + circle(40, 30, 2.2, "#e53935") + circle(22, 24, 2.2, "#e53935"))


def deco_crate():
    wood, dark = "#c18d52", "#7a5230"
    return svg(64, 64, rect(6, 6, 52, 52, wood, 3) + rect(6, 6, 52, 52, "none", 3, f' stroke="{dark}" stroke-width="4"')
               + path("M10 10 L54 54 M54 10 L10 54", "none", f' stroke="{dark}" stroke-width="5"'))


def deco_barrel():
    return svg(48, 64, ellipse(24, 60, 20, 4, "#000000", ' fill-opacity="0.2"') + rect(6, 8, 36, 50, "#c62828", 6)
               + rect(6, 18, 36, 4, "#8e1b1b") + rect(6, 44, 36, 4, "#8e1b1b") + ellipse(24, 9, 18, 5, "#e35d5d")
               + poly([(24, 27), (31, 39), (17, 39)], "#ffd600"))


def deco_gear():
    pts = []
    for i in range(32):
        a = 2 * math.pi * i / 32
        r = 28 if (i // 2) % 2 == 0 else 22
        pts.append((32 + r * math.cos(a), 32 + r * math.sin(a)))
    return svg(64, 64, poly(pts, "#9aa3ab") + circle(32, 32, 16, "#7a838b") + circle(32, 32, 7, "#4a5157"))


def deco_asteroid():
    rng = Rng(31)
    return svg(64, 64, poly(blob_points(rng, 32, 32, 26, 11, 0.18), "#6d6480")
               + circle(24, 26, 6, "#564e68") + circle(40, 40, 8, "#564e68") + circle(42, 22, 3.5, "#564e68")
               + circle(22, 24, 2, "#8a82a0"))


def deco_planet():
    defs = rad("pl", [(0, "#ffb74d", 1), (1, "#e65100", 1)], 26, 26, 26)
    return svg(64, 64, ellipse(32, 34, 30, 8, "none", ' stroke="#ffe0b2" stroke-width="3" stroke-opacity="0.7"')
               + circle(32, 32, 18, "url(#pl)")
               + path("M2.5 35 Q32 48 61.5 33", "none", ' stroke="#ffe0b2" stroke-width="3"'), defs)


def deco_haystack():
    body = ellipse(32, 54, 28, 5, "#000000", ' fill-opacity="0.2"') + path("M4 54 Q6 10 32 8 Q58 10 60 54 Z", "#e0b84a")
    body += "".join(path(f"M{x} 52 Q{x + 2} 30 {x + 6} 16", "none", ' stroke="#b88f2c" stroke-width="1.6"')
                    for x in (12, 22, 32, 42))
    return svg(64, 60, body)


def deco_fence():
    wood = "#a1724a"
    body = rect(0, 20, 64, 6, wood) + rect(0, 36, 64, 6, wood)
    body += "".join(poly([(x, 52), (x, 10), (x + 5, 5), (x + 10, 10), (x + 10, 52)], shade(wood, 1.1))
                    for x in (4, 27, 50))
    return svg(64, 56, body)


def deco_flower():
    body = rect(31, 30, 2.5, 26, "#388e3c") + ellipse(26, 44, 6, 3, "#4caf50") + ellipse(38, 40, 6, 3, "#4caf50")
    body += "".join(circle(32 + 7 * math.cos(k * 1.2566 - 1.57), 22 + 7 * math.sin(k * 1.2566 - 1.57), 6, "#f06292")
                    for k in range(5))
    return svg(64, 60, body + circle(32, 22, 5, "#ffd54f"))


def deco_gold_pile():
    body = ellipse(32, 54, 28, 5, "#000000", ' fill-opacity="0.2"')
    for x, y in [(14, 48), (26, 50), (38, 49), (50, 48), (20, 40), (32, 41), (44, 40), (26, 32), (38, 32), (32, 24)]:
        body += ellipse(x, y, 8, 4.5, "#c99a2e") + ellipse(x, y - 1.5, 8, 4.5, "#ffd54f")
    return svg(64, 60, body)


def deco_torch():
    defs = rad("fl", [(0, "#fff59d", 1), (0.5, "#ff9800", 1), (1, "#ff5722", 0)], 32, 20, 14)
    return svg(64, 80, rect(29, 26, 6, 50, "#5d4037", 2) + rect(25, 24, 14, 6, "#424242", 2)
               + path("M32 2 Q44 16 38 24 H26 Q20 16 32 2 Z", "url(#fl)") + circle(32, 20, 14, "url(#fl)",
                                                                                 ' fill-opacity="0.5"'), defs)


# ---- effects and projectiles ----------------------------------------------------------------------

def beam():
    defs = lin("bm", [(0, "#40c4ff", 0), (0.3, "#40c4ff", 0.7), (0.45, "#ffffff", 1), (0.55, "#ffffff", 1),
                      (0.7, "#40c4ff", 0.7), (1, "#40c4ff", 0)], 0, 0, 0, 32)
    return svg(256, 32, rect(0, 0, 256, 32, "url(#bm)"), defs)


def lightning():
    rng = Rng(41)
    pts = [(0, 16)]
    for i in range(1, 16):
        pts.append((i * 16, 16 + rng.uniform(-10, 10)))
    pts.append((256, 16))
    d = "M" + " L".join(f"{f(x)} {f(y)}" for x, y in pts)
    return svg(256, 32, path(d, "none", ' stroke="#448aff" stroke-width="7" stroke-opacity="0.45" '
                                       'stroke-linejoin="round" stroke-linecap="round"')
               + path(d, "none", ' stroke="#e3f2fd" stroke-width="2.5" stroke-linejoin="round" stroke-linecap="round"'))


def burst(gid, inner, outer, rays):
    defs = rad(gid, [(0, "#ffffff", 1), (0.35, inner, 0.9), (1, outer, 0)], 64, 64, 60)
    body = circle(64, 64, 60, f"url(#{gid})")
    for i in range(rays):
        a = 2 * math.pi * i / rays
        tip = (64 + 62 * math.cos(a), 64 + 62 * math.sin(a))
        side1 = (64 + 14 * math.cos(a + 0.28), 64 + 14 * math.sin(a + 0.28))
        side2 = (64 + 14 * math.cos(a - 0.28), 64 + 14 * math.sin(a - 0.28))
        body += poly([side1, tip, side2], inner, ' fill-opacity="0.75"')
    return svg(128, 128, body + circle(64, 64, 12, "#ffffff"), defs)


def shadow():
    defs = rad("sh", [(0, "#000000", 0.55), (1, "#000000", 0)], 64, 64, 64)
    return svg(128, 64, ellipse(64, 32, 62, 30, "url(#sh)", ' transform="translate(0 0)"'), defs)


def arrow():
    return svg(64, 16, rect(8, 7, 44, 2.4, "#8d6e63") + poly([(52, 2), (63, 8), (52, 14), (55, 8)], "#cfd8dc")
               + poly([(0, 3), (12, 7), (12, 9), (0, 13), (4, 8)], "#e53935"))


def orb():
    defs = rad("ob", [(0, "#ffffff", 1), (0.35, "#fff59d", 0.95), (0.7, "#ffca28", 0.5), (1, "#ffca28", 0)], 32, 32, 32)
    return svg(64, 64, circle(32, 32, 32, "url(#ob)"), defs)


def shell():
    defs = rad("sl", [(0, "#9e9e9e", 1), (1, "#212121", 1)], 12, 12, 18)
    return svg(32, 32, circle(16, 16, 13, "url(#sl)") + circle(11, 11, 3.5, "#ffffff", ' fill-opacity="0.5"'), defs)


def slow_ring():
    return svg(128, 64, ellipse(64, 32, 58, 26, "#4fc3f7", ' fill-opacity="0.25"')
               + ellipse(64, 32, 58, 26, "none", ' stroke="#b3e5fc" stroke-width="4" stroke-dasharray="14 8"'))


# ---- interface ---------------------------------------------------------------------------------

BUTTON_COLOURS = {"green": "#43a047", "blue": "#1e88e5", "yellow": "#fbc02d", "red": "#e53935",
                  "purple": "#8e24aa", "grey": "#8d99a6"}


def button(colour):
    defs = lin("bt", [(0, shade(colour, 1.3), 1), (0.5, colour, 1), (1, shade(colour, 0.85), 1)], 0, 2, 0, 64)
    return svg(192, 72, rect(2, 8, 188, 62, shade(colour, 0.55), 18) + rect(2, 2, 188, 62, "url(#bt)", 18)
               + rect(12, 7, 168, 14, "#ffffff", 7, ' fill-opacity="0.3"'), defs)


def round_button(colour):
    defs = rad("rb", [(0, shade(colour, 1.35), 1), (1, colour, 1)], 34, 28, 36)
    return svg(80, 80, circle(40, 44, 36, shade(colour, 0.55)) + circle(40, 38, 36, "url(#rb)")
               + circle(40, 38, 33, "none", ' stroke="#ffffff" stroke-width="2" stroke-opacity="0.5"')
               + ellipse(40, 18, 20, 8, "#ffffff", ' fill-opacity="0.3"'), defs)


def panel(fill, edge, inner):
    return svg(256, 256, rect(0, 4, 256, 252, "#000000", 24, ' fill-opacity="0.35"') + rect(0, 0, 256, 250, edge, 24)
               + rect(6, 6, 244, 238, fill, 19) + rect(14, 14, 228, 222, inner, 14))


def bar(colours, h=24, w=256, dark=False):
    if dark:
        return svg(w, h, rect(0, 0, w, h, "#1b1f24", h / 2) + rect(2, 2, w - 4, h - 4, "#2f353d", (h - 4) / 2))
    defs = lin("br", [(0, shade(colours, 1.3), 1), (0.55, colours, 1), (1, shade(colours, 0.75), 1)], 0, 0, 0, h)
    return svg(w, h, rect(0, 0, w, h, "url(#br)", h / 2) + rect(h / 3, 3, w - h * 2 / 3, h / 4, "#ffffff", h / 8,
                                                                ' fill-opacity="0.35"'), defs)


def coin():
    defs = rad("cn", [(0, "#fff59d", 1), (0.7, "#ffca28", 1), (1, "#f9a825", 1)], 26, 24, 34)
    return svg(64, 64, circle(32, 34, 29, "#c17900") + circle(32, 31, 29, "url(#cn)")
               + circle(32, 31, 21, "none", ' stroke="#e69500" stroke-width="3"')
               + poly(star_points(32, 31, 12, 5.5), "#f57f17") + ellipse(22, 18, 7, 4, "#ffffff", ' fill-opacity="0.55"'),
               defs)


def level_badge():
    shield = "M32 3 L58 12 V32 Q58 52 32 62 Q6 52 6 32 V12 Z"
    inner = "M32 9 L52 16 V32 Q52 47 32 56 Q12 47 12 32 V16 Z"
    defs = lin("lb", [(0, "#64b5f6", 1), (1, "#1565c0", 1)], 0, 9, 0, 56)
    return svg(64, 64, path(shield, "#ffca28") + path(inner, "url(#lb)") + poly(star_points(32, 9, 6, 2.6), "#fff8e1"),
               defs)


def star(on):
    fill, edge = ("#ffd54f", "#f57f17") if on else ("#9e9e9e", "#616161")
    return svg(64, 64, poly(star_points(32, 34, 30, 13), edge) + poly(star_points(32, 32, 27, 11.5), fill)
               + poly(star_points(28, 26, 8, 3.5), "#ffffff", ' fill-opacity="0.35"'))


def red_dot():
    return svg(32, 32, circle(16, 16, 15, "#ffffff") + circle(16, 16, 12, "#e53935") + circle(12, 11, 3.5, "#ff8a80"))


def item_frame(colour):
    defs = lin("fr", [(0, shade(colour, 1.35), 1), (1, shade(colour, 0.7), 1)], 0, 0, 0, 128)
    return svg(128, 128, rect(2, 2, 124, 124, "url(#fr)", 16) + rect(9, 9, 110, 110, "#1f2a36", 11, ' fill-opacity="0.55"'),
               defs)


def door(left):
    # Two halves of one gate: the emblem in the middle is split between them.
    w, h = 360, 1280
    defs = lin("dr", [(0, "#5d4037", 1), (0.5, "#795548", 1), (1, "#4e342e", 1)], 0, 0, 360, 0)
    body = rect(0, 0, w, h, "url(#dr)")
    body += "".join(rect(0, y, w, 14, "#3e2723") for y in range(0, h, 160))
    body += "".join(rect(x, 0, 6, h, "#4e342e", 0, ' fill-opacity="0.6"') for x in range(60, w, 75))
    for y in range(80, h, 160):
        for x in range(40, w, 100):
            body += circle(x, y, 9, "#9e9e9e") + circle(x - 2, y - 2, 4, "#e0e0e0")
    edge_x = w if left else 0
    body += rect(edge_x - 20 if left else 0, 0, 20, h, "#ffb300")
    body += circle(edge_x, 640, 150, "#ffb300") + circle(edge_x, 640, 128, "#6d4c41")
    body += poly([(edge_x + (-1 if left else 1) * dx, 640 + dy)
                  for dx, dy in [(0, -90), (60, 0), (0, 90)]], "#ffd54f")
    return svg(w, h, body, defs)


def loading_background(day):
    w, h = 720, 1280
    if day:
        sky = lin("sk", [(0, "#4fc3f7", 1), (0.6, "#b3e5fc", 1), (1, "#fff3e0", 1)], 0, 0, 0, 1280)
        far, near, ground = "#7cb342", "#558b2f", "#33691e"
        sun = circle(560, 260, 90, "#fff59d", ' fill-opacity="0.9"') + circle(560, 260, 130, "#fffde7", ' fill-opacity="0.3"')
    else:
        sky = lin("sk", [(0, "#1a1040", 1), (0.6, "#3f2a77", 1), (1, "#7e57c2", 1)], 0, 0, 0, 1280)
        far, near, ground = "#4527a0", "#311b92", "#1a0f4d"
        rng = Rng(51)
        sun = circle(180, 240, 70, "#fff8e1") + circle(205, 225, 62, "#3a2770")
        sun += "".join(circle(rng.uniform(0, w), rng.uniform(0, 700), rng.uniform(1, 3), "#ffffff",
                              f' fill-opacity="{f(rng.uniform(0.4, 1))}"') for _ in range(70))
    body = rect(0, 0, w, h, "url(#sk)") + sun
    body += path("M0 820 Q120 640 260 760 Q380 600 520 740 Q620 660 720 720 V1280 H0 Z", far)
    # A castle on the near hill.
    castle = "#263238" if not day else "#78909c"
    body += rect(250, 600, 220, 260, castle) + rect(220, 540, 70, 320, castle) + rect(430, 540, 70, 320, castle)
    body += "".join(rect(x, 520, 18, 24, castle) for x in (220, 246, 272, 430, 456, 482))
    body += "".join(rect(x, 580, 18, 22, castle) for x in (250, 290, 330, 370, 410, 450))
    body += path("M325 860 V760 Q360 720 395 760 V860 Z", shade(castle, 0.55))
    body += "".join(rect(x, 640, 14, 26, "#ffe082" if not day else "#37474f") for x in (244, 464, 320, 386))
    body += path("M0 900 Q180 800 360 880 Q540 960 720 860 V1280 H0 Z", near)
    body += path("M0 1040 Q240 980 420 1050 Q600 1110 720 1060 V1280 H0 Z", ground)
    return svg(w, h, body, sky)


def chest(box_type):
    colours = {"ADS": "#43a047", "Normal": "#a1662f", "Super": "#7b1fa2", "Chapter": "#1e88e5", "Boss": "#c62828",
               "CardLevel": "#ef6c00"}
    c = colours[box_type]
    metal = "#ffca28" if box_type in ("Super", "Boss", "CardLevel") else "#b0bec5"
    body = ellipse(32, 58, 28, 4, "#000000", ' fill-opacity="0.25"')
    body += rect(6, 26, 52, 30, c, 4) + path("M6 28 V18 Q6 6 32 6 Q58 6 58 18 V28 Z", shade(c, 1.2))
    body += rect(6, 24, 52, 5, shade(c, 0.6))
    body += "".join(rect(x, 6, 6, 50, metal, 1) for x in (13, 45))
    body += rect(26, 21, 12, 14, metal, 2) + rect(30, 26, 4, 5, "#37474f", 1)
    emblem = {"ADS": poly([(27, 40), (27, 51), (37, 45.5)], "#ffffff"),
              "Super": poly(star_points(32, 45, 6, 2.6), "#fff59d"),
              "Chapter": poly([(28, 39), (28, 52), (30, 52), (30, 46), (37, 43.5), (30, 41)], "#ffffff"),
              "Boss": poly([(25, 40), (28, 46), (36, 46), (39, 40), (36, 43), (32, 38), (28, 43)], "#ffeb3b"),
              "CardLevel": rect(28, 38, 8, 12, "#ffffff", 1.5) + rect(30, 40, 4, 8, "#ef6c00", 1),
              "Normal": ""}[box_type]
    return svg(64, 64, body + emblem)


def ticket(colour, emblem):
    d = "M4 6 H60 V15 A5 5 0 0 0 60 25 V34 H4 V25 A5 5 0 0 0 4 15 Z"
    return svg(64, 40, path(d, shade(colour, 0.6), ' transform="translate(0 2)"') + path(d, colour)
               + rect(44, 8, 1.5, 24, "#ffffff", 0, ' fill-opacity="0.6"') + emblem)


def card_pack(colour):
    defs = lin("pk", [(0, shade(colour, 1.35), 1), (1, shade(colour, 0.75), 1)], 0, 6, 0, 58)
    return svg(48, 64, rect(6, 4, 36, 52, shade(colour, 0.5), 5, ' transform="rotate(-8 24 30)"')
               + rect(6, 6, 36, 52, "url(#pk)", 5) + rect(10, 10, 28, 44, "none", 3, ' stroke="#ffffff" stroke-width="1.5"'
                                                                                   ' stroke-opacity="0.7"')
               + poly(star_points(24, 32, 10, 4.3), "#fff8e1"), defs)


# ---- the list ------------------------------------------------------------------------------------

def pictures():
    """(data-relative path, logical names, SVG text) of every drawn picture."""
    out = [
        ("Art/Board/platform_bench.svg", ["board/platformBench"], platform_bench()),
        ("Art/Board/platform_battle.svg", ["board/platformBattle"], platform_battle()),
        ("Art/Board/platform_locked.svg", ["board/platformLocked"], platform_locked()),
        ("Art/Board/marker_empty.svg", ["board/markerEmpty"], svg(64, 64, marker("#ffffff", 3, 0.7, "8 5"))),
        ("Art/Board/marker_raycasted.svg", ["board/markerRaycasted"], svg(64, 64, marker("#ffd600", 5, 1))),
        ("Art/Board/marker_can_merge.svg", ["board/markerCanMerge"], marker_can_merge()),
        ("Art/Board/trash_body.svg", ["board/trashBody"], trash_body()),
        ("Art/Board/trash_lid.svg", ["board/trashLid"], trash_lid()),
        ("Art/Board/range_ring.svg", ["board/rangeRing"], range_ring()),
    ]
    for scene in SCENES:
        out.append((f"Art/Ground/ground_{scene}.svg", [f"ground/{scene}"], ground_tile(scene)))
        out.append((f"Art/Ground/path_{scene}.svg", [f"path/{scene}"], path_tile(scene)))
    out += [
        ("Art/Deco/tree.svg", ["deco/tree"], deco_tree()),
        ("Art/Deco/pine.svg", ["deco/pine"], pine(False)),
        ("Art/Deco/snow_pine.svg", ["deco/snowPine"], pine(True)),
        ("Art/Deco/rock.svg", ["deco/rock"], deco_rock()),
        ("Art/Deco/snow_rock.svg", ["deco/snowRock"], deco_rock(snow=True)),
        ("Art/Deco/lava_rock.svg", ["deco/lavaRock"], deco_rock(lava=True)),
        ("Art/Deco/crystal.svg", ["deco/crystal"], deco_crystal()),
        ("Art/Deco/bush.svg", ["deco/bush"], deco_bush()),
        ("Art/Deco/flower.svg", ["deco/flower"], deco_flower()),
        ("Art/Deco/crate.svg", ["deco/crate"], deco_crate()),
        ("Art/Deco/barrel.svg", ["deco/barrel"], deco_barrel()),
        ("Art/Deco/gear.svg", ["deco/gear"], deco_gear()),
        ("Art/Deco/asteroid.svg", ["deco/asteroid"], deco_asteroid()),
        ("Art/Deco/planet.svg", ["deco/planet"], deco_planet()),
        ("Art/Deco/haystack.svg", ["deco/haystack"], deco_haystack()),
        ("Art/Deco/fence.svg", ["deco/fence"], deco_fence()),
        ("Art/Deco/gold_pile.svg", ["deco/goldPile"], deco_gold_pile()),
        ("Art/Deco/torch.svg", ["deco/torch"], deco_torch()),
        ("Art/Effects/beam.svg", ["effect/beam", "projectile/LineRenderBullet"], beam()),
        ("Art/Effects/lightning.svg", ["effect/lightning"], lightning()),
        ("Art/Effects/merge_flash.svg", ["effect/mergeFlash"], burst("mf", "#ffe082", "#ffb300", 12)),
        ("Art/Effects/hit_spark.svg", ["effect/hitSpark"], burst("hs", "#ff8a65", "#ff3d00", 8)),
        ("Art/Effects/frost_burst.svg", ["effect/frostBurst"], burst("fb", "#b3e5fc", "#0288d1", 6)),
        ("Art/Effects/shadow.svg", ["effect/shadow"], shadow()),
        ("Art/Effects/arrow.svg", ["projectile/DisperseBullet", "effect/arrow"], arrow()),
        ("Art/Effects/orb.svg", ["effect/orb"], orb()),
        ("Art/Effects/shell.svg", ["effect/shell"], shell()),
        ("Art/Effects/slow_ring.svg", ["effect/slowRing"], slow_ring()),
        ("Art/UI/panel.svg", ["ui/panel"], panel("#fff3e0", "#8d6e63", "#ffe0b2")),
        ("Art/UI/panel_dark.svg", ["ui/panelDark"], panel("#37474f", "#1c262b", "#455a64")),
        ("Art/UI/progress_back.svg", ["ui/progressBack"], bar(None, dark=True)),
        ("Art/UI/progress_fill.svg", ["ui/progressFill"], bar("#66bb6a")),
        ("Art/UI/progress_fill_blue.svg", ["ui/progressFillBlue"], bar("#42a5f5")),
        ("Art/UI/progress_fill_yellow.svg", ["ui/progressFillYellow"], bar("#ffca28")),
        ("Art/UI/hp_back.svg", ["ui/hpBack"], bar(None, 16, 128, dark=True)),
        ("Art/UI/hp_fill.svg", ["ui/hpFill"], bar("#e53935", 16, 128)),
        ("Art/UI/hp_fill_boss.svg", ["ui/hpFillBoss"], bar("#ab47bc", 16, 128)),
        ("Art/UI/coin.svg", ["ui/coin"], coin()),
        ("Art/UI/level_badge.svg", ["ui/levelBadge"], level_badge()),
        ("Art/UI/star_on.svg", ["ui/starOn"], star(True)),
        ("Art/UI/star_off.svg", ["ui/starOff"], star(False)),
        ("Art/UI/red_dot.svg", ["ui/redDot"], red_dot()),
        ("Art/UI/door_left.svg", ["ui/doorLeft"], door(True)),
        ("Art/UI/door_right.svg", ["ui/doorRight"], door(False)),
        ("Art/UI/loading_day.svg", ["ui/loadingBg1"], loading_background(True)),
        ("Art/UI/loading_night.svg", ["ui/loadingBg2"], loading_background(False)),
    ]
    for name, colour in BUTTON_COLOURS.items():
        out.append((f"Art/UI/button_{name}.svg", [f"ui/button_{name}"], button(colour)))
        out.append((f"Art/UI/round_button_{name}.svg", [f"ui/roundButton_{name}"], round_button(colour)))
    for q, colour in enumerate(QUALITY_COLOURS):
        out.append((f"Art/UI/frame_q{q}.svg", [f"ui/itemFrame_q{q}"], item_frame(colour)))
        out.append((f"Art/Items/pack_q{q}.svg", [f"pack/QualityCard{q}"], card_pack(colour)))
    for b in BOX_TYPES:
        out.append((f"Art/Items/box_{b}.svg", [f"box/{b}"], chest(b)))
    play = poly([(20, 13), (20, 27), (32, 20)], "#ffffff")
    out += [
        ("Art/Items/ticket_ads.svg", ["currency/ADSBox", "ticket/ADSBox"], ticket("#43a047", play)),
        ("Art/Items/ticket_classic.svg", ["currency/ClassicBox", "ticket/ClassicBox"],
         ticket("#1e88e5", poly(star_points(24, 20, 8, 3.4), "#ffffff"))),
        ("Art/Items/ticket_super.svg", ["currency/SuperBox", "ticket/SuperBox"],
         ticket("#8e24aa", poly(star_points(18, 20, 7, 3), "#ffd54f") + poly(star_points(32, 20, 7, 3), "#ffd54f"))),
    ]
    return out


ENTRIES = {name: rel for rel, names, _ in pictures() for name in names}


def build(out):
    written = []
    for rel, _, text in pictures():
        p = out / rel
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_text(text, encoding="utf-8", newline="\n")
        written.append(rel)
    return written


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare with the committed files, write nothing")
    args = parser.parse_args()
    data = ROOT / "data"
    if not args.check:
        build(data)
        return 0
    with tempfile.TemporaryDirectory() as tmp:
        written = build(Path(tmp))
        differ = [rel for rel in written
                  if not (data / rel).is_file() or not filecmp.cmp(Path(tmp) / rel, data / rel, shallow=False)]
    for rel in differ:
        print(f"differs: data/{rel}", file=sys.stderr)
    if differ:
        print("run python3 tools/draw_art.py", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
