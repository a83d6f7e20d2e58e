#!/usr/bin/env python3
"""Moves source files to new folders and rewrites every #include of them tree-wide.

    python3 scripts/move_sources.py engine/World=engine/core/World engine/Tween=engine/core/Tween ...
    python3 scripts/move_sources.py --plan FILE      one "old=new" pair a line (# comments)
    python3 scripts/move_sources.py --rewrite-only --plan FILE
                                                     rewrite includes only (a branch merged after the move)

A pair names a file stem relative to the source root; its .h, .cpp and .cc files move
together (git mv when the tree is a git checkout). Every C++ source and shell script under
the root (build folders and node_modules aside) has `#include "old.h"` rewritten to
`#include "new.h"`. Run clang-format afterwards: the include blocks are re-sorted there.
"""

import argparse
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SKIP_DIRS = {"build", "node_modules", ".git"}
SCANNED = {".cpp", ".h", ".cc", ".hpp", ".sh"}
MOVED = (".h", ".cpp", ".cc")


def read_plan(path):
    pairs = []
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        line = line.split("#", 1)[0].strip()
        if line:
            pairs.append(line)
    return pairs


def parse_pairs(items):
    moves = {}
    for item in items:
        old, sep, new = item.partition("=")
        if not sep or not old or not new:
            sys.exit(f"move_sources: \"{item}\" is not old=new")
        for part in (old, new):
            if part.startswith("/") or ".." in Path(part).parts:
                sys.exit(f"move_sources: \"{part}\" must stay inside the source tree")
        moves[old.strip()] = new.strip()
    return moves


def scanned_files():
    for path in ROOT.rglob("*"):
        if path.suffix not in SCANNED or not path.is_file():
            continue
        if SKIP_DIRS.intersection(path.relative_to(ROOT).parts):
            continue
        yield path


def move_files(moves, use_git):
    for old, new in moves.items():
        found = False
        for ext in MOVED:
            src = ROOT / (old + ext)
            if not src.exists():
                continue
            found = True
            dst = ROOT / (new + ext)
            dst.parent.mkdir(parents=True, exist_ok=True)
            if use_git:
                subprocess.run(["git", "mv", str(src), str(dst)], cwd=ROOT, check=True)
            else:
                src.rename(dst)
        if not found:
            print(f"move_sources: nothing named {old}.h/.cpp; its includes are still rewritten", file=sys.stderr)


def rewrite_includes(moves):
    headers = {old + ".h": new + ".h" for old, new in moves.items()}
    pattern = re.compile(r'(#include\s+")([^"]+)(")')
    changed = 0
    for path in scanned_files():
        text = path.read_text(encoding="utf-8")
        new_text = pattern.sub(lambda m: m.group(1) + headers.get(m.group(2), m.group(2)) + m.group(3), text)
        if new_text != text:
            path.write_text(new_text, encoding="utf-8")
            changed += 1
    return changed


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("pairs", nargs="*", help="old=new file stems")
    parser.add_argument("--plan", help="file of old=new pairs")
    parser.add_argument("--rewrite-only", action="store_true", help="rewrite includes, move nothing")
    args = parser.parse_args()
    moves = parse_pairs(args.pairs + (read_plan(args.plan) if args.plan else []))
    if not moves:
        parser.error("no moves given")
    if not args.rewrite_only:
        move_files(moves, (ROOT / ".git").exists())
    print(f"move_sources: {len(moves)} moves, includes rewritten in {rewrite_includes(moves)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
