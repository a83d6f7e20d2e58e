#!/usr/bin/env python3
"""What the data generators share: the tower and enemy lists, in the order of TOWER_TYPE and
EnemyType in foundation/config/Enums.h, and the tail that writes the generated files or, with
--check, names every one that differs.

    python3 tools/common.py     prints the lists as JSON (the data tests compare them with the game's)
"""

import json
import os
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DATA = ROOT / "data"

TOWER_TYPES = ["GuangFa", "BingNv", "HuoNv", "ZhouSi", "XiaoNaJia", "LianJinDaShi", "NiuTou", "FuWang",
               "XiaoPao", "HuoQiangShou", "XiaoHei", "MeiDuSha", "ChenMoShuShi", "SiLingFaShi", "XiaoY",
               "TongKuNvWang"]
ENEMY_TYPES = [f"Normal{i}" for i in range(1, 16)] + ["Special1"]
PATH_TYPES = ["Surficial", "Aerial"]


def require_all(table, names, what):
    """Raises SystemExit unless the keys of `table` are exactly `names` (a per-type table of a generator)."""
    missing = [n for n in names if n not in table]
    extra = [k for k in table if k not in names]
    if missing or extra:
        raise SystemExit(f"{what}: missing {missing}, unknown {extra}")


def _same(path, data):
    try:
        return path.read_bytes() == data
    except OSError:
        return False


def _write_atomic(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.NamedTemporaryFile("wb", dir=path.parent, delete=False) as f:
        f.write(data)
    os.chmod(f.name, 0o644)
    os.replace(f.name, path)


def write_or_check(tool, outputs, check, stale=()):
    """Writes `outputs` ({path: text or bytes}; paths absolute or relative to the data folder)
    where they differ, or with `check` writes nothing and names each file that differs, is
    missing, or is listed in `stale` (present but no longer generated). Returns the exit code."""
    differ = []
    for path, body in outputs.items():
        path = Path(path) if Path(path).is_absolute() else DATA / path
        data = body.encode("utf-8") if isinstance(body, str) else body
        if _same(path, data):
            continue
        if check:
            differ.append(path)
        else:
            _write_atomic(path, data)
    for path in differ:
        print(f"{tool}: {path.relative_to(ROOT)} differs from what it is generated from", file=sys.stderr)
    for path in stale:
        print(f"{tool}: {Path(path).relative_to(ROOT)} is no longer generated; remove it", file=sys.stderr)
    if check and (differ or stale):
        print(f"run python3 tools/{tool}.py", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    json.dump({"towers": TOWER_TYPES, "enemies": ENEMY_TYPES, "paths": PATH_TYPES}, sys.stdout)
    print()
