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


def run_of(player, seed, rows, deadlocks=(), reached=None, pages=None, essence=lambda level: 0):
    """A Run from (level, won, seconds, tries, tool) tuples, battle summed up. With `pages` (game seconds
    spent off the battle per try) the lines end with essence (`essence(level)`) and played time."""
    lines, battle, played = [], 0.0, 0.0
    for level, won, seconds, tries, tool in rows:
        battle += seconds
        lines.append(full_line(level, won, seconds, battle, tries=tries, tool=tool))
        if pages is not None:
            played += seconds + pages
            lines[-1] += f" essence {essence(level)} played {played:.1f}"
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
                        "stars": 4, "battle": 300.5, "essence": None, "played": None})),
            ("level 7 won 41.5 s gold 1234 try 2 merge 6 tool 3 stars 4 battle 300.5 essence 1725 played 512.3",
             ("level", {"level": 7, "won": True, "seconds": 41.5, "gold": 1234, "try": 2, "merge": 6, "tool": 3,
                        "stars": 4, "battle": 300.5, "essence": 1725, "played": 512.3})),
            ("level 2 lost 3.0 s gold 9 essence 0 played 60", ("level", {
                "level": 2, "won": False, "seconds": 3.0, "gold": 9, "try": None, "merge": None, "tool": None,
                "stars": None, "battle": None, "essence": 0, "played": 60.0})),
            # Today's short line: the new fields stay empty.
            ("level 20 lost 12.0 s gold 21,500",
             ("level", {"level": 20, "won": False, "seconds": 12.0, "gold": 21500, "try": None, "merge": None,
                        "tool": None, "stars": None, "battle": None, "essence": None, "played": None})),
            ("level 3 won 1.0 s gold 1,234K", ("level", {"level": 3, "won": True, "seconds": 1.0,
                                                         "gold": 1234000, "try": None, "merge": None,
                                                         "tool": None, "stars": None, "battle": None,
                                                         "essence": None, "played": None})),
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
                                        "essence,played\n"))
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


FAKE_GAME = textwrap.dedent("""\
    import os, sys
    args = sys.argv[1:]
    def arg(name):
        return args[args.index(name) + 1]
    if "--headless" not in args or ("--autoplay" in args) == ("--autoplay=basic" in args):
        sys.exit(4)
    basic = "--autoplay=basic" in args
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
            print(f"level {level} {'won' if t == tries else 'lost'} {seconds:.1f} s gold {100 * level} "
                  f"try {t} merge {level + 2} tool {level} stars {seed} battle {battle:.1f}")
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
        for name in ("per_level.csv", "summary.csv", "runs.csv", "battle_time.png", "tries.png", "merge_tool.png"):
            with self.subTest(name):
                self.assertEqual((self.dir / "a" / name).read_bytes(), (self.dir / "b" / name).read_bytes())
        rows = (self.dir / "a" / "per_level.csv").read_text().splitlines()
        self.assertIn("full,2,2,3,1,24.0,200,4,2,2,95.0,,", rows)
        self.assertEqual(len(rows), 1 + 2 * (3 * 3 + 2))
        summary = (self.dir / "a" / "summary.csv").read_text().splitlines()
        self.assertIn("basic,3,3,3,1.00,1,25.0,1.47,5.00,3.00,2.00,1", summary)
        runs = (self.dir / "a" / "runs.csv").read_text().splitlines()
        self.assertIn("basic,2,0,reached,4,3,3,2.00,3", runs)
        self.assertTrue((self.dir / "a" / "tries.png").read_bytes().startswith(b"\x89PNG\r\n\x1a\n"))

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
