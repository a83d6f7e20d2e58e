#!/usr/bin/env python3
"""Writes a save folder of a level-51 player for looking at the hero and technology pages.

    python3 tools/make_card_save.py DIR     # then: merge-defense --save-dir DIR --page TurretPage

A debugging aid only: the game never reads anything this script knows about. The player has
passed level 50 with the tutorials over, owns card parts, debris and gold, has debris on a
few hero cards and a handful of technology cores, one of them placed.
"""

import json
import os
import sqlite3
import sys

INT, FLOAT, TEXT = 1, 2, 3


def rows(level):
    r = {
        "CHECKPOINT_CUR_KEY": (INT, level), "CHECKPOINT_PASS_KEY": (INT, level),
        "Teach_Step_Key": (INT, 9), "Teachnology_Teach": (INT, 1), "Version": (INT, 0),
        "CURRENCY_DATA_KEY8192": (TEXT, json.dumps({"count": 25000.0})),
        "CURRENCY_DATA_KEY8194": (TEXT, json.dumps({"count": 3200.0})),
        "CURRENCY_DATA_KEY8195": (TEXT, json.dumps({"count": 1500.0})),
        "CURRENCY_DATA_KEYFirst": (INT, 1),
    }
    cards = {4096: (3, 12, False, True), 4097: (1, 7, True, False), 4098: (1, 2, False, False),
             4352: (2, 5, False, True), 4353: (1, 9, True, False), 4608: (1, 3, False, True)}
    for card_id, (star, debris, new, equipped) in cards.items():
        r[f"TOWER_DATA_KEY{card_id}"] = (TEXT, json.dumps(
            {"star": star, "debrisNum": debris, "isNew": new, "isAttack": equipped}, separators=(",", ":")))
    r["TOWER_DATA_KEYFirst"] = (INT, 1)
    cores = [(3, 1, 1), (3, 2, -1), (1, 1, -1), (1, 1, -1), (2, 3, -1), (6, 1, -1), (0, 1, -1)]
    r["Technology_DATA_KEY"] = (TEXT, "#".join(json.dumps(
        {"technology": t, "level": lv, "equipPosID": slot}, separators=(",", ":")) for t, lv, slot in cores))
    r["Technology_DATA_KEYFirst"] = (INT, 1)
    r["TOOL_CARD_KEY24576"] = (TEXT, json.dumps({"level": 2, "curCardNum": 1}, separators=(",", ":")))
    return r


def main(argv):
    if len(argv) < 1:
        print(__doc__)
        return 2
    os.makedirs(argv[0], exist_ok=True)
    db = sqlite3.connect(os.path.join(argv[0], "save.db"))
    db.execute("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)")
    for key, (kind, value) in rows(int(argv[1]) if len(argv) > 1 else 51).items():
        db.execute("INSERT OR REPLACE INTO kv(key, kind, value) VALUES (?, ?, ?)", (key, kind, value))
    db.commit()
    db.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
