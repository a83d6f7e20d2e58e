#!/usr/bin/env python3
"""Prepares a save folder for looking at pages (debug only; the game never runs this).

  python3 tools/prepare_save.py DIR [--diamonds N] [--gold N] [--level N] [--tutorial-done]

Writes the keys into DIR/save.db in the store's own table; the game must not be running.
"""
import argparse
import json
import os
import sqlite3

INT, FLOAT, TEXT = 1, 2, 3


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dir")
    parser.add_argument("--diamonds", type=int)
    parser.add_argument("--gold", type=int)
    parser.add_argument("--level", type=int, help="current and passed level")
    parser.add_argument("--tutorial-done", action="store_true")
    args = parser.parse_args()
    os.makedirs(args.dir, exist_ok=True)
    db = sqlite3.connect(os.path.join(args.dir, "save.db"))
    db.execute("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
               "WITHOUT ROWID")
    rows = []
    if args.diamonds is not None:
        rows.append(("CURRENCY_DATA_KEY8193", TEXT, json.dumps({"count": float(args.diamonds)})))
    if args.gold is not None:
        rows.append(("CURRENCY_DATA_KEY8192", TEXT, json.dumps({"count": float(args.gold)})))
        rows.append(("CURRENCY_DATA_KEYFirst", INT, 1))
    if args.level is not None:
        rows += [("CHECKPOINT_CUR_KEY", INT, args.level), ("CHECKPOINT_PASS_KEY", INT, args.level)]
    if args.tutorial_done:
        rows += [("Teach_Step_Key", INT, 9), ("Teachnology_Teach", INT, 1)]
    # Parameters, never text pasted into the statement.
    db.executemany("INSERT OR REPLACE INTO kv(key, kind, value) VALUES (?, ?, ?)", rows)
    db.commit()
    db.close()
    print("wrote %d keys to %s" % (len(rows), os.path.join(args.dir, "save.db")))


if __name__ == "__main__":
    main()
