"""The balance report: reading the player's lines, the per-level summary, the target checks, the files
it writes (with a small stand-in for the game) and, when the game is built, that two runs of it with
the same seed give the same rows.

    python3 -m unittest discover -s tests/tools -p '*_test.py'
MD_GAME_EXE names the built game for the last part (CTest sets it); without it that part is skipped.
"""

import json
import os
import stat
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path
from unittest import mock

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import balance_report as br  # noqa: E402

FULL = "level {l} {res} {s} s gold {g} try {t} merge {m} tool {k} stars {r} battle {b}"


def full_line(level, won, seconds, battle, gold=100, tries=1, merge=3, tool=1, stars=2):
    return FULL.format(l=level, res="won" if won else "lost", s=f"{seconds:.1f}", g=gold, t=tries, m=merge,
                       k=tool, r=stars, b=f"{battle:.1f}")


def run_of(player, seed, rows, deadlocks=(), reached=None, pages=None, essence=lambda level: 0, upgrade=None):
    """A Run from (level, won, seconds, tries, tool) tuples, battle summed up. With `pages` (game seconds
    spent off the battle per try) the lines end with essence (`essence(level)`), the next upgrade's price
    when `upgrade` is given and played time."""
    lines, battle, played = [], 0.0, 0.0
    for level, won, seconds, tries, tool in rows:
        battle += seconds
        lines.append(full_line(level, won, seconds, battle, tries=tries, tool=tool))
        if pages is not None:
            played += seconds + pages
            dear = f" upgrade {upgrade}" if upgrade is not None else ""
            lines[-1] += f" essence {essence(level)}{dear} played {played:.1f}"
    lines += [f"deadlock {d}" for d in deadlocks]
    if reached:
        lines.append(f"reached {reached}")
    return br.parse_run(player, seed, "\n".join(lines))


def climb(player, seed, top, seconds=30.0, tool_at=lambda level: level // 5, hard=None, **late):
    """Wins every level below `top` once; `hard` = {level: tries} loses the first tries-1. `late` goes to
    run_of (pages, essence)."""
    rows = []
    for level in range(1, top):
        tries = (hard or {}).get(level, 1)
        rows += [(level, False, seconds, t, tool_at(level)) for t in range(1, tries)]
        rows.append((level, True, seconds, tries, tool_at(level)))
    return run_of(player, seed, rows, reached=top, **late)


class LineParsing(unittest.TestCase):
    def test_lines_of_the_player(self):
        cases = [
            ("level 7 won 41.5 s gold 1234 try 2 merge 6 tool 3 stars 4 battle 300.5",
             ("level", {"level": 7, "won": True, "seconds": 41.5, "gold": 1234, "try": 2, "merge": 6, "tool": 3,
                        "stars": 4, "battle": 300.5, "essence": None, "upgrade": None, "played": None})),
            ("level 7 won 41.5 s gold 1234 try 2 merge 6 tool 3 stars 4 battle 300.5 essence 1725 played 512.3",
             ("level", {"level": 7, "won": True, "seconds": 41.5, "gold": 1234, "try": 2, "merge": 6, "tool": 3,
                        "stars": 4, "battle": 300.5, "essence": 1725, "upgrade": None, "played": 512.3})),
            ("level 7 won 41.5 s gold 1234 try 2 merge 6 tool 3 stars 4 battle 300.5 essence 1725 upgrade 2400 "
             "played 512.3",
             ("level", {"level": 7, "won": True, "seconds": 41.5, "gold": 1234, "try": 2, "merge": 6, "tool": 3,
                        "stars": 4, "battle": 300.5, "essence": 1725, "upgrade": 2400, "played": 512.3})),
            ("level 2 lost 3.0 s gold 9 essence 0 played 60", ("level", {
                "level": 2, "won": False, "seconds": 3.0, "gold": 9, "try": None, "merge": None, "tool": None,
                "stars": None, "battle": None, "essence": 0, "upgrade": None, "played": 60.0})),
            # Today's short line: the new fields stay empty.
            ("level 20 lost 12.0 s gold 21,500",
             ("level", {"level": 20, "won": False, "seconds": 12.0, "gold": 21500, "try": None, "merge": None,
                        "tool": None, "stars": None, "battle": None, "essence": None, "upgrade": None, "played": None})),
            ("level 3 won 1.0 s gold 1,234K", ("level", {"level": 3, "won": True, "seconds": 1.0,
                                                         "gold": 1234000, "try": None, "merge": None,
                                                         "tool": None, "stars": None, "battle": None,
                                                         "essence": None, "upgrade": None, "played": None})),
            ("deadlock 12", ("deadlock", 12)),
            ("reached 25", ("reached", 25)),
            ("   ", None),
        ]
        for line, want in cases:
            with self.subTest(line=line):
                self.assertEqual(br.parse_line(line), want)

    def test_malformed_lines_are_refused(self):
        for line in ["level 3 won", "level 3 draw 1.0 s gold 5", "level 3 won 1.0 s gold 1e5",
                     "level 3 won 1.0 s gold 5 try 1 merge 2", "deadlock", "reached 2 3", "hello",
                     # the essence group is whole, after the rest, with a count of zero or more
                     "level 3 won 1.0 s gold 5 essence 4", "level 3 won 1.0 s gold 5 played 2.0",
                     "level 3 won 1.0 s gold 5 essence -1 played 2.0", "level 3 won 1.0 s gold 5 essence 1.5 played 2",
                     "level 3 won 1.0 s gold 5 essence 1 played 2 try 1 merge 2 tool 1 stars 1 battle 1"]:
            with self.subTest(line=line), self.assertRaises(br.LineError):
                br.parse_line(line)

    def test_seed_lists(self):
        self.assertEqual(br.parse_seeds("1-5"), [1, 2, 3, 4, 5])
        self.assertEqual(br.parse_seeds("7-9,1,3,8"), [1, 3, 7, 8, 9])
        for bad in ["5-3", "a", "1-", "", "1;2"]:
            with self.subTest(bad=bad), self.assertRaises(br.argparse.ArgumentTypeError):
                br.parse_seeds(bad)

    def test_short_lines_get_their_try_and_battle_from_the_lines_before(self):
        run = br.parse_run("full", 1, "\n".join([
            "level 1 won 10.0 s gold 5", "level 2 lost 20.5 s gold 6", "garbage", "level 2 lost 5.0 s gold 7",
            "level 2 won 4.5 s gold 8", "deadlock 3", "deadlock 3"]))
        self.assertEqual([(r["level"], r["try"], r["battle"]) for r in run.rows],
                         [(1, 1, 10.0), (2, 1, 30.5), (2, 2, 35.5), (2, 3, 40.0)])
        self.assertEqual(run.deadlocks, [3])
        self.assertEqual(len(run.problems), 1)
        self.assertIn("garbage", run.problems[0])


class Summary(unittest.TestCase):
    def test_per_level_figures_over_seeds(self):
        a = run_of("full", 1, [(1, True, 10.0, 1, 1), (2, False, 20.0, 1, 1), (2, True, 30.0, 2, 2)])
        b = run_of("full", 2, [(1, True, 12.0, 1, 1), (2, True, 18.0, 1, 2), (3, False, 6.0, 1, 3)])
        c = run_of("basic", 1, [(1, True, 9.0, 1, 1)], deadlocks=[2])
        rows = br.summary_rows([a, b, c])
        self.assertEqual(rows, [
            # player, level, seeds, won, tries mean/max, battle s, total min, merge, tool, stars, deadlocks
            ["full", 1, 2, 2, "1.00", 1, "11.0", "0.18", "3.00", "1.00", "2.00", 0],
            ["full", 2, 2, 2, "1.50", 2, "34.0", "0.75", "3.00", "2.00", "2.00", 0],
            ["full", 3, 1, 0, "1.00", 1, "6.0", "0.60", "3.00", "3.00", "2.00", 0],
            ["basic", 1, 1, 1, "1.00", 1, "9.0", "0.15", "3.00", "1.00", "2.00", 0],
            ["basic", 2, 0, 0, "", "", "", "", "", "", "", 1],
        ])

    def test_a_replay_before_the_boss_counts_as_a_try_and_the_first_win_stands(self):
        # Lost boss 5, replayed 4, won 5: level 4 took two tries and was passed at 20 s, not 60 s.
        run = run_of("full", 1, [(4, True, 20.0, 1, 1), (5, False, 10.0, 1, 1), (4, True, 30.0, 2, 2),
                                 (5, True, 10.0, 2, 2)])
        self.assertEqual([r[:8] for r in br.summary_rows([run])],
                         [["full", 4, 1, 1, "2.00", 2, "50.0", "0.33"], ["full", 5, 1, 1, "2.00", 2, "20.0", "1.17"]])

    def test_the_csvs_read_back_to_the_same_figures(self):
        runs = [climb("full", 1, 6, hard={3: 2}), run_of("basic", 2, [(1, True, 5.0, 1, 0)], deadlocks=[2, 4])]
        rows, ends = br.per_level_csv(runs), br.runs_csv(runs)
        self.assertTrue(rows.startswith("player,seed,level,try,won,seconds,gold,merge,tool,stars,battle,"
                                        "essence,upgrade,played\n"))
        back = br.read_csv_runs(rows, ends)
        self.assertEqual((br.per_level_csv(back), br.runs_csv(back)), (rows, ends))
        self.assertEqual(br.summary_rows(back), br.summary_rows(runs))
        with self.assertRaisesRegex(SystemExit, "line 3"):
            br.read_csv_runs(rows.replace("full,1,2,1,1,30.0", "full,1,2,x,1,30.0"))


class Targets(unittest.TestCase):
    def met(self, runs):
        return [ok for _, _, ok in br.check_targets(runs)][:5]

    def test_each_target_fails_on_its_own_fault(self):
        good_full = [climb("full", s, 101, seconds=40.0) for s in (1, 2)]
        good_basic = [climb("basic", s, 31) for s in (1, 2)]
        good_lessons = [climb("lessons", s, 201, hard={150: 31}) for s in (1, 2)]  # 30 lost tries
        good = good_full + good_basic
        cases = [
            ("all met", good + good_lessons, ["yes", "yes", "yes", "yes", "yes"]),
            # 100 levels x 49 s = 81 minutes on one seed.
            ("slow seed", [good_full[0], climb("full", 2, 101, seconds=49.0)] + good_basic + good_lessons,
             ["no", "yes", "yes", "yes", "yes"]),
            ("eleven tries", [good_full[0], climb("full", 2, 101, hard={40: 11})] + good_basic + good_lessons,
             ["yes", "no", "yes", "yes", "yes"]),
            ("early deadlock", good_full + [good_basic[0], run_of("basic", 2, [(1, True, 5.0, 1, 0)],
                                                                   deadlocks=[12])] + good_lessons,
             ["yes", "yes", "no", "yes", "yes"]),
            ("weak tool at 20", [good_full[0], climb("full", 2, 101, tool_at=lambda lv: 2)] + good_basic +
             good_lessons, ["yes", "yes", "yes", "no", "yes"]),
            ("31 replays", good + [good_lessons[0], climb("lessons", 2, 201, hard={150: 30, 160: 3})],
             ["yes", "yes", "yes", "yes", "no"]),
            ("lessons stall", good + [good_lessons[0], climb("lessons", 2, 120)],
             ["yes", "yes", "yes", "yes", "no"]),
        ]
        for name, runs, want in cases:
            with self.subTest(name):
                self.assertEqual(self.met(runs), want, br.check_targets(runs))

    def test_runs_too_short_to_tell(self):
        # Stopped at 25 within the time: level 100 and the basic player's 30 cannot be judged.
        runs = [climb("full", 1, 25), climb("basic", 1, 25)]
        self.assertEqual(self.met(runs), ["n/a", "yes", "n/a", "yes", "n/a"])
        # A stalled seed that already spent more than 80 minutes has failed.
        stalled = climb("full", 1, 20, seconds=300.0)
        self.assertEqual(self.met([stalled])[0], "no")
        # Today's player reports no tool level.
        short = br.parse_run("full", 1, "\n".join(f"level {lv} won 10.0 s gold 5" for lv in range(1, 22)))
        self.assertEqual(self.met([short])[3], "n/a")
        self.assertEqual(self.met([]), ["n/a"] * 5)

    def test_measured_section_replaces_only_its_own_block(self):
        section = br.measured_section([climb("full", 1, 4)], br.check_targets([climb("full", 1, 4)]), "cmd")
        self.assertIn("![Battle time per level](balance/battle_time.png)", section)
        doc = "# Head\n\n<!-- report:end -->\n"
        once = br.doc_with_measured(doc, section)
        self.assertTrue(once.startswith(doc.rstrip("\n")))
        twice = br.doc_with_measured(once.replace("cmd", "old") + "tail\n", section)
        self.assertEqual(twice, once + "tail\n")
        with self.assertRaises(SystemExit):
            br.doc_with_measured("x " + br.MEASURED_END, section)


def write_configs(folder, ends=(5, 10), price=100):
    """A data folder with the two configs the targets read: chapters ending at `ends`, the level tool at
    `price` essence."""
    configs = Path(folder) / "Configs"
    configs.mkdir(parents=True, exist_ok=True)
    (configs / "CfgCheckPoint.json").write_text(json.dumps({"mDataList": [
        {"chapter": k + 1, "startLevel": (ends[k - 1] + 1) if k else 1, "endLevel": e} for k, e in enumerate(ends)]}))
    (configs / "CfgToolCard.json").write_text(json.dumps({"mDataMap": {
        "24576": {"id": 24576, "upCardNum": 1, "upPriceNum": price, "maxLevel": -1},
        "24577": {"id": 24577, "upCardNum": 1, "upPriceNum": 1, "maxLevel": -1}}}))
    return Path(folder)


class PacedEssenceEndless(unittest.TestCase):
    """The hours of the paced player, the essence left at chapter ends and the endless levels."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.data = write_configs(self.tmp.name)  # chapters end at 5 and 10: endless from 11

    def tearDown(self):
        self.tmp.cleanup()

    def new_targets(self, runs, data_dir=None):
        return br.check_targets(runs, data_dir or self.data)[5:]

    def test_each_target_fails_on_its_own_fault(self):
        # 350 levels at 60 s of battle and 10 s of pages: 6.8 h played, 5.8 h of battle.
        paced = [climb("paced", s, 351, seconds=60.0, pages=10.0) for s in (1, 2)]
        # 300 essence after the box of chapter 1 and its page round (the first result of level 7) is three
        # upgrades of 100.
        full = [climb("full", s, 16, pages=5.0, essence=lambda lv: 300 if lv in (7, 12) else 900) for s in (1, 2)]
        lessons = [climb("lessons", 1, 12, pages=5.0, essence=lambda lv: 250)]
        good = paced + full + lessons
        cases = [
            ("all met", good, ["yes", "yes", "yes"]),
            ("a paced seed plays 10.7 h", [paced[0], climb("paced", 2, 351, seconds=60.0, pages=50.0)] + full +
             lessons, ["no", "yes", "yes"]),
            ("a paced seed is done in 2.9 h", [paced[0], climb("paced", 2, 351, seconds=30.0, pages=0.0)] + full +
             lessons, ["no", "yes", "yes"]),
            ("a paced seed over 10 h short of level 351", [paced[0], climb("paced", 2, 300, seconds=60.0,
                                                                            pages=70.0)] + full + lessons,
             ["no", "yes", "yes"]),
            ("301 essence after chapter 2", paced + [full[0], climb("full", 2, 16, pages=5.0, essence=lambda lv: 301
                                                                    if lv == 12 else 300)] + lessons,
             ["yes", "no", "yes"]),
            ("the lessons player hoards", paced + full + [climb("lessons", 1, 12, pages=5.0,
                                                                essence=lambda lv: 400)], ["yes", "no", "yes"]),
            # The same essence is two upgrades' worth when the next star costs 200.
            ("the lessons player saves for a dear star", paced + full + [climb(
                "lessons", 1, 12, pages=5.0, essence=lambda lv: 400, upgrade=200)], ["yes", "yes", "yes"]),
            ("the paced player hoards", [paced[0], climb("paced", 2, 351, seconds=60.0, pages=10.0,
                                                         essence=lambda lv: 5000 if lv == 7 else 0)] + full +
             lessons, ["yes", "no", "yes"]),
            ("the basic player is not judged on essence", good + [climb("basic", 1, 12, pages=5.0,
                                                                        essence=lambda lv: 10 ** 6)],
             ["yes", "yes", "yes"]),
            ("an endless level takes 11 tries", paced + [full[0], climb("full", 2, 16, pages=5.0,
                                                                        essence=lambda lv: 0, hard={13: 11})] + lessons,
             ["yes", "yes", "no"]),
            # Ten tries on a level still unfinished when the run ended are within the target.
            ("a full seed stops short of the endless levels", paced + [full[0], climb("full", 2, 9, pages=5.0)] +
             lessons, ["yes", "yes", "no"]),
        ]
        for name, runs, want in cases:
            with self.subTest(name):
                got = self.new_targets(runs)
                self.assertEqual([ok for _, _, ok in got], want, got)

    def test_measured_texts_name_the_figures(self):
        paced = [climb("paced", 1, 351, seconds=60.0, pages=10.0), climb("paced", 2, 351, seconds=60.0, pages=20.0)]
        full = [climb("full", 1, 16, pages=5.0, essence=lambda lv: 250 if lv == 12 else 0, hard={12: 3}),
                climb("full", 2, 14, pages=5.0)]
        (_, hours, _), (_, essence, _), (endless_target, endless, _) = self.new_targets(paced + full)
        self.assertEqual(hours, "6.8 to 7.8 h played (battle 5.8 to 5.8 h); per seed 1: 6.8, 2: 7.8")
        self.assertEqual(essence, "2.50 upgrades at most (full seed 1, after level 10: 250 essence at 100 an "
                                  "upgrade); 8 chapter ends")
        self.assertIn("(from 11)", endless_target)
        self.assertEqual(endless, "top level per seed 1: 16, 2: 14; 2 lost tries in the endless levels (at most 3 "
                                  "tries, level 12 seed 1); a won endless level takes 30.0 battle s on average")

    def test_runs_that_cannot_tell(self):
        old = [climb("paced", 1, 351), climb("full", 1, 16), climb("lessons", 1, 12)]  # no essence or played
        cases = [
            ("no runs", [], ["n/a", "n/a", "n/a"]),
            ("a build without the figures", old, ["n/a", "n/a", "yes"]),
            ("a build that refuses the paced player", [br.Run("paced", 1, exit=2, end="error")],
             ["n/a", "n/a", "n/a"]),
            ("short of every mark", [climb("paced", 1, 5, pages=5.0), climb("full", 1, 5, pages=5.0)],
             ["n/a", "n/a", "n/a"]),
        ]
        for name, runs, want in cases:
            with self.subTest(name):
                got = self.new_targets(runs)
                self.assertEqual([ok for _, _, ok in got], want, got)
        texts = [m for _, m, _ in self.new_targets(old)]
        self.assertEqual(texts[:2], ["the player does not report its played time",
                                     "the player does not report its essence"])
        self.assertEqual(self.new_targets([br.Run("paced", 1, exit=2, end="error")])[0][1],
                         "the paced-player runs have no rows (end of run: error)")

    def test_missing_or_broken_configs_leave_the_essence_target_open(self):
        runs = [climb("full", 1, 16, pages=5.0, essence=lambda lv: 10 ** 6)]  # would fail if judged
        checkpoint, tool = "Configs/CfgCheckPoint.json", "Configs/CfgToolCard.json"
        cases = [
            (checkpoint, None, "missing"),
            (checkpoint, "{not json", "cannot be read"),
            (checkpoint, b"\xff\xfe", "cannot be read"),
            (checkpoint, "[]", "has no mDataList"),
            (checkpoint, '{"mDataList": {}}', "endLevel"),
            (checkpoint, '{"mDataList": []}', "endLevel"),
            (checkpoint, '{"mDataList": [{"endLevel": "50"}]}', "endLevel"),
            (checkpoint, '{"mDataList": [{"endLevel": 50}, 7]}', "endLevel"),
            (tool, None, "missing"),
            (tool, '{"mDataMap": []}', "upPriceNum"),
            (tool, '{"mDataMap": {"24577": {"upPriceNum": 5}}}', "upPriceNum"),
            (tool, '{"mDataMap": {"24576": {"upPriceNum": 0}}}', "upPriceNum"),
            (tool, '{"mDataMap": {"24576": {"upPriceNum": 1.5}}}', "upPriceNum"),
        ]
        for name, text, why in cases:
            with self.subTest(file=name, text=text), tempfile.TemporaryDirectory() as tmp:
                data = write_configs(tmp)
                if text is None:
                    (data / name).unlink()
                elif isinstance(text, bytes):
                    (data / name).write_bytes(text)
                else:
                    (data / name).write_text(text)
                got = br.check_targets(runs, data)
                target, measured, met = got[6]
                self.assertEqual(met, "n/a", got[6])
                self.assertIn(name.split("/")[1], measured)
                self.assertIn(why, measured)
                # Without chapter ends the endless levels start where the game's own chapters end.
                if name == checkpoint:
                    self.assertIn("(from 1951)", got[7][0])
                    self.assertEqual(got[7][2], "n/a")

    def test_the_game_data_gives_the_chapter_ends_and_the_price(self):
        ends = br.chapter_ends()
        self.assertEqual(ends[4] + 1, br.PACED_LEVEL)
        self.assertEqual(ends[-1] + 1, br.ENDLESS_FROM)
        self.assertGreater(br.level_tool_price(), 0)

    def test_the_csvs_carry_essence_and_played_and_old_ones_still_read(self):
        runs = [climb("full", 1, 4), climb("paced", 1, 8, pages=12.5, essence=lambda lv: 7 * lv)]
        rows = br.per_level_csv(runs)
        self.assertIn("paced,1,7,1,1,30.0,100,3,1,2,210.0,49,,297.5", rows.splitlines())
        self.assertIn("full,1,3,1,1,30.0,100,3,0,2,90.0,,,", rows.splitlines())
        back = br.read_csv_runs(rows)
        self.assertEqual(br.per_level_csv(back), rows)
        self.assertEqual([row["essence"] for row in back[0].rows], [None] * 3)
        self.assertEqual([row["essence"] for row in back[1].rows], [7 * lv for lv in range(1, 8)])
        self.assertEqual(back[1].rows[-1]["played"], 297.5)
        # An older CSV without the three columns reads with them empty and writes them out.
        old = "\n".join(line.rsplit(",", 3)[0] for line in rows.splitlines()) + "\n"
        back = br.read_csv_runs(old)
        self.assertTrue(all(row["essence"] is None and row["played"] is None for r in back for row in r.rows))
        self.assertEqual(br.per_level_csv(back), "\n".join(line.rsplit(",", 3)[0] + ",,," if n else line
                                                           for n, line in enumerate(rows.splitlines())) + "\n")
        for bad in ["x,,42.5", "-7,,42.5", "7,,soon", "7,dear,42.5"]:
            with self.subTest(bad=bad), self.assertRaisesRegex(SystemExit, "line 5"):
                br.read_csv_runs(rows.replace("paced,1,1,1,1,30.0,100,3,0,2,30.0,7,,42.5",
                                              "paced,1,1,1,1,30.0,100,3,0,2,30.0," + bad))

    def test_charts_and_table_with_the_paced_player(self):
        paced = climb("paced", 1, 351, seconds=60.0, pages=10.0)
        full = climb("full", 1, 30, pages=5.0)
        for name, runs in [("paced and full", [paced, full]), ("paced only", [paced]), ("none", []),
                           ("no played figures", [climb("full", 1, 30)])]:
            for file, _, draw in br.CHARTS:
                with self.subTest(name, chart=file):
                    self.assertTrue(draw(runs).startswith(b"\x89PNG\r\n\x1a\n"))
        # The hours chart follows the paced player, else the full one.
        self.assertNotEqual(br.chart_played_hours([paced, full]), br.chart_played_hours([full]))
        self.assertEqual(br.chart_played_hours([paced, full]), br.chart_played_hours([paced]))
        # A level still being lost when the run ended was not reached: it adds no point.
        stuck = climb("paced", 1, 40, pages=10.0)
        self.assertEqual(br.chart_played_hours([br.parse_run("paced", 1, "\n".join(
            [full_line(row["level"], row["won"], row["seconds"], row["battle"]) +
             f" essence 0 played {row['played']:.1f}" for row in stuck.rows] +
            ["level 40 lost 600.0 s gold 1 try 1 merge 1 tool 1 stars 1 battle 1800.0 essence 0 played 99999.0"]))]),
            br.chart_played_hours([stuck]))
        section = br.measured_section([paced, climb("full", 1, 4)], br.check_targets([paced]), "cmd")
        self.assertIn("| paced | 1 | exit | 351 | 350.0 | 6.81 | 1 | - |", section)
        self.assertIn("| full | 1 | exit | 4 | 1.5 |  | 1 | - |", section)
        self.assertIn("![Hours played per level](balance/played_hours.png)", section)


FAKE_GAME = textwrap.dedent("""\
    import os, sys
    args = sys.argv[1:]
    def arg(name):
        return args[args.index(name) + 1]
    kinds = [a for a in args if a.startswith("--autoplay")]
    if "--headless" not in args or len(kinds) != 1 or kinds[0] not in ("--autoplay", "--autoplay=basic",
                                                                         "--autoplay=lessons", "--autoplay=paced"):
        sys.exit(4)
    basic, paced = kinds[0] == "--autoplay=basic", kinds[0] == "--autoplay=paced"
    if basic and os.environ.get("FAKE_REJECT_BASIC"):
        print("merge-defense: --autoplay takes no value", file=sys.stderr)
        sys.exit(2)
    save = arg("--save-dir")
    if os.listdir(save):
        print("save folder not fresh", file=sys.stderr)
        sys.exit(3)
    open(os.path.join(save, "save.db"), "w").close()
    seed, levels, battle = int(arg("--seed")), int(arg("--levels")), 0.0
    for level in range(1, levels):
        tries = 3 if (level == 2 and seed == 2) else 1
        for t in range(1, tries + 1):
            seconds = 20.0 + seed + level
            battle += seconds
            late = f" essence {10 * level} played {battle * 1.5:.1f}" if paced else ""
            print(f"level {level} {'won' if t == tries else 'lost'} {seconds:.1f} s gold {100 * level} "
                  f"try {t} merge {level + 2} tool {level} stars {seed} battle {battle:.1f}{late}")
        if basic and seed == 2 and level == 2:
            print("deadlock 3")
    print(f"reached {levels}")
""")


class WithFakeGame(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = Path(self.tmp.name)
        self.exe = self.dir / "fake-game"
        self.exe.write_text(f"#!{sys.executable}\n" + FAKE_GAME)
        self.exe.chmod(self.exe.stat().st_mode | stat.S_IXUSR)

    def tearDown(self):
        self.tmp.cleanup()

    def report(self, out, *extra):
        args = ["--exe", str(self.exe), "--seeds", "1-3", "--levels", "4", "--players", "full,basic",
                "--out", str(self.dir / out)]
        with mock.patch("sys.stdout"):
            return br.main(args + list(extra))

    def test_runs_in_parallel_give_the_same_files_as_one_at_a_time(self):
        self.assertEqual(self.report("a", "--jobs", "4"), 0)
        self.assertEqual(self.report("b", "--jobs", "1"), 0)
        for name in ("per_level.csv", "summary.csv", "runs.csv") + tuple(name for name, _, _ in br.CHARTS):
            with self.subTest(name):
                self.assertEqual((self.dir / "a" / name).read_bytes(), (self.dir / "b" / name).read_bytes())
        rows = (self.dir / "a" / "per_level.csv").read_text().splitlines()
        self.assertIn("full,2,2,3,1,24.0,200,4,2,2,95.0,,,", rows)
        self.assertEqual(len(rows), 1 + 2 * (3 * 3 + 2))
        summary = (self.dir / "a" / "summary.csv").read_text().splitlines()
        self.assertIn("basic,3,3,3,1.00,1,25.0,1.47,5.00,3.00,2.00,1", summary)
        runs = (self.dir / "a" / "runs.csv").read_text().splitlines()
        self.assertIn("basic,2,0,reached,4,3,3,2.00,3", runs)
        self.assertTrue((self.dir / "a" / "tries.png").read_bytes().startswith(b"\x89PNG\r\n\x1a\n"))

    def test_every_player_by_default_and_the_paced_level_count(self):
        args = ["--exe", str(self.exe), "--seeds", "1-2", "--levels", "4", "--lessons-levels", "3",
                "--paced-levels", "5", "--out", str(self.dir / "p")]
        with mock.patch("sys.stdout"):
            self.assertEqual(br.main(args), 0)
        runs = (self.dir / "p" / "runs.csv").read_text().splitlines()
        self.assertEqual([line.split(",")[:5] for line in runs[1:]], [
            [p, str(s), "0", "reached", str(top)] for p, top in (("full", 4), ("basic", 4), ("lessons", 3),
                                                                ("paced", 5)) for s in (1, 2)])
        rows = (self.dir / "p" / "per_level.csv").read_text().splitlines()
        self.assertIn("paced,2,2,3,1,24.0,200,4,2,2,95.0,20,,142.5", rows)
        self.assertIn("lessons,2,2,3,1,24.0,200,4,2,2,95.0,,,", rows)
        self.assertTrue((self.dir / "p" / "played_hours.png").is_file())
        with mock.patch("sys.stderr"), self.assertRaises(SystemExit):
            br.main(args + ["--players", "full,cheat"])
        with mock.patch("sys.stderr"), self.assertRaises(SystemExit):
            br.main(args + ["--paced-levels", "1"])

    def test_a_refused_player_is_an_error_and_the_rest_is_kept(self):
        with mock.patch.dict(os.environ, {"FAKE_REJECT_BASIC": "1"}), mock.patch("sys.stderr"):
            self.assertEqual(self.report("c"), 1)
        runs = (self.dir / "c" / "runs.csv").read_text().splitlines()
        self.assertIn("basic,1,2,error,,,0,,", runs)
        self.assertIn("full,1,0,reached,4,3,1,1.15,", runs)

    def test_write_balance_md_puts_the_table_and_charts_in_place(self):
        doc, plots = self.dir / "BALANCE.md", self.dir / "plots"
        doc.write_text("# Balance\n\n<!-- report:end -->\n")
        with mock.patch.object(br, "BALANCE_MD", doc), mock.patch.object(br, "PLOTS_DIR", plots):
            self.assertEqual(self.report("d", "--write-balance-md"), 0)
        text = doc.read_text()
        self.assertIn("| basic player never deadlocks before level 30 | deadlock at level 3 (seed 2) | no |", text)
        self.assertIn(f"Made with `python3 tools/balance_report.py --exe {self.exe}", text)
        self.assertEqual((plots / "tries.png").read_bytes(), (self.dir / "d" / "tries.png").read_bytes())
        self.assertEqual((plots / "played_hours.png").read_bytes(), (self.dir / "d" / "played_hours.png").read_bytes())


@unittest.skipUnless(os.environ.get("MD_GAME_EXE") and Path(os.environ["MD_GAME_EXE"]).is_file(),
                     "MD_GAME_EXE does not name the built game")
class WithTheGame(unittest.TestCase):
    def test_the_same_seed_gives_the_same_rows(self):
        with tempfile.TemporaryDirectory() as tmp:
            outs = []
            for k in range(2):
                out = Path(tmp) / str(k)
                args = ["--exe", os.environ["MD_GAME_EXE"], "--seeds", "1", "--levels", "3", "--players", "full",
                        "--jobs", "1", "--frames", "60000", "--timeout", "60", "--out", str(out)]
                with mock.patch("sys.stdout"):
                    self.assertEqual(br.main(args), 0)
                outs.append((out / "per_level.csv").read_bytes())
            self.assertEqual(outs[0], outs[1])
            self.assertGreaterEqual(outs[0].count(b"\nfull,1,"), 2, outs[0])


if __name__ == "__main__":
    unittest.main()
