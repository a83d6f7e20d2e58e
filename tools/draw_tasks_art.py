#!/usr/bin/env python3
"""Draws the pictures of the tutorial guide, the settings and the task, sign-in, event and map
pages under data/Art/UI/guide/ and data/Art/UI/tasks/.

    python3 tools/draw_tasks_art.py

Uses the shape helpers of tools/draw_art.py; standard library only, deterministic output.
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from draw_art import circle, lin, path, poly, rad, rect, svg  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
GUIDE = ROOT / "data" / "Art" / "UI" / "guide"
TASKS = ROOT / "data" / "Art" / "UI" / "tasks"


def finger():
    """A pointing hand; the fingertip is the picture's top-left quarter (the pivot in the template)."""
    skin = "#ffd9b3"
    line = ' stroke="#5d4037" stroke-width="4" stroke-linejoin="round"'
    body = (
        path("M30 8 C38 8 42 14 42 22 L42 62 L50 58 C58 54 66 58 68 64 L72 60 C80 56 88 60 90 68 L94 66 "
             "C102 64 108 70 108 78 L108 112 C108 134 94 148 72 148 L58 148 C40 148 28 136 24 120 L16 92 "
             "C14 84 20 78 28 80 L18 80 L18 22 C18 14 22 8 30 8 Z", skin, line)
        + path("M46 100 L46 124 M66 96 L66 124 M86 98 L86 124", "none",
               ' stroke="#e0a878" stroke-width="4" stroke-linecap="round"')
        + circle(30, 20, 7, "#ffffff", ' opacity="0.55"')
    )
    return svg(120, 160, body)


def arrow():
    defs = lin("ag", [(0, "#fff59d", 1), (1, "#ffb300", 1)], 0, 0, 0, 120)
    body = poly([(60, 4), (112, 62), (80, 62), (80, 116), (40, 116), (40, 62), (8, 62)], "url(#ag)",
                ' stroke="#6d4c00" stroke-width="6" stroke-linejoin="round"')
    return svg(120, 120, body, defs)


def frame():
    body = (rect(6, 6, 188, 188, "none", 28, ' stroke="#ffe082" stroke-width="10"')
            + rect(14, 14, 172, 172, "none", 22, ' stroke="#ffffff" stroke-width="3" opacity="0.8"'))
    return svg(200, 200, body)


def check():
    defs = rad("cg", [(0, "#81c784", 1), (1, "#2e7d32", 1)], 50, 40, 60)
    body = circle(50, 50, 44, "url(#cg)", ' stroke="#ffffff" stroke-width="6"') + path(
        "M28 52 L44 68 L74 34", "none", ' stroke="#ffffff" stroke-width="10" stroke-linecap="round" '
        'stroke-linejoin="round"')
    return svg(100, 100, body, defs)


def cross_mark():
    body = circle(50, 50, 44, "#e53935", ' stroke="#ffffff" stroke-width="6"') + path(
        "M32 32 L68 68 M68 32 L32 68", "none", ' stroke="#ffffff" stroke-width="11" stroke-linecap="round"')
    return svg(100, 100, body)


def knob():
    defs = rad("kg", [(0, "#ffffff", 1), (1, "#b0bec5", 1)], 22, 18, 30)
    return svg(48, 48, circle(24, 24, 20, "url(#kg)", ' stroke="#37474f" stroke-width="4"'), defs)


def toggle_box(on):
    body = rect(4, 4, 56, 56, "#263238", 12, ' stroke="#ffffff" stroke-width="4"')
    if on:
        body += path("M16 32 L28 44 L48 20", "none",
                     ' stroke="#69f0ae" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"')
    return svg(64, 64, body)


def day_card(colour, big=False):
    w, h = (300, 200) if big else (150, 190)
    defs = lin("dg", [(0, colour, 1), (1, "#263238", 1)], 0, 0, 0, h)
    body = rect(4, 4, w - 8, h - 8, "url(#dg)", 20, ' stroke="#ffffff" stroke-width="4" stroke-opacity="0.7"')
    return svg(w, h, body, defs)


def row_panel():
    defs = lin("rg", [(0, "#37474f", 1), (1, "#263238", 1)], 0, 0, 0, 150)
    body = rect(3, 3, 634, 144, "url(#rg)", 18, ' stroke="#90a4ae" stroke-width="3"')
    return svg(640, 150, body, defs)


def chapter_node(colour):
    defs = rad("ng", [(0, "#ffffff", 1), (0.35, colour, 1), (1, "#1b1b1b", 1)], 60, 44, 80)
    body = (circle(60, 60, 54, "url(#ng)", ' stroke="#ffffff" stroke-width="6"'))
    return svg(120, 120, body, defs)


def map_path():
    body = path("M0 10 L400 10", "none", ' stroke="#fff8e1" stroke-width="10" stroke-dasharray="26 18" '
                'stroke-linecap="round" opacity="0.8"')
    return svg(400, 20, body)


def flag():
    body = rect(12, 6, 8, 100, "#5d4037", 3) + poly([(20, 8), (80, 26), (20, 46)], "#e53935",
                                                      ' stroke="#ffffff" stroke-width="3"')
    return svg(90, 110, body)


def main():
    GUIDE.mkdir(parents=True, exist_ok=True)
    TASKS.mkdir(parents=True, exist_ok=True)
    out = {
        GUIDE / "finger.svg": finger(),
        GUIDE / "arrow.svg": arrow(),
        GUIDE / "frame.svg": frame(),
        TASKS / "got.svg": check(),
        TASKS / "off_mark.svg": cross_mark(),
        TASKS / "knob.svg": knob(),
        TASKS / "toggle_off.svg": toggle_box(False),
        TASKS / "toggle_on.svg": toggle_box(True),
        TASKS / "day.svg": day_card("#5c6bc0"),
        TASKS / "day_big.svg": day_card("#ef6c00", True),
        TASKS / "row.svg": row_panel(),
        TASKS / "chapter_passed.svg": chapter_node("#43a047"),
        TASKS / "chapter_current.svg": chapter_node("#fbc02d"),
        TASKS / "chapter_locked.svg": chapter_node("#546e7a"),
        TASKS / "map_path.svg": map_path(),
        TASKS / "flag.svg": flag(),
    }
    for file, text in out.items():
        file.write_text(text)


if __name__ == "__main__":
    main()
