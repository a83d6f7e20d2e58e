"""A small line-chart plotter that writes PNG with the standard library only (zlib, struct).

The balance report draws its charts with it, so the tool needs nothing beyond python3 and the same
figures give byte-identical pictures. Text uses a built-in 5x7 pixel font, scaled up.
"""

import struct
import zlib

# 5x7 glyphs (g, j, p, q, y reach two rows lower), one string of five columns per row, '#' set.
_GLYPHS = {
    " ": ".....|.....|.....|.....|.....|.....|.....",
    "0": ".###.|#...#|#..##|#.#.#|##..#|#...#|.###.",
    "1": "..#..|.##..|..#..|..#..|..#..|..#..|.###.",
    "2": ".###.|#...#|....#|...#.|..#..|.#...|#####",
    "3": "#####|...#.|..#..|...#.|....#|#...#|.###.",
    "4": "...#.|..##.|.#.#.|#..#.|#####|...#.|...#.",
    "5": "#####|#....|####.|....#|....#|#...#|.###.",
    "6": "..##.|.#...|#....|####.|#...#|#...#|.###.",
    "7": "#####|....#|...#.|..#..|.#...|.#...|.#...",
    "8": ".###.|#...#|#...#|.###.|#...#|#...#|.###.",
    "9": ".###.|#...#|#...#|.####|....#|...#.|.##..",
    "A": ".###.|#...#|#...#|#####|#...#|#...#|#...#",
    "B": "####.|#...#|#...#|####.|#...#|#...#|####.",
    "C": ".###.|#...#|#....|#....|#....|#...#|.###.",
    "D": "###..|#..#.|#...#|#...#|#...#|#..#.|###..",
    "E": "#####|#....|#....|####.|#....|#....|#####",
    "F": "#####|#....|#....|####.|#....|#....|#....",
    "G": ".###.|#...#|#....|#.###|#...#|#...#|.####",
    "H": "#...#|#...#|#...#|#####|#...#|#...#|#...#",
    "I": ".###.|..#..|..#..|..#..|..#..|..#..|.###.",
    "J": "..###|...#.|...#.|...#.|...#.|#..#.|.##..",
    "K": "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#",
    "L": "#....|#....|#....|#....|#....|#....|#####",
    "M": "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#",
    "N": "#...#|#...#|##..#|#.#.#|#..##|#...#|#...#",
    "O": ".###.|#...#|#...#|#...#|#...#|#...#|.###.",
    "P": "####.|#...#|#...#|####.|#....|#....|#....",
    "Q": ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#",
    "R": "####.|#...#|#...#|####.|#.#..|#..#.|#...#",
    "S": ".####|#....|#....|.###.|....#|....#|####.",
    "T": "#####|..#..|..#..|..#..|..#..|..#..|..#..",
    "U": "#...#|#...#|#...#|#...#|#...#|#...#|.###.",
    "V": "#...#|#...#|#...#|#...#|#...#|.#.#.|..#..",
    "W": "#...#|#...#|#...#|#.#.#|#.#.#|#.#.#|.#.#.",
    "X": "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#",
    "Y": "#...#|#...#|.#.#.|..#..|..#..|..#..|..#..",
    "Z": "#####|....#|...#.|..#..|.#...|#....|#####",
    "a": ".....|.....|.###.|....#|.####|#...#|.####",
    "b": "#....|#....|#.##.|##..#|#...#|#...#|####.",
    "c": ".....|.....|.###.|#....|#....|#...#|.###.",
    "d": "....#|....#|.##.#|#..##|#...#|#...#|.####",
    "e": ".....|.....|.###.|#...#|#####|#....|.###.",
    "f": "..##.|.#..#|.#...|###..|.#...|.#...|.#...",
    "g": ".....|.....|.####|#...#|#...#|#...#|.####|....#|.###.",
    "h": "#....|#....|#.##.|##..#|#...#|#...#|#...#",
    "i": "..#..|.....|.##..|..#..|..#..|..#..|.###.",
    "j": "...#.|.....|..##.|...#.|...#.|...#.|...#.|#..#.|.##..",
    "k": "#....|#....|#..#.|#.#..|##...|#.#..|#..#.",
    "l": ".##..|..#..|..#..|..#..|..#..|..#..|.###.",
    "m": ".....|.....|##.#.|#.#.#|#.#.#|#...#|#...#",
    "n": ".....|.....|#.##.|##..#|#...#|#...#|#...#",
    "o": ".....|.....|.###.|#...#|#...#|#...#|.###.",
    "p": ".....|.....|####.|#...#|#...#|#...#|####.|#....|#....",
    "q": ".....|.....|.####|#...#|#...#|#...#|.####|....#|....#",
    "r": ".....|.....|#.##.|##..#|#....|#....|#....",
    "s": ".....|.....|.###.|#....|.###.|....#|####.",
    "t": ".#...|.#...|###..|.#...|.#...|.#..#|..##.",
    "u": ".....|.....|#...#|#...#|#...#|#..##|.##.#",
    "v": ".....|.....|#...#|#...#|#...#|.#.#.|..#..",
    "w": ".....|.....|#...#|#...#|#.#.#|#.#.#|.#.#.",
    "x": ".....|.....|#...#|.#.#.|..#..|.#.#.|#...#",
    "y": ".....|.....|#...#|#...#|#...#|#...#|.####|....#|.###.",
    "z": ".....|.....|#####|...#.|..#..|.#...|#####",
    ".": ".....|.....|.....|.....|.....|.##..|.##..",
    ",": ".....|.....|.....|.....|.##..|..#..|.#...",
    ":": ".....|.##..|.##..|.....|.##..|.##..|.....",
    "-": ".....|.....|.....|#####|.....|.....|.....",
    "+": ".....|..#..|..#..|#####|..#..|..#..|.....",
    "/": ".....|....#|...#.|..#..|.#...|#....|.....",
    "(": "...#.|..#..|.#...|.#...|.#...|..#..|...#.",
    ")": ".#...|..#..|...#.|...#.|...#.|..#..|.#...",
    "%": "##...|##..#|...#.|..#..|.#...|#..##|...##",
    "=": ".....|.....|#####|.....|#####|.....|.....",
    "<": "...#.|..#..|.#...|#....|.#...|..#..|...#.",
    ">": ".#...|..#..|...#.|....#|...#.|..#..|.#...",
    "_": ".....|.....|.....|.....|.....|.....|#####",
    "'": ".##..|..#..|.#...|.....|.....|.....|.....",
    "#": ".#.#.|.#.#.|#####|.#.#.|#####|.#.#.|.#.#.",
    ";": ".....|.##..|.##..|.....|.##..|..#..|.#...",
    "?": ".###.|#...#|....#|...#.|..#..|.....|..#..",
}
_FONT = {ch: [row for row in rows.split("|")] for ch, rows in _GLYPHS.items()}
GLYPH_W = 6  # cell width in font pixels (one column of spacing)

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (120, 120, 120)
LIGHT = (225, 225, 225)
# Distinct colours for the series (seeds), readable on white.
PALETTE = [(31, 119, 180), (255, 127, 14), (44, 160, 44), (214, 39, 40), (148, 103, 189), (140, 86, 75),
           (227, 119, 194), (127, 127, 127), (188, 189, 34), (23, 190, 207)]


class Canvas:
    def __init__(self, width, height, background=WHITE):
        self.w, self.h = width, height
        self.px = bytearray(bytes(background) * (width * height))

    def dot(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 3
            self.px[i:i + 3] = bytes(colour)

    def fill(self, x0, y0, x1, y1, colour):
        x0, x1 = max(0, min(x0, x1)), min(self.w, max(x0, x1))
        y0, y1 = max(0, min(y0, y1)), min(self.h, max(y0, y1))
        row = bytes(colour) * (x1 - x0)
        for y in range(y0, y1):
            i = (y * self.w + x0) * 3
            self.px[i:i + len(row)] = row

    def line(self, x0, y0, x1, y1, colour, width=1, dash=0):
        """Bresenham with a square brush; `dash` > 0 draws that many pixels on, then as many off."""
        x0, y0, x1, y1 = round(x0), round(y0), round(x1), round(y1)
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err, step, lo = dx + dy, 0, -(width // 2)
        while True:
            if not dash or (step // dash) % 2 == 0:
                self.fill(x0 + lo, y0 + lo, x0 + lo + width, y0 + lo + width, colour)
            if x0 == x1 and y0 == y1:
                return
            step += 1
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def text(self, x, y, s, colour=BLACK, scale=2, anchor="left", vertical=False):
        """Draws `s` with its top left at (x, y); anchor "center" or "right" moves it along its
        direction. Vertical text reads bottom to top (for a y-axis label)."""
        length = text_width(s, scale)
        if anchor == "center":
            shift = length // 2
        elif anchor == "right":
            shift = length
        else:
            shift = 0
        for n, ch in enumerate(s):
            rows = _FONT.get(ch, _FONT["?"])
            for r, row in enumerate(rows):
                for c, bit in enumerate(row):
                    if bit != "#":
                        continue
                    u, v = (n * GLYPH_W + c) * scale - shift, r * scale
                    if vertical:
                        self.fill(x + v, y - u - scale, x + v + scale, y - u, colour)
                    else:
                        self.fill(x + u, y + v, x + u + scale, y + v + scale, colour)

    def png(self):
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3]) for y in range(self.h))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def text_width(s, scale=2):
    return len(s) * GLYPH_W * scale - scale


def nice_ticks(lo, hi, want=6):
    """Round tick values covering [lo, hi]: steps of 1, 2 or 5 times a power of ten."""
    if hi <= lo:
        hi = lo + 1
    raw = (hi - lo) / want
    power = 10 ** len(str(int(raw))) / 10 if raw >= 1 else 1.0
    while power > raw:
        power /= 10
    step = next(m * power for m in (1, 2, 5, 10) if m * power >= raw)
    start = int(lo // step)
    ticks, k = [], start
    while k * step <= hi + step * 1e-9:
        ticks.append(k * step)
        k += 1
    if ticks[-1] < hi:
        ticks.append(ticks[-1] + step)
    return ticks


def _label(v):
    return str(int(round(v))) if abs(v - round(v)) < 1e-9 else f"{v:.1f}"


def line_chart(title, x_label, y_label, series, width=1000, height=620, bars=False, y_max=None, extent=None,
               note=""):
    """series: [(name, [(x, y), ...], style)], style {"colour": rgb, "dash": px, "width": px}.
    With `bars` every series without "line" in its style is drawn as thin bars side by side at each x.
    Values above `y_max` are drawn at the top edge (bars carry their value), so one stalled run does not
    flatten the rest.
    `extent` ((x, y), (x, y)) widens the axes to cover those points; `note` is written across the plot.
    Returns PNG bytes."""
    left, right, top, bottom = 90, width - 30, 60, height - 120
    # Legend under the x label, wrapping; the picture grows by the rows it needs beyond two.
    places, lx, row = [], left, 0
    for name, _, _ in series:
        wide = 40 + text_width(name) + 24
        if lx + wide > right and lx > left:
            lx, row = left, row + 1
        places.append((lx, bottom + 66 + 22 * row))
        lx += wide
    c = Canvas(width, height + 22 * max(0, row - 1))
    xs = [x for _, pts, style in series if not (bars and style.get("line")) for x, _ in pts] or [0, 1]
    ys = [y for _, pts, _ in series for _, y in pts] or [0, 1]
    if extent:
        xs, ys = xs + [p[0] for p in extent], ys + [p[1] for p in extent]
    clipped = y_max is not None and max(ys) > y_max
    if clipped:
        ys = [min(y, y_max) for y in ys] + [y_max]
        series = [(name, [(x, min(y, y_max), y) for x, y in pts], style) for name, pts, style in series]
    else:
        series = [(name, [(x, y, y) for x, y in pts], style) for name, pts, style in series]
    x_ticks = nice_ticks(min(xs) if not bars else min(xs) - 1, max(xs) if not bars else max(xs) + 1, 10)
    y_ticks = nice_ticks(min(0, min(ys)), max(ys), 6)
    x0, x1, y0, y1 = x_ticks[0], x_ticks[-1], y_ticks[0], y_ticks[-1]

    def px(x):
        return left + (x - x0) * (right - left) / (x1 - x0)

    def py(y):
        return bottom - (y - y0) * (bottom - top) / (y1 - y0)

    for t in y_ticks:
        c.line(left, py(t), right, py(t), LIGHT)
        c.text(left - 8, round(py(t)) - 7, _label(t), GREY, 2, "right")
    for t in x_ticks:
        c.line(px(t), bottom, px(t), bottom + 6, GREY)
        c.text(round(px(t)), bottom + 12, _label(t), GREY, 2, "center")
    c.line(left, top, left, bottom, BLACK, 2)
    c.line(left, bottom, right, bottom, BLACK, 2)
    c.text(width // 2, 16, title, BLACK, 3 if text_width(title, 3) <= width - 20 else 2, "center")
    c.text(width // 2, bottom + 38, x_label, BLACK, 2, "center")
    c.text(18, (top + bottom) // 2, y_label, BLACK, 2, "center", vertical=True)

    n = max(1, sum(1 for _, _, style in series if not style.get("line")))
    slot = (right - left) / (x1 - x0) * 0.8
    for k, (_, pts, style) in enumerate(series):
        colour, w = style.get("colour", PALETTE[k % len(PALETTE)]), style.get("width", 3)
        if bars and not style.get("line"):
            bw = max(1, int(slot / n))
            for x, y, real in pts:
                bx = round(px(x) - slot / 2 + k * bw)
                c.fill(bx, round(py(y)), bx + max(1, bw - 1), round(py(0)), colour)
                if real > y:
                    c.text(bx, top - 16, _label(real), colour, 2)
            continue
        for (xa, ya, _), (xb, yb, _) in zip(pts, pts[1:]):
            c.line(px(xa), py(ya), px(xb), py(yb), colour, w, style.get("dash", 0))
        if len(pts) == 1:
            c.fill(round(px(pts[0][0])) - 3, round(py(pts[0][1])) - 3, round(px(pts[0][0])) + 4,
                   round(py(pts[0][1])) + 4, colour)

    if note:
        c.text((left + right) // 2, (top + bottom) // 2 - 7, note, GREY, 2, "center")
    for k, ((name, _, style), (lx, ly)) in enumerate(zip(series, places)):
        colour = style.get("colour", PALETTE[k % len(PALETTE)])
        if bars and not style.get("line"):
            c.fill(lx, ly + 2, lx + 30, ly + 12, colour)
        else:
            c.line(lx, ly + 7, lx + 30, ly + 7, colour, style.get("width", 3), style.get("dash", 0))
        c.text(lx + 38, ly, name, BLACK, 2)
    return c.png()
