#!/usr/bin/env python3
"""Draws the pictures of the hero-card and technology pages as SVG text.

    python3 tools/draw_card_art.py           write every picture under data/Art/UI/cards/
    python3 tools/draw_card_art.py --check   write nothing; exit 1 naming every file that differs

Card frames per quality, slot shapes per technology class (normal, locked, unlocked-empty),
the tab highlight and the page backdrop. Same drawing rules as tools/draw_art.py: plain
shapes and gradients only. Standard library only; deterministic output.
"""

import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "data" / "Art" / "UI" / "cards"

QUALITY = ["#43a047", "#1e88e5", "#8e24aa", "#fb8c00"]
# Technology classes in the order the slot widget indexes them: Elite, Attack, Assist, Defend.
SLOT_CLASSES = [("Elite", "#ffb300"), ("Attack", "#e53935"), ("Assist", "#43a047"), ("Defend", "#1e88e5")]


def f(v):
    t = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if t in ("-0", "") else t


def shade(colour, k):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    mix = (lambda c: c + (255 - c) * k) if k > 0 else (lambda c: c * (1 + k))
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(mix(c)))) for c in (r, g, b))


def svg(w, h, body, defs=""):
    head = f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
    return head + (f"<defs>{defs}</defs>" if defs else "") + body + "</svg>\n"


def lin(gid, top, bottom):
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')


def card_frame(colour):
    w, h = 150, 200
    defs = lin("g", shade(colour, 0.35), shade(colour, -0.35)) + lin("in", "#2b3440", "#161b22")
    body = (f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="16" fill="url(#g)"/>'
            f'<rect x="9" y="9" width="{w - 18}" height="{h - 18}" rx="11" fill="url(#in)"/>'
            f'<rect x="9" y="9" width="{w - 18}" height="60" rx="11" fill="{colour}" opacity="0.25"/>'
            f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="16" fill="none" '
            f'stroke="{shade(colour, -0.55)}" stroke-width="3"/>')
    return svg(w, h, body, defs)


def polygon(cx, cy, r, n, rot):
    pts = []
    for i in range(n):
        a = math.radians(rot + 360 * i / n)
        pts.append(f"{f(cx + r * math.cos(a))},{f(cy + r * math.sin(a))}")
    return " ".join(pts)


def slot_shape(index, r):
    """Elite a hexagon, Attack a diamond, Assist a circle, Defend a shield-like pentagon."""
    c = 64
    if index == 0:
        return "polygon", polygon(c, c, r, 6, 0)
    if index == 1:
        return "polygon", polygon(c, c, r, 4, -90)
    if index == 3:
        return "polygon", polygon(c, c, r, 5, -90)
    return "circle", str(r)


def shape_el(index, r, fill, extra=""):
    kind, data = slot_shape(index, r)
    if kind == "circle":
        return f'<circle cx="64" cy="64" r="{data}" fill="{fill}" {extra}/>'
    return f'<polygon points="{data}" fill="{fill}" {extra}/>'


def slot(index, colour, state):
    """state: normal (a core sits there), lock (not yet open), unlock (open and empty)."""
    if state == "lock":
        rim, core = "#5d6470", "#2a2f36"
    elif state == "unlock":
        rim, core = shade(colour, -0.1), "#1f2630"
    else:
        rim, core = shade(colour, 0.2), shade(colour, -0.55)
    defs = lin("rim", shade(rim, 0.3), shade(rim, -0.3))
    body = shape_el(index, 62, "url(#rim)") + shape_el(index, 50, core)
    if state == "unlock":
        body += (f'<rect x="58" y="40" width="12" height="48" rx="4" fill="{shade(colour, 0.3)}"/>'
                 f'<rect x="40" y="58" width="48" height="12" rx="4" fill="{shade(colour, 0.3)}"/>')
    if state == "lock":
        body += ('<rect x="46" y="60" width="36" height="28" rx="5" fill="#8a919c"/>'
                 '<path d="M52 60 v-8 a12 12 0 0 1 24 0 v8" fill="none" stroke="#8a919c" stroke-width="6"/>')
    return svg(128, 128, body, defs)


def tab_light():
    defs = lin("g", "#ffe082", "#ff8f00")
    return svg(144, 130, '<rect x="4" y="4" width="136" height="122" rx="18" fill="url(#g)" opacity="0.85"/>', defs)


def tab_bar():
    defs = lin("g", "#2e3b4e", "#141b26")
    return svg(720, 130, '<rect x="0" y="0" width="720" height="130" fill="url(#g)"/>'
               '<rect x="0" y="0" width="720" height="4" fill="#ffca28" opacity="0.7"/>', defs)


def backdrop():
    defs = lin("g", "#24324a", "#0f1622")
    return svg(72, 128, '<rect x="0" y="0" width="72" height="128" fill="url(#g)"/>', defs)


def pictures():
    out = {}
    for q, colour in enumerate(QUALITY):
        out[f"card_q{q}.svg"] = card_frame(colour)
    for i, (name, colour) in enumerate(SLOT_CLASSES):
        for state in ("normal", "lock", "unlock"):
            out[f"slot_{name}_{state}.svg"] = slot(i, colour, state)
    out["tab_light.svg"] = tab_light()
    out["tab_bar.svg"] = tab_bar()
    out["backdrop.svg"] = backdrop()
    return out


def main(argv):
    check = "--check" in argv
    bad = []
    for name, text in pictures().items():
        path = OUT / name
        if check:
            if not path.is_file() or path.read_text(encoding="utf-8") != text:
                bad.append(str(path.relative_to(ROOT)))
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
    for b in bad:
        print("differs:", b)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
