#!/usr/bin/env python3
"""Plays the game headless with the built-in player over many seeds and shows the difficulty curve:
per-level figures as CSV, charts as PNG, and the balance targets the player can measure.

    python3 tools/balance_report.py --seeds 1-5 --levels 100            into build/balance/
    python3 tools/balance_report.py --seeds 1-5 --levels 100 --write-balance-md
        also copies the charts to data/balance/ and writes the measured section of data/BALANCE.md
    python3 tools/balance_report.py --from-csv build/balance/per_level.csv   summary, charts, targets
        again from an earlier run's rows, without playing

Each run gets a fresh save folder and plays one of the game's players until its level count is first
reached or the frame guard ends it:
    full     `--autoplay`: everything, store and boosts included          (--levels, default 100)
    basic    `--autoplay=basic`: buys and merges only                    (--basic-levels, default 30)
    lessons  `--autoplay=lessons`: tool, stars and rewards               (--lessons-levels, default 200)
    paced    `--autoplay=paced`: all but the store and boosts (tool, stars, cards, technology, tasks,
             sign-in, achievements)                                      (--paced-levels, default 351)
A level line may end with `essence E upgrade U played P`: the card essence held when the result came
in, the price of the dearest next upgrade the player works towards (the level tool or a star of an
equipped card) and the game seconds since the run began (battles, pages and results). They fill the
per_level.csv columns essence, upgrade and played (empty for older builds) and the targets on the paced player's hours to the end of
chapter 5, the essence left at each chapter end (chapter ends and the level tool's price are read from
Configs/ in --data-dir, else data/) and the endless levels after the last chapter.
The CSVs carry game figures only (no wall-clock values): the same seeds and flags give byte-identical
files.
"""

import argparse
import csv
import io
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tools" / "balance"))
import plot_png  # noqa: E402

BALANCE_MD = ROOT / "data" / "BALANCE.md"
PLOTS_DIR = ROOT / "data" / "balance"
MEASURED_BEGIN = "<!-- measured:begin (written by tools/balance_report.py) -->"
MEASURED_END = "<!-- measured:end -->"

PLAYERS = {"full": "--autoplay", "basic": "--autoplay=basic", "lessons": "--autoplay=lessons",
           "paced": "--autoplay=paced"}
PER_LEVEL_FIELDS = ["player", "seed", "level", "try", "won", "seconds", "gold", "merge", "tool", "stars",
                    "battle", "essence", "upgrade", "played"]
SUMMARY_FIELDS = ["player", "level", "seeds", "won", "tries_mean", "tries_max", "battle_s_mean",
                  "battle_min_total_mean", "merge_mean", "tool_mean", "stars_mean", "deadlocks"]
RUN_FIELDS = ["player", "seed", "exit", "end", "reached", "last_level", "tries", "battle_min", "deadlocks"]

# Targets of the curve the player can measure.
TARGET_LEVEL, TARGET_MINUTES, TARGET_TRIES = 100, 80.0, 10
DEADLOCK_FREE_BELOW = 30
TOOL_LEVEL, TOOL_AT = 3, 20
# The player of the lessons (tool and stars, no store, technology or boosts) wins 1 to 200 with at
# most 30 lost tries in all.
LESSONS_LEVEL, LESSONS_REPLAYS = 200, 30
# The paced player (everything but the store and boosts) finishes chapter 5 (levels 1 to 350) in 6 to
# 10 hours of play, pages and results included.
PACED_LEVEL, PACED_HOURS = 351, (6, 10)
# Card essence left over at a chapter end buys at most three of the dearest upgrades the player works
# towards (the level tool's price for lines that do not name it).
ESSENCE_UPGRADES, LEVEL_TOOL_ID = 3, 24576
ESSENCE_PLAYERS = ("full", "paced", "lessons")
# The endless levels follow the last chapter; each is won within ENDLESS_TRIES tries.
ENDLESS_FROM, ENDLESS_TRIES = 1951, 10

# level <L> <won|lost> <S> s gold <G> [try <T> merge <M> tool <K> stars <R> battle <B>] [essence <E> [upgrade <U>] played <P>]
_NUM = r"-?\d+(?:\.\d+)?"
_LEVEL_LINE = re.compile(
    rf"level (\d+) (won|lost) ({_NUM}) s gold (\S+)"
    rf"(?: try (\d+) merge (\d+) tool (\d+) stars (\d+) battle ({_NUM}))?"
    rf"(?: essence (\d+)(?: upgrade (\d+))? played (\d+(?:\.\d+)?))?")
_GOLD_UNITS = "KMBTPEZY"


class LineError(ValueError):
    pass


def parse_gold(text):
    """Plain integers; the older "12,345" and "1,234K" display forms are read as whole coins."""
    t = text.replace(",", "")
    scale = 1
    if t and t[-1] in _GOLD_UNITS:
        scale = 1000 ** (_GOLD_UNITS.index(t[-1]) + 1)
        t = t[:-1]
    if not re.fullmatch(r"-?\d+", t):
        raise LineError(f"gold is not a number: {text!r}")
    return int(t) * scale


def parse_line(line):
    """One stdout line of the player: ("level", row), ("deadlock", L), ("reached", L) or None for a
    blank line. A line that starts with a known word but does not parse raises LineError."""
    line = line.strip()
    if not line:
        return None
    word = line.split(" ", 1)[0]
    if word == "level":
        m = _LEVEL_LINE.fullmatch(line)
        if not m:
            raise LineError(f"not a level line: {line!r}")
        full, late = m.group(5) is not None, m.group(10) is not None
        return "level", {
            "level": int(m.group(1)), "won": m.group(2) == "won", "seconds": float(m.group(3)),
            "gold": parse_gold(m.group(4)),
            "try": int(m.group(5)) if full else None, "merge": int(m.group(6)) if full else None,
            "tool": int(m.group(7)) if full else None, "stars": int(m.group(8)) if full else None,
            "battle": float(m.group(9)) if full else None,
            "essence": int(m.group(10)) if late else None,
            "upgrade": int(m.group(11)) if m.group(11) is not None else None,
            "played": float(m.group(12)) if late else None,
        }
    if word in ("deadlock", "reached"):
        m = re.fullmatch(rf"{word} (\d+)", line)
        if not m:
            raise LineError(f"not a {word} line: {line!r}")
        return word, int(m.group(1))
    raise LineError(f"unknown line: {line!r}")


@dataclass
class Run:
    player: str
    seed: int
    exit: int = 0
    end: str = "exit"  # "reached", "exit", "frames", "timeout", "error"
    rows: list = field(default_factory=list)
    deadlocks: list = field(default_factory=list)
    reached: int = None
    problems: list = field(default_factory=list)


def parse_run(player, seed, text):
    """Rows of one run's stdout. A short line (today's player) leaves merge, tool and stars empty;
    its try and battle figures follow from the lines before it, so they are filled in."""
    run = Run(player, seed)
    tries, battle = {}, 0.0
    for n, line in enumerate(text.splitlines(), 1):
        try:
            parsed = parse_line(line)
        except LineError as e:
            run.problems.append(f"line {n}: {e}")
            continue
        if parsed is None:
            continue
        kind, value = parsed
        if kind == "deadlock":
            if value not in run.deadlocks:
                run.deadlocks.append(value)
        elif kind == "reached":
            run.reached = value
        else:
            tries[value["level"]] = tries.get(value["level"], 0) + 1
            battle += value["seconds"]
            if value["try"] is None:
                value["try"] = tries[value["level"]]
            if value["battle"] is None:
                value["battle"] = round(battle, 1)
            run.rows.append(value)
    return run


def _fmt(v, places=1):
    if v is None:
        return ""
    if isinstance(v, bool):
        return "1" if v else "0"
    if isinstance(v, int):
        return str(v)
    return f"{v:.{places}f}"


def _csv_text(fields, rows):
    out = io.StringIO()
    w = csv.writer(out, lineterminator="\n")
    w.writerow(fields)
    w.writerows(rows)
    return out.getvalue()


def per_level_csv(runs):
    return _csv_text(PER_LEVEL_FIELDS, [
        [r.player, r.seed, row["level"], row["try"], _fmt(row["won"]), _fmt(row["seconds"]), row["gold"],
         _fmt(row["merge"]), _fmt(row["tool"]), _fmt(row["stars"]), _fmt(row["battle"]),
         _fmt(row["essence"]), _fmt(row.get("upgrade")), _fmt(row["played"])]
        for r in runs for row in r.rows])


def read_csv_runs(per_level, runs_text=None):
    """Runs back from a per_level.csv and, when given, the runs.csv beside it (the end of each run and
    its deadlocks, which per_level.csv does not hold). Raises SystemExit naming a bad line."""
    runs = {}

    def opt(rec, name, kind):
        return kind(rec[name]) if rec.get(name, "") != "" else None

    for n, rec in enumerate(csv.DictReader(io.StringIO(per_level)), 2):
        try:
            if rec["player"] not in PLAYERS:
                raise ValueError(f"unknown player {rec['player']!r}")
            key = (rec["player"], int(rec["seed"]))
            row = {"level": int(rec["level"]), "try": int(rec["try"]), "won": rec["won"] == "1",
                   "seconds": float(rec["seconds"]), "gold": int(rec["gold"]), "merge": opt(rec, "merge", int),
                   "tool": opt(rec, "tool", int), "stars": opt(rec, "stars", int), "battle": float(rec["battle"]),
                   "essence": opt(rec, "essence", int), "upgrade": opt(rec, "upgrade", int),
                   "played": opt(rec, "played", float)}
            if row["essence"] is not None and row["essence"] < 0:
                raise ValueError(f"essence below zero: {row['essence']}")
        except (KeyError, TypeError, ValueError) as e:
            raise SystemExit(f"per_level.csv line {n}: {e}")
        runs.setdefault(key, Run(*key, end="csv")).rows.append(row)
    for n, rec in enumerate(csv.DictReader(io.StringIO(runs_text or "")), 2):
        try:
            key = (rec["player"], int(rec["seed"]))
            if key not in runs:
                runs[key] = Run(*key)
            run = runs[key]
            run.exit, run.end, run.reached = int(rec["exit"]), rec["end"], opt(rec, "reached", int)
            run.deadlocks = [int(d) for d in rec["deadlocks"].split()]
        except (KeyError, TypeError, ValueError) as e:
            raise SystemExit(f"runs.csv line {n}: {e}")
    return [runs[k] for k in sorted(runs, key=lambda k: (list(PLAYERS).index(k[0]) if k[0] in PLAYERS else 9, k[1]))]


def level_reached(run, level):
    """The row whose win first made `level` the current level, or None."""
    if level <= 1:
        return None
    return next((row for row in run.rows if row["won"] and row["level"] == level - 1), None)


def level_rows(run):
    """{level: (tries, row)}: how often the run played the level (replays before a boss count too) and
    the row that stands for it: its first win, else its last try."""
    out = {}
    for row in run.rows:
        tries, kept = out.get(row["level"], (0, None))
        if kept is None or not kept["won"]:
            kept = row
        out[row["level"]] = (max(tries, row["try"]), kept)
    return out


def _mean(values):
    values = [v for v in values if v is not None]
    return sum(values) / len(values) if values else None


def summary_rows(runs):
    rows = []
    for player in sorted({r.player for r in runs}, key=list(PLAYERS).index):
        mine = [r for r in runs if r.player == player]
        levels = sorted({row["level"] for r in mine for row in r.rows} | {d for r in mine for d in r.deadlocks})
        figures = [level_rows(r) for r in mine]
        for level in levels:
            played = [(r, fig[level][1]) for r, fig in zip(mine, figures) if level in fig]
            seconds = [sum(row["seconds"] for row in r.rows if row["level"] == level) for r, _ in played]
            tries = [fig[level][0] for fig in figures if level in fig]
            rows.append([
                player, level, len(played), sum(1 for _, row in played if row["won"]),
                _fmt(_mean(tries), 2), max(tries) if tries else "", _fmt(_mean(seconds)),
                _fmt(_mean([row["battle"] / 60 for _, row in played]), 2),
                _fmt(_mean([row["merge"] for _, row in played]), 2),
                _fmt(_mean([row["tool"] for _, row in played]), 2),
                _fmt(_mean([row["stars"] for _, row in played]), 2),
                sum(1 for r in mine if level in r.deadlocks)])
    return rows


def runs_csv(runs):
    out = []
    for r in runs:
        tries = max((row["try"] for row in r.rows), default=0)
        out.append([r.player, r.seed, r.exit, r.end, _fmt(r.reached), r.rows[-1]["level"] if r.rows else "",
                    tries, _fmt(r.rows[-1]["battle"] / 60 if r.rows else None, 2),
                    " ".join(str(d) for d in r.deadlocks)])
    return _csv_text(RUN_FIELDS, out)


def _top_level(run):
    """Highest level this run stood on: the last won level + 1, or the last level tried."""
    top = 1
    for row in run.rows:
        top = max(top, row["level"] + 1 if row["won"] else row["level"])
    return max(top, run.reached or 0)


def _read_config(path, key):
    """The `key` record of one game config, or raises ValueError naming the file."""
    try:
        data = json.loads(path.read_text(encoding="utf-8"))
    except FileNotFoundError:
        raise ValueError(f"{path} is missing")
    except (OSError, UnicodeDecodeError, json.JSONDecodeError) as e:
        raise ValueError(f"{path} cannot be read: {e}")
    if not isinstance(data, dict) or key not in data:
        raise ValueError(f"{path} has no {key}")
    return data[key]


def chapter_ends(data_dir=None):
    """The last level of every chapter, ascending, from Configs/CfgCheckPoint.json; raises ValueError."""
    path = Path(data_dir or ROOT / "data") / "Configs" / "CfgCheckPoint.json"
    records = _read_config(path, "mDataList")
    if not isinstance(records, list):
        records = []
    ends = [rec.get("endLevel") if isinstance(rec, dict) else None for rec in records]
    if not ends or any(type(e) is not int or e < 1 for e in ends):
        raise ValueError(f"{path}: mDataList wants records with an endLevel of 1 or more")
    return sorted(set(ends))


def level_tool_price(data_dir=None):
    """Essence for one level-tool upgrade (upPriceNum of its Configs/CfgToolCard.json record)."""
    path = Path(data_dir or ROOT / "data") / "Configs" / "CfgToolCard.json"
    records = _read_config(path, "mDataMap")
    rec = records.get(str(LEVEL_TOOL_ID)) if isinstance(records, dict) else None
    price = rec.get("upPriceNum") if isinstance(rec, dict) else None
    if type(price) is not int or price < 1:
        raise ValueError(f"{path}: record {LEVEL_TOOL_ID} wants an upPriceNum of 1 or more")
    return price


def check_targets(runs, data_dir=None):
    """[(target, measured, met)] with met "yes", "no" or "n/a" (the runs cannot tell). The chapter ends
    and the level tool's price come from the game's configs in `data_dir` (default: ROOT/data)."""
    full = [r for r in runs if r.player == "full"]
    basic = [r for r in runs if r.player == "basic"]
    out = []

    # Level 100 within 80 battle minutes, every seed.
    target = f"full player reaches level {TARGET_LEVEL} within {TARGET_MINUTES:g} battle minutes on every seed"
    if not full:
        out.append((target, "no full-player runs", "n/a"))
    else:
        times = {r.seed: level_reached(r, TARGET_LEVEL) for r in full}
        missing = sorted(s for s, row in times.items() if row is None)
        if not missing:
            worst = max(times, key=lambda s: times[s]["battle"])
            minutes = times[worst]["battle"] / 60
            out.append((target, f"{minutes:.1f} min at most (seed {worst})", "yes" if minutes <= TARGET_MINUTES
                        else "no"))
        else:
            tops = {r.seed: _top_level(r) for r in full}
            stalled = [s for s in missing if tops[s] < TARGET_LEVEL] or missing
            over = [r for r in full if r.rows and r.rows[-1]["battle"] / 60 > TARGET_MINUTES and r.seed in missing]
            text = "not reached on seed " + ", ".join(f"{s} (top level {tops[s]})" for s in stalled)
            out.append((target, text, "no" if over else "n/a"))

    # No level over 10 tries.
    target = f"full player needs at most {TARGET_TRIES} tries for any level"
    rows = [(row["try"], r.seed, row["level"]) for r in full for row in r.rows]
    if not rows:
        out.append((target, "no full-player runs", "n/a"))
    else:
        tries, seed, level = max(rows, key=lambda t: (t[0], -t[1], -t[2]))
        out.append((target, f"{tries} at most (level {level}, seed {seed})", "yes" if tries <= TARGET_TRIES else "no"))

    # The basic player never deadlocks before level 30.
    target = f"basic player never deadlocks before level {DEADLOCK_FREE_BELOW}"
    if not basic:
        out.append((target, "no basic-player runs", "n/a"))
    else:
        early = sorted((d, r.seed) for r in basic for d in r.deadlocks if d < DEADLOCK_FREE_BELOW)
        short = sorted(r.seed for r in basic if _top_level(r) < DEADLOCK_FREE_BELOW)
        if early:
            d, s = early[0]
            out.append((target, f"deadlock at level {d} (seed {s})", "no"))
        elif short:
            low = min(_top_level(r) for r in basic)
            out.append((target, f"no deadlock, but runs stop at level {low}", "n/a"))
        else:
            out.append((target, f"no deadlock up to level {DEADLOCK_FREE_BELOW}", "yes"))

    # Tool level when level 20 starts: the tool of its first try.
    target = f"full player owns tool level {TOOL_LEVEL} or more when level {TOOL_AT} starts"
    firsts = {r.seed: next((row for row in r.rows if row["level"] == TOOL_AT), None) for r in full}
    if not full:
        out.append((target, "no full-player runs", "n/a"))
    elif any(row is None for row in firsts.values()):
        out.append((target, f"level {TOOL_AT} not reached on every seed", "n/a"))
    elif any(row["tool"] is None for row in firsts.values()):
        out.append((target, "the player does not report its tool level", "n/a"))
    else:
        seed = min(firsts, key=lambda s: (firsts[s]["tool"], s))
        tool = firsts[seed]["tool"]
        out.append((target, f"tool level {tool} at least (seed {seed})", "yes" if tool >= TOOL_LEVEL else "no"))

    # The lessons player to level 200: every lost try is a replayed level.
    lessons = [r for r in runs if r.player == "lessons"]
    target = (f"lessons player (tool and stars, no store, technology or boosts) wins 1 to {LESSONS_LEVEL} "
              f"with at most {LESSONS_REPLAYS} replayed levels on every seed")
    if not lessons:
        out.append((target, "no lessons-player runs", "n/a"))
    else:
        lost = {r.seed: sum(1 for row in r.rows if not row["won"]) for r in lessons}
        short = sorted(r.seed for r in lessons if level_reached(r, LESSONS_LEVEL) is None)
        worst = max(lost, key=lambda s: (lost[s], -s))
        text = f"{lost[worst]} at most (seed {worst}); per seed " + ", ".join(str(lost[k]) for k in sorted(lost))
        if short:
            text += "; level %d not reached on seed %s" % (LESSONS_LEVEL, ", ".join(map(str, short)))
        out.append((target, text, "yes" if lost[worst] <= LESSONS_REPLAYS and not short else "no"))

    out.append(_paced_target(runs))
    try:
        ends, ends_error = chapter_ends(data_dir), None
    except ValueError as e:
        ends, ends_error = None, str(e)
    out.append(_essence_target(runs, ends, ends_error, data_dir))
    out.append(_endless_target(runs, ends[-1] + 1 if ends else ENDLESS_FROM))
    return out


def _paced_target(runs):
    lo, hi = PACED_HOURS
    target = (f"paced player (cards and technology, no store or boosts) plays chapters 1 to 5 in {lo} to {hi} "
              "hours on every seed")
    paced = [r for r in runs if r.player == "paced"]
    if not paced:
        return target, "no paced-player runs", "n/a"
    if not any(r.rows for r in paced):
        ends = sorted({r.end for r in paced})
        return target, f"the paced-player runs have no rows (end of run: {', '.join(ends)})", "n/a"
    if not any(row["played"] is not None for r in paced for row in r.rows):
        return target, "the player does not report its played time", "n/a"
    ends = {r.seed: level_reached(r, PACED_LEVEL) for r in paced}
    short = sorted(s for s, row in ends.items() if row is None or row["played"] is None)
    if short:
        # A seed still short of the level that has already played past the band has failed.
        last = {r.seed: next((row["played"] for row in reversed(r.rows) if row["played"] is not None), 0.0)
                for r in paced}
        over = [s for s in short if last[s] / 3600 > hi]
        text = f"level {PACED_LEVEL} not reached on seed " + ", ".join(
            f"{s} ({last[s] / 3600:.1f} h played)" for s in short)
        return target, text, "no" if over else "n/a"
    hours = {s: row["played"] / 3600 for s, row in ends.items()}
    battle = [row["battle"] / 3600 for row in ends.values()]
    text = (f"{min(hours.values()):.1f} to {max(hours.values()):.1f} h played (battle {min(battle):.1f} to "
            f"{max(battle):.1f} h); per seed " + ", ".join(f"{s}: {hours[s]:.1f}" for s in sorted(hours)))
    return target, text, "yes" if all(lo <= h <= hi for h in hours.values()) else "no"


def _essence_target(runs, ends, ends_error, data_dir):
    target = (f"essence at every chapter end at most {ESSENCE_UPGRADES} upgrades' worth "
              f"({', '.join(ESSENCE_PLAYERS)})")
    mine = [r for r in runs if r.player in ESSENCE_PLAYERS]
    if not mine:
        return target, f"no {', '.join(ESSENCE_PLAYERS)} runs", "n/a"
    if ends_error:
        return target, f"no chapter ends: {ends_error}", "n/a"
    try:
        price = level_tool_price(data_dir)
    except ValueError as e:
        return target, f"no level-tool price: {e}", "n/a"
    # The first result of the next chapter's second level: the chapter box opens as the new chapter
    # starts, during its first level, and the page round after that level has spent what it paid.
    worths, blind = [], 0
    for r in mine:
        for end in ends:
            row = next((row for row in r.rows if row["level"] == end + 2), None)
            if row is None:
                continue
            if row["essence"] is None:
                blind += 1
                continue
            unit = row.get("upgrade") or price
            worths.append((row["essence"] / unit, r.player, r.seed, end, row["essence"], unit))
    if not worths:
        why = "the player does not report its essence" if blind else "no run got past a chapter end"
        return target, why, "n/a"
    worth, player, seed, end, essence, unit = max(
        worths, key=lambda w: (w[0], -ESSENCE_PLAYERS.index(w[1]), -w[2], -w[3]))
    text = (f"{worth:.2f} upgrades at most ({player} seed {seed}, after level {end}: {essence} essence at "
            f"{unit} an upgrade); {len(worths)} chapter ends")
    return target, text, "yes" if all(w[0] <= ESSENCE_UPGRADES for w in worths) else "no"


def _endless_target(runs, start):
    target = (f"the endless levels (from {start}) are reachable by the full player and stay a climb: every "
              f"endless level won within {ENDLESS_TRIES} tries")
    full = [r for r in runs if r.player == "full"]
    if not full:
        return target, "no full-player runs", "n/a"
    tops = {r.seed: _top_level(r) for r in full}
    if all(top <= start for top in tops.values()):
        return target, f"no full run won an endless level (top level {max(tops.values())})", "n/a"
    tries = [(fig[0], r.seed, level) for r in full for level, fig in level_rows(r).items() if level >= start]
    most, seed, level = max(tries, key=lambda t: (t[0], -t[1], -t[2]))
    lost = sum(1 for r in full for row in r.rows if row["level"] >= start and not row["won"])
    won = _mean([row["seconds"] for r in full for row in r.rows if row["level"] >= start and row["won"]])
    text = ("top level per seed " + ", ".join(f"{s}: {tops[s]}" for s in sorted(tops)) +
            f"; {lost} lost tries in the endless levels (at most {most} tries, level {level} seed {seed})" +
            (f"; a won endless level takes {won:.1f} battle s on average" if won is not None else ""))
    short = [s for s, top in tops.items() if top < start]
    return target, text, "yes" if not short and most <= ENDLESS_TRIES else "no"


def targets_table(targets):
    lines = ["| target | measured | met |", "|---|---|---|"]
    lines += [f"| {t} | {m} | {ok} |" for t, m, ok in targets]
    return "\n".join(lines)


# --- charts ---------------------------------------------------------------------------------------

def _main_player(runs):
    players = {r.player for r in runs}
    return "full" if "full" in players else "basic"


def chart_battle_time(runs):
    player = _main_player(runs)
    series, done = [], []
    # Runs far past the target level would squeeze it into a corner: the chart keeps to twice its level
    # (the other charts show the whole run).
    last = max((_top_level(r) for r in runs if r.player == player), default=1)
    view = TARGET_LEVEL * 2 if last > TARGET_LEVEL * 4 else None
    for k, r in enumerate(x for x in runs if x.player == player):
        pts = [(level + 1, row["battle"] / 60) for level, (_, row) in sorted(level_rows(r).items())
               if row["won"] and (view is None or level + 1 <= view)]
        done += [y for _, y in pts]
        name = f"seed {r.seed}"
        if r.rows and (not r.rows[-1]["won"] or r.end in ("frames", "timeout", "error")) and \
                (view is None or _top_level(r) <= view):
            top, minutes = _top_level(r), r.rows[-1]["battle"] / 60
            pts.append((top, minutes))
            name += f" (stopped at {top} after {minutes:.0f} min)"
        series.append((name, [(1, 0.0)] + pts, {"colour": plot_png.PALETTE[k % 10]}))
    top = max((x for _, pts, _ in series for x, _ in pts), default=1)
    if top >= TARGET_LEVEL * 0.8:
        series.append((f"target: level {TARGET_LEVEL} by {TARGET_MINUTES:g} min",
                       [(1, TARGET_MINUTES), (TARGET_LEVEL, TARGET_MINUTES)],
                       {"colour": plot_png.BLACK, "dash": 8, "width": 2}))
    # A stalled run rises far above the rest: the scale follows the levels that were won.
    y_max = max(max(done, default=0) * 1.3, TARGET_MINUTES * 1.2 if top >= TARGET_LEVEL * 0.8 else 10)
    title = f"Battle time to reach each level ({player} player" + (f", levels 1 to {view})" if view else ")")
    return plot_png.line_chart(title, "level reached", "battle minutes, cumulative", series, y_max=y_max)


def chart_tries(runs):
    """Most tries over the seeds as bars, the mean as a line: per-seed bars blur past a few dozen levels."""
    player = _main_player(runs)
    figures = [level_rows(r) for r in runs if r.player == player]
    levels = sorted({lv for fig in figures for lv in fig})
    tries = {lv: [fig[lv][0] for fig in figures if lv in fig] for lv in levels}
    series = [("most tries over the seeds", [(lv, max(tries[lv])) for lv in levels], {"colour": plot_png.PALETTE[0]}),
              ("mean", [(lv, sum(tries[lv]) / len(tries[lv])) for lv in levels],
               {"colour": plot_png.PALETTE[1], "width": 2, "line": True})]
    if levels:
        series.append((f"target: at most {TARGET_TRIES}", [(levels[0] - 0.5, TARGET_TRIES),
                                                            (levels[-1] + 0.5, TARGET_TRIES)],
                       {"colour": plot_png.BLACK, "dash": 8, "width": 2, "line": True}))
    return plot_png.line_chart(f"Tries per level ({player} player, {len(figures)} seeds)",
                               "level (a run's last level may be unfinished)", "tries", series, bars=True,
                               y_max=TARGET_TRIES * 2)


def chart_merge_tool(runs):
    player = _main_player(runs)
    mine = [r for r in runs if r.player == player]
    levels = sorted({row["level"] for r in mine for row in r.rows})
    figures = [level_rows(r) for r in mine]

    def mean_at(level, key):
        return _mean([fig[level][1][key] for fig in figures if level in fig])

    merge = [(lv, mean_at(lv, "merge")) for lv in levels if mean_at(lv, "merge") is not None]
    tool = [(lv, mean_at(lv, "tool")) for lv in levels if mean_at(lv, "tool") is not None]
    gap = [(lv, m - t) for (lv, m), (_, t) in zip(merge, tool)] if len(merge) == len(tool) else []
    note = "" if merge or tool else "this build's player reports no merge or tool level"
    return plot_png.line_chart(f"Merge level on the board against the level tool ({player} player)",
                               "level", "level", extent=((min(levels, default=1), 0), (max(levels, default=2), 5)),
                               note=note, series=[
        ("highest merge level on the battle platforms, mean over seeds", merge, {"colour": plot_png.PALETTE[0]}),
        ("level tool, mean", tool, {"colour": plot_png.PALETTE[3]}),
        ("merge above the tool", gap, {"colour": plot_png.PALETTE[2], "dash": 6, "width": 2}),
    ])


def chart_played_hours(runs):
    """Hours played (pages and results included) against the level reached: the paced player's seeds,
    else the full player's."""
    player = "paced" if any(r.player == "paced" for r in runs) else "full"
    series = []
    for k, r in enumerate(x for x in runs if x.player == player):
        pts = [(level + 1, row["played"] / 3600) for level, (_, row) in sorted(level_rows(r).items())
               if row["won"] and row["played"] is not None]
        if pts:
            series.append((f"seed {r.seed}", [(1, 0.0)] + pts, {"colour": plot_png.PALETTE[k % 10]}))
    note = "" if series else f"no {player}-player runs with played time"
    lo, hi = PACED_HOURS
    for name, hours in ((f"target at level {PACED_LEVEL}: at least {lo} h", lo), (f"at most {hi} h", hi)):
        series.append((name, [(1, hours), (PACED_LEVEL, hours)], {"colour": plot_png.BLACK, "dash": 8, "width": 2}))
    return plot_png.line_chart(f"Hours played to reach each level ({player} player)", "level reached",
                               "hours played, cumulative", series, note=note, extent=((1, 0), (1, hi * 1.3)))


CHARTS = [("battle_time.png", "Battle time per level", chart_battle_time),
          ("tries.png", "Tries per level", chart_tries),
          ("merge_tool.png", "Merge level against tool level", chart_merge_tool),
          ("played_hours.png", "Hours played per level", chart_played_hours)]


# --- running the game -------------------------------------------------------------------------------

def default_exe():
    for rel in ("build/release/app/merge-defense", "build/dev/app/merge-defense"):
        if (ROOT / rel).is_file():
            return ROOT / rel
    return ROOT / "build/dev/app/merge-defense"


def parse_seeds(text):
    """"1-5", "3", "1,4,7-9" -> sorted unique seeds."""
    seeds = set()
    for part in text.split(","):
        m = re.fullmatch(r"\s*(\d+)\s*(?:-\s*(\d+)\s*)?", part)
        if not m:
            raise argparse.ArgumentTypeError(f"seeds wants a list like 1-5 or 1,3,7-9, not {text!r}")
        lo, hi = int(m.group(1)), int(m.group(2) or m.group(1))
        if hi < lo or hi - lo > 10000:
            raise argparse.ArgumentTypeError(f"bad seed range {part!r}")
        seeds.update(range(lo, hi + 1))
    return sorted(seeds)


_LIVE, _LIVE_LOCK = set(), threading.Lock()  # the games running now, so an interrupt can end them


def _stop_all():
    with _LIVE_LOCK:
        for proc in _LIVE:
            try:
                os.killpg(proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


def play(exe, player, seed, levels, frames, timeout, data_dir=None):
    """One headless run on a fresh save folder; returns the parsed Run."""
    with tempfile.TemporaryDirectory(prefix="balance-save-") as save:
        cmd = [str(exe), "--headless", PLAYERS[player], "--levels", str(levels), "--seed", str(seed),
               "--frames", str(frames), "--save-dir", save, "--nosound"]
        if data_dir:
            cmd += ["--data-dir", str(data_dir)]
        try:
            proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                    start_new_session=True)
        except OSError as e:
            run = Run(player, seed, exit=-1, end="error")
            run.problems.append(f"cannot start {exe}: {e}")
            return run
        with _LIVE_LOCK:
            _LIVE.add(proc)
        try:
            out, err = proc.communicate(timeout=timeout)
            timed_out = False
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            out, err = proc.communicate()
            timed_out = True
        finally:
            with _LIVE_LOCK:
                _LIVE.discard(proc)
    run = parse_run(player, seed, out)
    run.exit = proc.returncode
    if timed_out:
        run.end = "timeout"
        run.problems.append(f"stopped after {timeout} s of wall time: this run's rows are not reproducible")
    elif run.reached is not None:
        run.end = "reached"
    elif proc.returncode == 0:
        # A player without the "reached" line: a clean exit after a win at the level count, else the
        # frame guard.
        run.end = "reached" if run.rows and run.rows[-1]["won"] and _top_level(run) >= levels else "frames"
    else:
        run.end = "error"
        tail = " / ".join(err.strip().splitlines()[-3:])
        run.problems.append(f"exit code {proc.returncode}: {tail}")
    return run


def write_outputs(runs, out_dir):
    out_dir.mkdir(parents=True, exist_ok=True)
    files = {
        "per_level.csv": per_level_csv(runs),
        "summary.csv": _csv_text(SUMMARY_FIELDS, summary_rows(runs)),
        "runs.csv": runs_csv(runs),
    }
    for name, text in files.items():
        (out_dir / name).write_text(text, encoding="utf-8", newline="\n")
    for name, _, draw in CHARTS:
        (out_dir / name).write_bytes(draw(runs))


def measured_section(runs, targets, command):
    lines = [MEASURED_BEGIN, "### Targets the built-in player measures", "", targets_table(targets), ""]
    lines += ["| player | seed | end of run | top level | battle minutes | played hours | most tries | deadlocks |",
              "|---|---|---|---|---|---|---|---|"]
    for r in runs:
        minutes = r.rows[-1]["battle"] / 60 if r.rows else 0.0
        played = next((row["played"] / 3600 for row in reversed(r.rows) if row["played"] is not None), None)
        tries = max((row["try"] for row in r.rows), default=0)
        lines.append(f"| {r.player} | {r.seed} | {r.end} | {_top_level(r)} | {minutes:.1f} | {_fmt(played, 2)} | "
                     f"{tries} | {' '.join(str(d) for d in r.deadlocks) or '-'} |")
    for name, title, _ in CHARTS:
        lines += ["", f"![{title}](balance/{name})"]
    lines += ["", f"Made with `{command}`. The figures per level over the seeds are in "
              "[balance/summary.csv](balance/summary.csv); the rows of every try in the tool's `per_level.csv`.",
              MEASURED_END]
    return "\n".join(lines)


def doc_with_measured(doc, section):
    start, end = doc.find(MEASURED_BEGIN), doc.find(MEASURED_END)
    if start >= 0 and end > start:
        return doc[:start] + section + doc[end + len(MEASURED_END):]
    if start >= 0 or end >= 0:
        raise SystemExit(f"{BALANCE_MD}: the measured markers are broken; mend them by hand")
    return doc.rstrip("\n") + "\n\n## Measured\n\n" + section + "\n"


def shown_args(argv):
    """The flags that shape the figures, for the note under the table (not where the files went)."""
    out, skip = [], False
    for a in argv:
        if skip:
            skip = False
        elif a in ("--out", "--jobs", "--timeout"):
            skip = True
        elif not a.startswith(("--out=", "--jobs=", "--timeout=")):
            out.append(a)
    return out


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", type=Path, default=None, help="the game (default: release build, else dev)")
    parser.add_argument("--data-dir", type=Path, default=None, help="data folder handed to the game")
    parser.add_argument("--seeds", type=parse_seeds, default=parse_seeds("1-5"), help="e.g. 1-5 or 1,3,7-9")
    parser.add_argument("--levels", type=int, default=100, help="stop each run when this level is reached")
    parser.add_argument("--basic-levels", type=int, default=None,
                        help="where the basic player's runs stop (default: the deadlock target's "
                             f"level {DEADLOCK_FREE_BELOW}, or --levels when lower)")
    parser.add_argument("--lessons-levels", type=int, default=LESSONS_LEVEL,
                        help=f"where the lessons player's runs stop (default {LESSONS_LEVEL})")
    parser.add_argument("--paced-levels", type=int, default=PACED_LEVEL,
                        help=f"where the paced player's runs stop (default {PACED_LEVEL}: chapter 5 finished)")
    parser.add_argument("--players", default="full,basic,lessons,paced",
                        help="full, basic, lessons and/or paced (comma separated)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="runs at the same time")
    parser.add_argument("--frames", type=int, default=None,
                        help="frame guard per run (default: 60 s of game time per level x 20 at 60 frames/s)")
    parser.add_argument("--timeout", type=float, default=3600, help="wall-time guard per run, seconds")
    parser.add_argument("--out", type=Path, default=ROOT / "build" / "balance", help="folder for CSVs and PNGs")
    parser.add_argument("--from-csv", type=Path, default=None,
                        help="re-read an earlier per_level.csv (and the runs.csv beside it), play nothing")
    parser.add_argument("--write-balance-md", action="store_true",
                        help="copy the charts to data/balance/ and write the measured section of data/BALANCE.md")
    args = parser.parse_args(argv)

    players = [p.strip() for p in args.players.split(",") if p.strip()]
    bad = [p for p in players if p not in PLAYERS]
    if bad or not players:
        parser.error(f"--players wants full, basic, lessons and/or paced, not {args.players!r}")
    if args.levels < 2 or args.jobs < 1 or (args.frames is not None and args.frames < 1):
        parser.error("--levels wants 2 or more; --jobs and --frames 1 or more")
    # The basic player is measured for its deadlocks only; past them it would stall for hours.
    levels_of = {"full": args.levels, "basic": args.basic_levels or min(args.levels, DEADLOCK_FREE_BELOW),
                 "lessons": args.lessons_levels, "paced": args.paced_levels}
    short = [p for p in ("basic", "lessons", "paced") if levels_of[p] < 2]
    if short:
        parser.error(f"--{short[0]}-levels wants 2 or more")

    if args.from_csv:
        beside = args.from_csv.with_name("runs.csv")
        runs = read_csv_runs(args.from_csv.read_text(encoding="utf-8"),
                             beside.read_text(encoding="utf-8") if beside.is_file() else None)
        runs = [r for r in runs if r.player in players]
    else:
        exe = args.exe or default_exe()
        if not Path(exe).is_file():
            print(f"balance_report: no game at {exe}; build it or pass --exe", file=sys.stderr)
            return 2
        jobs = [(p, s) for p in players for s in args.seeds]
        with ThreadPoolExecutor(max_workers=args.jobs) as pool:
            try:
                runs = list(pool.map(lambda job: play(exe, job[0], job[1], levels_of[job[0]],
                                                      args.frames or levels_of[job[0]] * 60 * 60 * 20,
                                                      args.timeout, args.data_dir), jobs))
            except KeyboardInterrupt:
                # The games run in their own sessions: the terminal's interrupt does not reach them.
                pool.shutdown(wait=False, cancel_futures=True)
                _stop_all()
                print("balance_report: interrupted; the running games were ended", file=sys.stderr)
                return 130
    for r in runs:
        for p in r.problems:
            print(f"balance_report: {r.player} seed {r.seed}: {p}", file=sys.stderr)

    write_outputs(runs, args.out)
    targets = check_targets(runs, args.data_dir)
    width, mwidth = max(len(t) for t, _, _ in targets), max(len(m) for _, m, _ in targets)
    print(f"{'target':<{width}}  {'measured':<{mwidth}}  met")
    for t, m, ok in targets:
        print(f"{t:<{width}}  {m:<{mwidth}}  {ok}")
    print(f"rows, summary and charts in {args.out}")

    if args.write_balance_md:
        PLOTS_DIR.mkdir(parents=True, exist_ok=True)
        for name in [n for n, _, _ in CHARTS] + ["summary.csv"]:
            shutil.copyfile(args.out / name, PLOTS_DIR / name)
        shown = ["python3", "tools/balance_report.py"] + shown_args(argv if argv is not None else sys.argv[1:])
        doc = BALANCE_MD.read_text(encoding="utf-8")
        BALANCE_MD.write_text(doc_with_measured(doc, measured_section(runs, targets, " ".join(shown))),
                              encoding="utf-8", newline="\n")
        print(f"measured section of {BALANCE_MD} and charts in {PLOTS_DIR} written")
    return 1 if any(r.end in ("error", "timeout") for r in runs) else 0


if __name__ == "__main__":
    sys.exit(main())
