#!/usr/bin/env python3
"""Draws the game's application icon: packaging/merge-defense.svg and its hicolor PNG sizes.

The PNGs are rasterised with rsvg-convert (Debian's librsvg2-bin) when it is installed; `--check` compares the
SVG only (rasterisers differ in their last bits)."""
import argparse
import shutil
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "packaging" / "icons"
SIZES = [16, 32, 48, 64, 128, 256, 512]

SVG = """<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
 <defs>
  <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
   <stop offset="0" stop-color="#5fc8ff"/><stop offset="1" stop-color="#2f7fd8"/>
  </linearGradient>
  <linearGradient id="stone" x1="0" y1="0" x2="1" y2="0">
   <stop offset="0" stop-color="#f3f0e8"/><stop offset="1" stop-color="#c9c2b2"/>
  </linearGradient>
 </defs>
 <rect x="8" y="8" width="240" height="240" rx="48" fill="url(#sky)"/>
 <path d="M8 176 Q128 140 248 176 V200 Q248 248 200 248 H56 Q8 248 8 200 Z" fill="#58b947"/>
 <path d="M72 212 V112 H88 V96 H104 V112 H120 V96 H136 V112 H152 V96 H168 V112 H184 V212 Z"
       fill="url(#stone)" stroke="#6b604c" stroke-width="6" stroke-linejoin="round"/>
 <path d="M112 212 V176 Q128 156 144 176 V212 Z" fill="#6b4a2b"/>
 <rect x="96" y="132" width="16" height="22" rx="4" fill="#3b3b52"/>
 <rect x="144" y="132" width="16" height="22" rx="4" fill="#3b3b52"/>
 <path d="M128 28 L150 52 H138 V76 H118 V52 H106 Z" fill="#ffd23f" stroke="#b8860b" stroke-width="5"
       stroke-linejoin="round"/>
 <circle cx="56" cy="72" r="20" fill="#ff5a5f" stroke="#9e2a2f" stroke-width="5"/>
 <circle cx="200" cy="72" r="20" fill="#ff5a5f" stroke="#9e2a2f" stroke-width="5"/>
 <text x="56" y="80" font-family="DejaVu Sans" font-weight="bold" font-size="24" text-anchor="middle"
       fill="#fff">2</text>
 <text x="200" y="80" font-family="DejaVu Sans" font-weight="bold" font-size="24" text-anchor="middle"
       fill="#fff">2</text>
</svg>
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--check", action="store_true", help="compare with the committed SVG, write nothing")
    args = parser.parse_args()
    svg_path = OUT / "merge-defense.svg"
    if args.check:
        if not svg_path.is_file() or svg_path.read_text(encoding="utf-8") != SVG:
            print("differs: packaging/icons/merge-defense.svg; run python3 tools/draw_icon.py", file=sys.stderr)
            return 1
        return 0
    OUT.mkdir(parents=True, exist_ok=True)
    svg_path.write_text(SVG, encoding="utf-8", newline="\n")
    rsvg = shutil.which("rsvg-convert")
    if not rsvg:
        print("rsvg-convert is missing (apt-get install librsvg2-bin): PNG sizes not redrawn", file=sys.stderr)
        return 0
    for size in SIZES:
        subprocess.check_call([rsvg, "-w", str(size), "-h", str(size), "-o",
                               str(OUT / f"merge-defense-{size}.png"), str(svg_path)])
    return 0


if __name__ == "__main__":
    sys.exit(main())
