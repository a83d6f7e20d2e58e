#!/usr/bin/env python3
"""Writes the configuration tables under data/Configs/ from tools/balance/.

    python3 tools/gen_tables.py            write every table and the report block of data/BALANCE.md
    python3 tools/gen_tables.py --check    write nothing; exit 1 naming every file that differs
    python3 tools/gen_tables.py --report   print the balance report (markdown)
    python3 tools/gen_tables.py --schemas  print each table's record fields as JSON (checked against the game's reader)

The balance itself lives in tools/balance/balance.toml (numbers) and
tools/balance/texts.toml (translations). Standard library only; the output is
byte-for-byte deterministic (fixed record order, repr floats, UTF-8, LF).
"""

import argparse
import json
import math
import struct
import sys
import tomllib
from pathlib import Path

sys.dont_write_bytecode = True  # keep tools/ free of caches
sys.path.insert(0, str(Path(__file__).resolve().parent))
import common  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
BALANCE_DIR = ROOT / "tools" / "balance"
CONFIG_DIR = ROOT / "data" / "Configs"
DOC_PATH = ROOT / "data" / "BALANCE.md"
REPORT_BEGIN = "<!-- report:begin (written by tools/gen_tables.py) -->"
REPORT_END = "<!-- report:end -->"

TOWER_TYPES = common.TOWER_TYPES
CLASS_NAMES = ["Hunter", "Mage", "Warrior", "Warlcok"]
TOWER_EXTRA = ["Damage", "Crit", "Range", "CriticalDamage", "BulletRange"]
ENEMY_TYPES = common.ENEMY_TYPES
PATH_TYPES = common.PATH_TYPES
TECHNOLOGY = ["OfflineReward", "CriticalDamage", "TowerRange", "Damage", "CriticalProbability", "ShootSpeed",
              "MonsterHpReduce", "BossHpReduce", "SkillChargeReduce", "PropProbability", "AutoMergeTime",
              "BuyTowerUpgrade", "DebrisUseReduce", "DebrisGotIncrease"]
TECH_TYPES = {"Elite": 1, "Attack": 2, "Defend": 4, "Assist": 8}
BOX_TYPES = ["ADS", "Normal", "Super", "Chapter", "Boss", "CardLevel"]
CURRENCY_TYPES = {"ADS": -1, "Money": 0, "Coin": 8192, "Diamond": 8193, "PartCoin": 8194, "TechDebirs": 8195,
                  "ADSBox": 8196, "ClassicBox": 8197, "SuperBox": 8198}
DAILY_TASK_TYPES = ["FinishAll", "WatchADS", "KillEnemy", "BuyTower", "MergeTower", "KillBoss", "FinishMission"]
ACHIEVEMENT_TYPES = ["KillEnemy", "BuyTower", "HasLevelTower", "TowerLevelUp", "FinishMission",
                     "FinishFirstChapter", "MergeTower", "KillBoss", "WatchADS", "WatchAwardADS",
                     "WatchAttackADS", "WatchAutoADS"]
ACTIVITY_TYPES = ["Activity_Coin", "Activity_Card2", "Activity_PVP"]
VIP_ITEM = 0x4000

# Field lists of every record, in the order the files carry them.
ITEM = [("id", "int"), ("name", "str"), ("desc", "str"), ("icon", "str")]
SCHEMAS = {
    "Currency": ITEM,
    "NumberOfItem": ITEM + [("awardId", "int")],
    "Skill": ITEM + [("hurtBossArr", "[float]"), ("upPoint", "[int]"), ("limitedLevel", "int"),
                     ("energyPowerArr", "int")],
    "Store": ITEM + [("icons", "[str]"), ("priceType", "str"), ("priceNum", "int"), ("canBuyCount", "int"),
                     ("awardID", "[str]"), ("awardCount", "[str]"), ("chargeID", "int"), ("disCount", "str"),
                     ("fillAdsId", "int")],
    "TechnologyStatic": ITEM + [("type", "str"), ("classify", "str"), ("level", "int"), ("specialValue", "int"),
                                ("value", "float"), ("upPriceNum", "int"), ("maxlevel", "int")],
    "TimeItem": ITEM + [("addOnceTime", "int")],
    "ToolCard": ITEM + [("upCardNum", "int"), ("upPriceNum", "int"), ("maxLevel", "int")],
    "Tower": ITEM + [("tType", "str"), ("damage", "int"), ("lastDamage", "int"), ("attackInterval", "float"),
                     ("range", "float"), ("bulletRange", "int"), ("increasePercent", "float"),
                     ("criticalProb", "float"), ("criticalPercent", "float"), ("maxStar", "int"),
                     ("extraUnlockLevel", "[int]"), ("extraAttr", "[int]"), ("extraValue", "[float]"),
                     ("upPriceNumArr", "[int]"), ("starUpDerisNumArr", "[int]"), ("attackDamgeArr", "[float]"),
                     ("holdAttack", "[float]"), ("fightPowerArr", "[float]"), ("attackSpeedArr", "[float]"),
                     ("attackDistance", "[float]"), ("hurtType", "[int]")],
    "Constant": [("id", "str"), ("intValue", "int"), ("floatValue", "float"), ("strValue", "str")],
    "Language": [("Key", "str"), ("Chinese", "str"), ("English", "str"), ("TrChinese", "str")],
    "CheckPoint": [("chapter", "int"), ("sceneStr", "str"), ("startLevel", "int"), ("endLevel", "int")],
    "GameLevel": [("levelID", "int"), ("delay", "[float]"), ("num", "[int]"), ("interval", "[float]"),
                  ("path", "[int]"), ("eType", "[str]")],
    "GameLevelBatch": [("levelID", "int"), ("batch", "int"), ("delay", "[float]"), ("num", "[int]"),
                       ("interval", "[float]"), ("path", "[int]"), ("eType", "[str]")],
    "Enemy": [("eType", "str"), ("pathType", "str"), ("desc", "str"), ("hp", "float"), ("speed", "float"),
              ("freezeDefense", "float"), ("isBoss", "bool")],
    "Box": [("id", "int"), ("boxTag", "[int]"), ("weight", "[int]"), ("itemID", "int"), ("quality", "int"),
            ("levelLimited", "[int]")],
    "BoxCard": [("boxType", "str"), ("rate", "[float]"), ("minMax", "[str]"), ("cardNumber", "int"),
                ("minClassify", "int"), ("maxClassify", "int"), ("techMinMax", "[int]")],
    "TechnologySlot": [("id", "int"), ("slotType", "str"), ("limitedLevel", "int")],
    "Activity": [("id", "int"), ("name", "str"), ("desc", "str"), ("activityCount", "int"),
                 ("activityType", "str"), ("limitedLevel", "int")],
    "DailyTask": [("id", "int"), ("desc", "str"), ("taskType", "str"), ("targetNum", "int"), ("rewardID", "int"),
                  ("rewardCount", "int")],
    "DailyAward": [("id", "int"), ("icon", "str"), ("desc", "str"), ("awardImg", "str"), ("awardID", "int"),
                   ("awardCount", "int")],
    "Achievement": [("id", "int"), ("name", "str"), ("desc", "str"), ("icon", "str"), ("achievementType", "str"),
                    ("targetNum", "[int]"), ("rewardID", "[int]"), ("rewardNum", "[int]")],
}

# The record schema of every table written.
TABLE_SCHEMAS = {
    "CfgConstant": "Constant", "CfgLanguage": "Language", "CfgCheckPoint": "CheckPoint",
    "CfgGameLevel": "GameLevel", "CfgGameLevelBatch": "GameLevelBatch", "CfgGameSpecialLevel": "GameLevel",
    "CfgGameCardLevel": "GameLevel", "CfgBox": "Box", "CfgBoxTech": "Box", "CfgBoxCard": "BoxCard",
    "CfgSkill": "Skill", "CfgTower": "Tower", "CfgTimeItem": "TimeItem", "CfgNumberOfItem": "NumberOfItem",
    "CfgToolCard": "ToolCard", "CfgCurrency": "Currency", "CfgTechnologyStatic": "TechnologyStatic",
    "CfgStore": "Store", "CfgEnemy": "Enemy", "CfgTechnologySlot": "TechnologySlot", "CfgActivity": "Activity",
    "CfgDailyTask": "DailyTask", "CfgDailyAward": "DailyAward", "CfgAchievement": "Achievement",
}

INT32_MAX = 2**31 - 1


class BalanceError(Exception):
    """A balance value that would make a broken table."""


def fl(x, digits=4):
    """Stable float: rounded so repr never shows binary noise."""
    return float(round(float(x), digits))


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def convert(kind, value, where):
    if kind == "int":
        if isinstance(value, bool) or not isinstance(value, int) and not float(value).is_integer():
            raise BalanceError(f"{where}: {value!r} is not an integer")
        value = int(value)
        if abs(value) > INT32_MAX:
            raise BalanceError(f"{where}: {value} does not fit a 32-bit int")
        return value
    if kind == "float":
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            raise BalanceError(f"{where}: {value!r} is not a number")
        return float(value)  # computed values arrive rounded through fl()
    if kind == "str":
        if not isinstance(value, str):
            raise BalanceError(f"{where}: {value!r} is not text")
        return value
    if kind == "bool":
        if not isinstance(value, bool):
            raise BalanceError(f"{where}: {value!r} is not a flag")
        return value
    if kind.startswith("["):
        return [convert(kind[1:-1], v, where) for v in value]
    raise BalanceError(f"unknown field kind {kind}")


def record(schema, **values):
    fields = SCHEMAS[schema]
    names = [name for name, _ in fields]
    extra = set(values) - set(names)
    missing = [name for name in names if name not in values]
    if extra or missing:
        raise BalanceError(f"{schema}: unexpected {sorted(extra)} missing {missing}")
    return {name: convert(kind, values[name], f"{schema}.{name}") for name, kind in fields}


def mix(*parts):
    """Deterministic hash of small integers (splitmix64), for varied but fixed waves."""
    h = 0x9E3779B97F4A7C15
    for p in parts:
        h = (h ^ (p & 0xFFFFFFFFFFFFFFFF)) * 0xBF58476D1CE4E5B9 & 0xFFFFFFFFFFFFFFFF
        h ^= h >> 31
        h = h * 0x94D049BB133111EB & 0xFFFFFFFFFFFFFFFF
        h ^= h >> 29
    return h


def item_type(item_id):
    return item_id >> 12


# ---------------------------------------------------------------- levels

class Waves:
    """Wave tables of normal, endless, coin and challenge levels."""

    def __init__(self, bal):
        self.w = bal["waves"]
        self.bal = bal
        self.enemies = {e["eType"]: e for e in bal["enemy"]}
        self.ground = bal["paths"]["ground"]
        self.air = bal["paths"]["air"]
        self.normals = [e for e in bal["enemy"] if not e.get("isBoss") and e["first"] > 0]
        self.bosses = sorted((e for e in bal["enemy"] if e.get("isBoss") and e["first"] > 0),
                             key=lambda e: e["first"])
        self.chapter_ends = {c["endLevel"] for c in chapters(bal)}

    def path_for(self, etype, line):
        if self.enemies[etype]["pathType"] == "Aerial":
            return self.air[line % len(self.air)]
        return self.ground[line % len(self.ground)]

    def line_count(self, level):
        lines = 1
        for start, n in self.w["lines"]:
            if level >= start:
                lines = n
        return lines

    def enemy_count(self, level):
        w = self.w
        late = max(0, level - w.get("count_late_from", 0))
        n = w["count_base"] + w["count_growth"] * level // (level + w["count_half"]) + late // w["count_late"]
        return min(n, w["count_cap"])

    def stagger(self, level):
        """Seconds between two spawn lines: wider from count_late_from on, so the longer levels of the later
        chapters keep their lines apart; capped."""
        w = self.w
        late = max(0, level - w.get("count_late_from", 0))
        return min(w.get("stagger_max", w["stagger"]), w["stagger"] + late * w.get("stagger_growth", 0.0))

    def top_stagger(self):
        """The widest gap between spawn lines: the endless levels' gap."""
        return self.w.get("stagger_max", self.w["stagger"])

    def interval(self, level):
        w = self.w
        return max(w["interval_min"], w["interval_start"] - w["interval_slope"] * math.log10(level + 1))

    def roster(self, level):
        return [e["eType"] for e in self.normals if e["first"] <= level]

    def pick_types(self, level, lines):
        roster = self.roster(level)
        newest = max(roster, key=lambda t: self.enemies[t]["first"])
        picks = []
        for i in range(lines):
            if i == 0 and self.enemies[newest]["first"] > level - 3:
                picks.append(newest)  # a new enemy kind leads the level it arrives on and the next two
                continue
            # Later kinds are drawn more often: weight = position in the roster + 1.
            weights = [k + 1 for k in range(len(roster))]
            r = mix(level, i, 7) % sum(weights)
            for t, wt in zip(roster, weights):
                if r < wt:
                    picks.append(t)
                    break
                r -= wt
        return picks

    def line_num(self, base_num, etype):
        heavy = (self.enemies["Normal1"]["hp"] / self.enemies[etype]["hp"]) ** self.w["heavy_exp"]
        return max(2, round(base_num * min(1.0, heavy)))

    def boss_for(self, level):
        """A new boss debuts on its first level; chapter ends get the toughest one (hp x speed over the
        seconds its path kind spends in range, not hp alone); the others rotate through the two toughest."""
        debut = [b for b in self.bosses if b["first"] == level]
        if debut:
            return debut[0]["eType"]
        expo = exposures(self.bal)
        ready = sorted((b for b in self.bosses if b["first"] <= level), key=lambda b: toughness(b, expo))
        if level in self.chapter_ends:
            return ready[-1]["eType"]
        top = ready[-2:]
        return top[(level // 5) % len(top)]["eType"]

    def normal_level(self, level):
        lines = self.line_count(level)
        total = self.enemy_count(level)
        boss = level % 5 == 0
        if boss:
            total = max(lines, round(total * self.w["escort_share"]))
        interval = self.interval(level)
        types = self.pick_types(level, lines)
        delay, num, gap, path, etype = [], [], [], [], []
        for i, t in enumerate(types):
            base = total // lines + (1 if i < total % lines else 0)
            delay.append(fl(self.w["first_delay"] + i * self.stagger(level), 2))
            num.append(self.line_num(base, t))
            gap.append(fl(interval * self.enemies[t]["speed"] ** -0.3 * 1.15, 2))
            path.append(self.path_for(t, i))
            etype.append(t)
        if boss:
            b = self.boss_for(level)
            delay.append(self.w["first_delay"] + self.w["boss_delay"])
            num.append(1)
            gap.append(1.0)
            path.append(self.path_for(b, 0))
            etype.append(b)
        return dict(levelID=level, delay=delay, num=num, interval=gap, path=path, eType=etype)

    def batches(self):
        e = self.bal["endless"]
        roster = [t["eType"] for t in self.normals]
        rows = []
        for bucket in range(10):
            for r in range(e["rows"]):
                count = e["count_base"] + bucket * e["count_per_bucket"]
                lines = e["lines"]
                delay, num, gap, path, etype = [], [], [], [], []
                for i in range(lines):
                    t = roster[mix(bucket, r, i, 11) % len(roster)]
                    delay.append(fl(self.w["first_delay"] + i * self.top_stagger(), 2))
                    num.append(self.line_num(count // lines + (1 if i < count % lines else 0), t))
                    gap.append(fl(e["interval"] * self.enemies[t]["speed"] ** -0.3 * 1.15, 2))
                    path.append(self.path_for(t, i + r))
                    etype.append(t)
                rows.append(dict(levelID=bucket * 10 + r + 1, batch=bucket, delay=delay, num=num, interval=gap,
                                 path=path, eType=etype))
        return rows

    def coin_levels(self):
        c = self.bal["coin"]
        out = []
        for k, count in enumerate(c["counts"]):
            level = k + 1
            lines = min(len(c["types"]), 2 + k // 2)
            delay, num, gap, path, etype = [], [], [], [], []
            for i in range(lines):
                t = c["types"][i]
                delay.append(self.w["first_delay"] + i * 3.0)
                num.append(count // lines)
                gap.append(c["interval"])
                path.append(self.path_for(t, i))
                etype.append(t)
            if level == len(c["counts"]):
                delay.append(self.w["first_delay"] + self.w["boss_delay"])
                num.append(1)
                gap.append(1.0)
                path.append(self.path_for(c["boss"], 0))
                etype.append(c["boss"])
            out.append(dict(levelID=level, delay=delay, num=num, interval=gap, path=path, eType=etype))
        return out

    def card_level(self):
        c = self.bal["card"]
        delay, num, gap, path, etype = [], [], [], [], []
        for i in range(c["escort_lines"]):
            t = c["escort_types"][i % len(c["escort_types"])]
            delay.append(self.w["first_delay"] + i * 2.0)
            num.append(c["escort_num"])
            gap.append(c["escort_interval"])
            path.append(self.path_for(t, i))
            etype.append(t)
        delay.append(c["special_delay"])
        num.append(1)
        gap.append(1.0)
        path.append(self.path_for("Special1", 0))
        etype.append("Special1")
        return dict(levelID=1, delay=delay, num=num, interval=gap, path=path, eType=etype)


def chapters(bal):
    c = bal["chapters"]
    if sum(c["sizes"]) != c["max_level"]:
        raise BalanceError(f"chapter sizes add up to {sum(c['sizes'])}, not {c['max_level']}")
    rows, start = [], 1
    for i, size in enumerate(c["sizes"]):
        end = start + size - 1
        if end % 5:
            raise BalanceError(f"chapter {i + 1} ends on {end}, not a boss level")
        rows.append(dict(chapter=i + 1, sceneStr=c["scenes"][i % len(c["scenes"])], startLevel=start, endLevel=end))
        start = end + 1
    return rows


# ---------------------------------------------------------------- towers

def card_id(cls, quality):
    return 0x1000 + cls * 0x100 + quality


def tower_rows(bal):
    rows = []
    star = bal["star"]
    for t in sorted(bal["tower"], key=lambda t: card_id(t["class"], t["quality"])):
        q = bal["quality"][t["quality"]]
        max_star = q["maxStar"]
        qstep = 1 + t["quality"] * star["extraQualityStep"]
        extra_attr = [TOWER_EXTRA.index(name) for name, _ in t["extras"]]
        extra_value = [fl(value * qstep, 3) for _, value in t["extras"]]
        unlock = q["extraStars"][:len(extra_attr)]
        stars = range(0, max_star + 1)

        def at(s):
            s = max(1, s)
            dmg_mul, range_mul, crit_p, crit_x = (1 + q["increasePercent"]) ** (s - 1), 1.0, t["criticalProb"], \
                t["criticalPercent"]
            for u, a, v in zip(unlock, extra_attr, extra_value):
                if s < u:
                    continue
                if TOWER_EXTRA[a] == "Damage":
                    dmg_mul *= 1 + v
                elif TOWER_EXTRA[a] == "Range":
                    range_mul *= 1 + v
                elif TOWER_EXTRA[a] == "Crit":
                    crit_p += v
                elif TOWER_EXTRA[a] == "CriticalDamage":
                    crit_x += v
            hit = t["damage"] * dmg_mul
            tick = t["lastDamage"] * dmg_mul
            dps = (hit * (1 + crit_p * (crit_x - 1)) + tick * 2) / t["attackInterval"]
            return hit, tick, t["range"] * range_mul, dps * max(1, t["bulletRange"]) ** 0.5

        def price(base, growth, s):
            return int(round(base * growth ** (max(1, s) - 1), -1 if base >= 100 else 0))

        rows.append(record(
            "Tower", id=card_id(t["class"], t["quality"]), name=f"Hero_{t['tType']}",
            desc=f"Hero_{t['tType']}_Desc", icon=t["tType"], tType=t["tType"], damage=t["damage"],
            lastDamage=t["lastDamage"], attackInterval=t["attackInterval"], range=t["range"],
            bulletRange=t["bulletRange"], increasePercent=q["increasePercent"], criticalProb=t["criticalProb"],
            criticalPercent=t["criticalPercent"], maxStar=max_star, extraUnlockLevel=unlock, extraAttr=extra_attr,
            extraValue=extra_value,
            upPriceNumArr=[price(q["priceBase"], star["priceGrowth"], s) for s in stars],
            starUpDerisNumArr=[price(q["debrisBase"], star["debrisGrowth"], s) for s in stars],
            attackDamgeArr=[fl(at(s)[0], 1) for s in stars], holdAttack=[fl(at(s)[1], 1) for s in stars],
            fightPowerArr=[fl(at(s)[3] * 10, 0) for s in stars],
            attackSpeedArr=[fl(1 / t["attackInterval"], 2) for _ in stars],
            attackDistance=[fl(at(s)[2], 2) for s in stars], hurtType=t["hurtType"]))
    return rows


# ---------------------------------------------------------------- progression tables

def tech_id(kind, level, maxlevel):
    return kind * maxlevel + level


def technology_rows(bal):
    t = bal["technology"]
    rows = []
    for tech in bal["tech"]:
        kind = TECHNOLOGY.index(tech["type"])
        prices = t["upPriceElite"] if tech["classify"] == "Elite" else t["upPrice"]
        for level, value in enumerate(tech["values"], start=1):
            rows.append(record(
                "TechnologyStatic", id=tech_id(kind, level, t["maxlevel"]), name=f"Tech_{tech['type']}",
                desc=f"Tech_{tech['type']}_Desc", icon=f"tech_{tech['type']}", type=tech["type"],
                classify=tech["classify"], level=level, specialValue=tech.get("specialValue", 0), value=value,
                upPriceNum=prices[level - 1], maxlevel=t["maxlevel"]))
    return rows


def slot_rows(bal):
    slots = [(level, list(TECH_TYPES).index(cls), cls) for cls, levels in bal["slots"].items() for level in levels]
    return [record("TechnologySlot", id=i + 1, slotType=cls, limitedLevel=level)
            for i, (level, _, cls) in enumerate(sorted(slots))]


def box_rows(bal):
    limits = bal["cards"]["levelLimited"]
    rows = []
    for i, t in enumerate(sorted(bal["tower"], key=lambda t: card_id(t["class"], t["quality"]))):
        q = t["quality"]
        kinds = [b for b, card in enumerate(bal["boxCard"]) if card["rate"][q] > 0]
        rows.append(record("Box", id=i + 1, boxTag=kinds,
                           weight=[round(bal["boxCard"][b]["rate"][q] * 100) for b in kinds],
                           itemID=card_id(t["class"], q), quality=q, levelLimited=[limits[q]]))
    return rows


def box_tech_rows(bal):
    t = bal["technology"]
    rows = []
    for i, tech in enumerate(bal["tech"]):
        kind = TECHNOLOGY.index(tech["type"])
        rows.append(record("Box", id=i + 1, boxTag=[BOX_TYPES.index(b) for b in BOX_TYPES], weight=[1] * 6,
                           itemID=tech_id(kind, 1, t["maxlevel"]), quality=t["quality"][tech["classify"]],
                           levelLimited=[t["dropLevel"][tech["classify"]]]))
    return rows


def box_card_rows(bal):
    rows = []
    for i, card in enumerate(bal["boxCard"]):
        if card["boxType"] != BOX_TYPES[i]:
            raise BalanceError(f"box draw settings out of BoxType order at {card['boxType']}")
        rows.append(record("BoxCard", **card))
    return rows


def store_rows(bal):
    rows = []
    for s in bal["store"]:
        text = s.get("text", str(s["id"]))
        rows.append(record(
            "Store", id=s["id"], name=f"Store_{text}", desc=f"Store_{text}_Desc", icon=s["icons"][0],
            icons=s["icons"], priceType=s["price"][0], priceNum=s["price"][1], canBuyCount=s["canBuyCount"],
            awardID=[str(a) for a, _ in s["awards"]], awardCount=[str(n) for _, n in s["awards"]],
            chargeID=s.get("chargeID", 0), disCount=s.get("disCount", "0"), fillAdsId=s.get("fillAdsId", 0)))
    return rows


def skill_rows(bal):
    up = bal["skillCurve"]["upPoint"]
    top = len(up) - 1
    rows = []
    for s in bal["skill"]:
        lo, hi = s["bossShare"]
        share = [0.0] + [fl(lo + (hi - lo) * (lv - 1) / (top - 1), 3) for lv in range(1, top + 1)]
        rows.append(record("Skill", id=s["id"], name=f"Skill_{s['key']}", desc=f"Skill_{s['key']}_Desc",
                           icon=f"skill_{s['key']}", hurtBossArr=share, upPoint=up, limitedLevel=s["limitedLevel"],
                           energyPowerArr=s["energy"]))
    return rows


def tool_rows(bal):
    icons = {"LevelUpTool": "icon_leveltool", "SlotPosTool": "icon_slottool"}
    return [record("ToolCard", id=t["id"], name=f"ToolCard_{t['key']}", desc=f"ToolCard_{t['key']}_Desc",
                   icon=icons[t["key"]], upCardNum=t["upCardNum"], upPriceNum=t["upPriceNum"],
                   maxLevel=t["maxLevel"]) for t in bal["toolCard"]]


def time_rows(bal):
    return [record("TimeItem", id=t["id"], name=f"TimeItem_{t['key']}", desc=f"TimeItem_{t['key']}_Desc",
                   icon=f"time_{t['key']}", addOnceTime=t["addOnceTime"]) for t in bal["timeItem"]]


def pack_rows(bal):
    return [record("NumberOfItem", id=bal["packs"]["first"] + q, name=f"Pack_Quality{q}",
                   desc=f"Pack_Quality{q}_Desc", icon=f"pack_q{q}", awardId=q) for q in range(4)]


def currency_rows(bal):
    return [record("Currency", id=c["id"], name=f"Currency_{c['key']}", desc=f"Currency_{c['key']}_Desc",
                   icon=c["icon"]) for c in bal["currency"]]


def enemy_rows(bal):
    return [record("Enemy", eType=e["eType"], pathType=e["pathType"], desc=f"Enemy_{e['eType']}", hp=e["hp"],
                   speed=e["speed"], freezeDefense=e["freezeDefense"], isBoss=e.get("isBoss", False))
            for e in bal["enemy"]]


def task_rows(bal):
    return [record("DailyTask", id=t["id"], desc=f"Task_{t['taskType']}", taskType=t["taskType"],
                   targetNum=t["targetNum"], rewardID=t["reward"][0], rewardCount=t["reward"][1])
            for t in bal["dailyTask"]]


def award_rows(bal):
    return [record("DailyAward", id=i + 1, icon=a["icon"], desc=f"DailyAward_{i + 1}", awardImg=a["icon"],
                   awardID=a["award"][0], awardCount=a["award"][1]) for i, a in enumerate(bal["dailyAward"])]


def achievement_rows(bal):
    rows = []
    for kind, tiers in bal["achievements"].items():
        for target, reward, count in tiers:
            rows.append(record("Achievement", id=len(rows) + 1, name=f"Ach_{kind}", desc=f"Ach_{kind}_Desc",
                               icon=f"ach_{kind}", achievementType=kind, targetNum=[target], rewardID=[reward],
                               rewardNum=[count]))
    return rows


def activity_rows(bal):
    return [record("Activity", id=a["id"], name=a["activityType"], desc=f"{a['activityType']}_Desc",
                   activityCount=a["activityCount"], activityType=a["activityType"], limitedLevel=a["limitedLevel"])
            for a in bal["activity"]]


def constant_rows(bal):
    rows = []
    for key, value in bal["constants"].items():
        is_int = isinstance(value, int)
        rows.append(record("Constant", id=key, intValue=value if is_int else 0,
                           floatValue=value if not isinstance(value, str) else 0.0,
                           strValue=value if isinstance(value, str) else ""))
    return rows


def language_rows(texts):
    return [record("Language", Key=key, Chinese=zh, English=en, TrChinese=tw)
            for key, (zh, en, tw) in texts.items()]


# ---------------------------------------------------------------- files

def dump_map(rows, key):
    lines = [f"{json.dumps(str(r[key]))}: {json.dumps(r, ensure_ascii=False)}" for r in rows]
    return '{"mDataMap": {\n' + ",\n".join(lines) + "\n}}\n"


def dump_list(rows):
    lines = [json.dumps(r, ensure_ascii=False) for r in rows]
    return '{"mDataList": [\n' + ",\n".join(lines) + "\n]}\n"


def load_balance():
    with open(BALANCE_DIR / "balance.toml", "rb") as f:
        bal = tomllib.load(f)
    with open(BALANCE_DIR / "texts.toml", "rb") as f:
        texts = tomllib.load(f)["text"]
    return bal, texts


def build_tables(bal, texts):
    waves = Waves(bal)
    max_level = bal["chapters"]["max_level"]
    tables = {
        "CfgConstant": dump_map(constant_rows(bal), "id"),
        "CfgLanguage": dump_list(language_rows(texts)),
        "CfgCheckPoint": dump_list([record("CheckPoint", **c) for c in chapters(bal)]),
        "CfgGameLevel": dump_list([record("GameLevel", **waves.normal_level(L)) for L in range(1, max_level + 1)]),
        "CfgGameLevelBatch": dump_list([record("GameLevelBatch", **b) for b in waves.batches()]),
        "CfgGameSpecialLevel": dump_list([record("GameLevel", **c) for c in waves.coin_levels()]),
        "CfgGameCardLevel": dump_list([record("GameLevel", **waves.card_level())]),
        "CfgBox": dump_map(box_rows(bal), "id"),
        "CfgBoxTech": dump_map(box_tech_rows(bal), "id"),
        "CfgBoxCard": dump_list(box_card_rows(bal)),
        "CfgSkill": dump_map(skill_rows(bal), "id"),
        "CfgTower": dump_map(tower_rows(bal), "id"),
        "CfgTimeItem": dump_map(time_rows(bal), "id"),
        "CfgNumberOfItem": dump_map(pack_rows(bal), "id"),
        "CfgToolCard": dump_map(tool_rows(bal), "id"),
        "CfgCurrency": dump_map(currency_rows(bal), "id"),
        "CfgTechnologyStatic": dump_map(technology_rows(bal), "id"),
        "CfgStore": dump_map(store_rows(bal), "id"),
        "CfgEnemy": dump_list(enemy_rows(bal)),
        "CfgTechnologySlot": dump_map(slot_rows(bal), "id"),
        "CfgActivity": dump_map(activity_rows(bal), "id"),
        "CfgDailyTask": dump_map(task_rows(bal), "id"),
        "CfgDailyAward": dump_map(award_rows(bal), "id"),
        "CfgAchievement": dump_map(achievement_rows(bal), "id"),
    }
    check_text_keys(tables, texts)
    return tables


def check_text_keys(tables, texts):
    """Every name and desc a table names must have a translation row."""
    missing = set()
    for name, text in tables.items():
        if name == "CfgLanguage":
            continue
        body = json.loads(text)
        rows = body.get("mDataMap", {}).values() if "mDataMap" in body else body["mDataList"]
        for r in rows:
            for field in ("name", "desc"):
                if field in r and r[field] not in texts:
                    missing.add(r[field])
    if missing:
        raise BalanceError("texts.toml lacks rows for: " + ", ".join(sorted(missing)))


# ---------------------------------------------------------------- report

def huge_pow10(x):
    """10^x the way the game builds it: mantissa 10^(x mod 1), power floor/ceil."""
    frac = math.fmod(x, 1.0)
    power = math.floor(x) if x > 0 else math.ceil(x)
    mant = 10 ** frac
    while mant >= 10:
        mant, power = mant / 10, power + 1
    while 0 < mant < 1:
        mant, power = mant * 10, power - 1
    return mant, power


def huge_mul(a, b):
    m, p = a[0] * b[0], a[1] + b[1]
    while m >= 10:
        m, p = m / 10, p + 1
    return m, p


def huge_text(h):
    return f"{h[0]:.3f}e{h[1]}"


def hp_factor(level, consts):
    """Enemy strength factor of a level, in single-precision steps."""
    L = f32(level)
    c = f32(f32((math.ceil(level / 5) - 1) * 5) / f32(consts["LOG_1P1_TO_10"]))
    s = f32(f32(math.fmod(L, 5.0) - 1) / f32(consts["LOG_1P14_TO_10"]))
    return huge_mul(huge_pow10(c), huge_pow10(s))


def damage_factor(level, star, inc, consts):
    x1 = f32(f32(level - 1) / f32(consts["LOG_1P5_TO_10"]))
    growth = huge_pow10(x1)
    if inc > 0:
        x2 = f32(f32(star - 1) / f32(math.log(10) / math.log(1 + inc)))
        growth = huge_mul(growth, huge_pow10(x2))
    return growth


def as_float(h):
    return h[0] * 10.0 ** h[1]


REFERENCE_SCENE = ROOT / "data" / "Scenes" / "YongChi_1.json"
TOWER_RANGE = 3.5
# Seconds an enemy at speed 1 spends inside at least one battle circle of today's layout
# (YongChi_1, every battle platform, range 3.5); [paths] ground_exposure / air_exposure override them.
DEFAULT_EXPOSURE = {"Surficial": 36.7, "Aerial": 12.0}
BOX_ESSENCE = {"ADS": 650, "Normal": 650, "Super": 950, "Chapter": 3000, "Boss": 1425, "CardLevel": 3000}


def exposures(bal):
    p = bal.get("paths", {})
    return {"Surficial": p.get("ground_exposure", DEFAULT_EXPOSURE["Surficial"]),
            "Aerial": p.get("air_exposure", DEFAULT_EXPOSURE["Aerial"])}


def toughness(enemy, exposure):
    """Hit points a tower must deal per second of exposure: hp x speed / seconds in range."""
    return enemy["hp"] * enemy["speed"] / exposure[enemy["pathType"]]


class Layout:
    """The reference scene as the model sees it: per battle platform (in opening order) the length of each
    path kind inside its circle, and the union exposure of all platforms."""

    def __init__(self, path=REFERENCE_SCENE):
        body = json.loads(path.read_text(encoding="utf-8"))
        self.paths, plats, order = [], {}, []

        def walk(node, current, base):
            comps = {c["type"]: c for c in node.get("components", [])}
            pos = node.get("position", [0, 0, 0])
            at = (base[0] + pos[0], base[1] + pos[2])
            if "Path" in comps:
                current = (comps["Path"]["pathType"], [])
                self.paths.append(current)
            if "PathPoint" in comps and current is not None:
                current[1].append((at, comps["PathPoint"].get("linkToNext", True)))
            if "Platform" in comps and comps["Platform"].get("inBattle"):
                plats[comps["Platform"]["index"]] = at
            if "ScenePlatforms" in comps:
                order.extend(comps["ScenePlatforms"].get("levelPosID", []))
            for child in node.get("children", []):
                walk(child, current, at)

        for o in body["objects"]:
            walk(o, None, (0.0, 0.0))
        self.order = [i for i in order if i in plats] + sorted(i for i in plats if i not in order)
        self.centres = [plats[i] for i in self.order]
        self.chords = {k: [self.inside(k, [c]) for c in self.centres] for k in PATH_TYPES}
        self.union = {k: self.inside(k, self.centres) for k in PATH_TYPES}
        self.open_union = {k: [self.inside(k, self.centres[:n]) for n in range(len(self.centres) + 1)]
                           for k in PATH_TYPES}

    def inside(self, kind, centres, r=TOWER_RANGE, step=0.02):
        """Mean walked length of the paths of a kind inside at least one of the circles."""
        totals = []
        for k, points in self.paths:
            if k != kind:
                continue
            total = 0.0
            for (a, link), (b, _) in zip(points, points[1:]):
                if not link:
                    continue  # a gap: the enemy is hidden on this leg
                length = math.dist(a, b)
                n = max(1, int(length / step))
                for j in range(n):
                    x, z = a[0] + (b[0] - a[0]) * (j + 0.5) / n, a[1] + (b[1] - a[1]) * (j + 0.5) / n
                    if any(math.hypot(x - cx, z - cz) <= r for cx, cz in centres):
                        total += length / n
            totals.append(total)
        return sum(totals) / len(totals) if totals else 0.0


def card_dps(t, q, star):
    """Single-target damage per second of a merge-level-1 tower of card t at a star (extras included)."""
    s = max(1, star)
    dmg, crit_p, crit_x, rng = (1 + q["increasePercent"]) ** (s - 1), t["criticalProb"], t["criticalPercent"], 1.0
    qstep = 1 + t["quality"] * 0.25
    for u, (name, value) in zip(q["extraStars"], t["extras"]):
        if s < u:
            continue
        if name == "Damage":
            dmg *= 1 + value * qstep
        elif name == "Crit":
            crit_p += value * qstep
        elif name == "CriticalDamage":
            crit_x += value * qstep
        elif name == "Range":
            rng *= 1 + value * qstep
    hit = t["damage"] * dmg * (1 + crit_p * (crit_x - 1)) + t["lastDamage"] * dmg * 2
    return hit / t["attackInterval"], t["range"] * rng


# What each kind of model player does. tool/stars: follows the tool and star lessons and upgrades whenever it
# can; sell: sells the weakest bench tower when the bench is full and nothing merges; lessons_tool: the level
# from which the tool lesson has taught the tool page; cards: equips better cards when they drop;
# tech: places technology cores at the expected pace; store: the free video boxes of the store (three a day)
# and the diamonds of tasks for classic boxes; boost: the double-damage boost on every battle.
PROFILES = {
    "bot": dict(name="today's built-in player (buys, merges, sells when stuck; no pages)", tool=False,
                stars=False, sell=True, cards=False, tech=False, store=False, boost=False, daily=False),
    "basic": dict(name="buys and merges only (no selling, no pages)", tool=False, stars=False, sell=False,
                  cards=False, tech=False, store=False, boost=False, daily=False),
    "lessons": dict(name="follows the lessons: tool, stars and better cards, sells, tasks and sign-in", tool=True,
                    stars=True, sell=True, cards=True, tech=False, store=False, boost=False, daily=True),
    "paced": dict(name="tool, stars, better cards and technology at the expected pace", tool=True, stars=True,
                  sell=True, cards=True, tech=True, store=False, boost=False, daily=True),
    "full": dict(name="uses everything (store videos and boxes, boosts, cards, technology)", tool=True,
                 stars=True, sell=True, cards=True, tech=True, store=True, boost=True, daily=True),
}


class ModelPlayer:
    """A player of one profile over the real wave tables: a board of typed towers (equal type and level
    merge), the battle platforms that open every five levels, a bench of four (more with the slot tool),
    boxes that pay tool cards, essence and debris, and a margin per enemy kind: damage the battle towers put
    on it while it crosses their circles (per platform, per path kind) over its hit points."""

    OVERHEAD = 3.1   # start pop-up 0.8 s, result wait 0.8 s, success page 1.5 s
    BOX_PAGE = 12.0  # opening and reading a box
    TAIL = 16.0      # from the last spawn until the last death (measured on the built-in player: 15 to 18 s)
    PAGES = 20.0     # a person's seconds on the pages per won level (cards, tool, tasks)
    DAY_HOURS = 2.0  # hours of play per calendar day (tasks, sign-in and video boxes renew daily)
    LUCK = 0.1       # spread of a try's margin around the model's value
    CROWD = 0.5      # share of the enemies in a circle that take fire away (fitted to the built-in player)

    def __init__(self, bal, waves, layout, profile, seed=1):
        self.bal, self.waves, self.layout = bal, waves, layout
        self.p = PROFILES[profile]
        self.seed = seed
        self.consts = bal["constants"]
        self.enemies = waves.enemies
        self.cards = {(t["class"], t["quality"]): t for t in bal["tower"]}
        tool = next(t for t in bal["toolCard"] if t["key"] == "LevelUpTool")
        slot = next(t for t in bal["toolCard"] if t["key"] == "SlotPosTool")
        self.tool_need, self.tool_price = tool["upCardNum"], tool["upPriceNum"]
        self.slot_need, self.slot_price, self.slot_max = slot["upCardNum"], slot["upPriceNum"], slot["maxLevel"]
        self.chapter_ends = {c["endLevel"] for c in chapters(bal)}
        self.gold, self.pass_level, self.tool, self.slot_tool = 100.0, 1, 1, 1
        self.essence, self.tool_cards, self.slot_cards, self.diamonds, self.tech_debris = 0.0, 0, 0, 0.0, 0.0
        self.classes = 1                       # classes with an equipped card
        self.quality = [0, 0, 0, 0]            # equipped quality per class
        self.star = {}                         # (class, quality) -> star (owned cards)
        self.debris = {}                       # (class, quality) -> debris held
        self.star[(0, 0)] = 1
        self.towers = []                       # [class, merge level]
        self.draws = 0
        self.seconds, self.battle_seconds = 0.0, 0.0
        self.attempts, self.replays, self.boss_losses, self.deadlocks = 0, 0, 0, 0
        self.first_deadlock = None             # the level on which the bench first locked
        self.tries = {}                        # level -> tries needed
        self.counters = dict(FinishMission=0, KillBoss=0, FinishFirstChapter=0, KillEnemy=0, BuyTower=0,
                             MergeTower=0, HasLevelTower=0)
        self.claimed = set()
        self.day = -1
        self.skill_releases = 0
        self.charge = 0
        self.log = {}
        self.marks = {}
        self.essence_at_ends = {}
        self.brakes = dict(debris=0, essence=0)

    # ---- board
    def battle_slots(self):
        return min(len(self.layout.order), 3 + (self.pass_level - 1) // 5)

    def bench(self):
        return min(8, 4 + self.slot_tool - 1)

    def price(self):
        return (self.pass_level // 5) * 2 + 2

    def tower_dps(self, cls, level):
        key = (cls, self.quality[cls])
        t, q = self.cards[key], self.bal["quality"][key[1]]
        dps, rng = card_dps(t, q, self.star.get(key, 1))
        return dps * 1.5 ** (level - 1) * self.tech_damage() * (2.0 if self.p["boost"] else 1.0), rng

    def strength(self, tower):
        return self.tower_dps(*tower)[0]

    def merge(self):
        while True:
            seen, pair = {}, None
            for i, t in enumerate(self.towers):
                key = (t[0], t[1])
                if key in seen:
                    pair = (seen[key], i)
                    break
                seen[key] = i
            if pair is None:
                return
            self.towers[pair[0]][1] += 1
            self.counters["MergeTower"] += 1
            self.counters["HasLevelTower"] = max(self.counters["HasLevelTower"], self.towers[pair[0]][1])
            del self.towers[pair[1]]

    def draw_class(self):
        self.draws += 1
        return mix(self.seed, self.draws, 3) % self.classes

    def shop(self):
        """Buys while gold and room allow; merges every equal pair; the full bench sells its weakest tower."""
        room = self.battle_slots() + self.bench()
        stuck = 0
        while self.gold >= self.price():
            self.merge()
            if len(self.towers) >= room:
                if not self.p["sell"]:
                    self.deadlocks += 1
                    self.first_deadlock = self.first_deadlock or self.pass_level
                    return
                self.towers.sort(key=self.strength, reverse=True)
                bench = self.towers[self.battle_slots():]
                if not bench or stuck > 40:
                    return
                self.towers.remove(min(bench, key=self.strength))
                self.gold += self.price() // 2
                stuck += 1
            self.gold -= self.price()
            self.towers.append([self.draw_class(), self.tool])
            self.counters["BuyTower"] += 1
        self.merge()

    def battle(self):
        self.towers.sort(key=self.strength, reverse=True)
        return self.towers[:self.battle_slots()]

    # ---- strength
    def tech_damage(self):
        if not self.p["tech"]:
            return 1.0
        L = self.pass_level
        total = 0.0
        for first in self.bal["slots"]["Elite"]:
            if L >= first:
                total += self.bal["tech"][3]["values"][min(4, (L - first) // 60)]
        return 1.0 + total

    def hp_reduce(self, boss):
        """Both Elite slots hold Damage cores, so only ordinary enemies lose hp (the first Defend slot)."""
        first = self.bal["slots"]["Defend"][0]
        if boss or not self.p["tech"] or self.pass_level < first:
            return 1.0
        return 1.0 - self.bal["tech"][6]["values"][min(4, (self.pass_level - first) // 80)]

    def skill_share(self, level):
        sk = self.bal["skill"][0]
        if level < sk["limitedLevel"]:
            return 0.0
        up, lv, n = self.bal["skillCurve"]["upPoint"], 1, self.skill_releases
        while lv < len(up) - 1 and n >= up[lv]:
            n -= up[lv]
            lv += 1
        lo, hi = sk["bossShare"]
        return lo + (hi - lo) * (lv - 1) / (len(up) - 2)

    def margins(self, level, board=None, data=None, skill=False):
        """Damage the battle towers put on each enemy kind over the hp it brings (1.0 = just killed). A skill
        release takes its share of a boss and wipes the ordinary enemies on the field once (about half)."""
        data = data or self.waves.normal_level(wave_level(level))
        board = self.battle() if board is None else board
        factor = as_float(hp_factor(level, self.consts))
        span = max(d + (n - 1) * i for d, n, i in zip(data["delay"], data["num"], data["interval"]))
        out = {}
        for kind in dict.fromkeys(data["eType"]):
            e = self.enemies[kind]
            chords = self.layout.chords[e["pathType"]]
            boss = e.get("isBoss", False)
            # Ordinary enemies share the fire: the ones inside the defended stretch at once, counting that
            # the last of them are still shot after the spawning ends.
            window = self.layout.open_union[e["pathType"]][min(len(board), len(chords))] / e["speed"]
            rate = sum(data["num"]) / max(1.0, span + window)
            mean_chord = sum(chords[:len(board)]) / max(1, min(len(board), len(chords)))
            crowd = 1.0 if boss else max(1.0, rate * mean_chord / e["speed"] * self.CROWD)
            dealt = 0.0
            for tower, chord in zip(board, chords):
                dps, rng = self.tower_dps(*tower)
                # A splashing shot also hits a neighbour in the crowd (about half a body per unit of range).
                splash = min(crowd, 1.0 + 0.5 * self.cards[(tower[0], self.quality[tower[0]])]["bulletRange"])
                dealt += dps * chord * rng / TOWER_RANGE * splash
            hp = e["hp"] * factor * self.hp_reduce(boss)
            if skill:
                hp *= (1 - self.skill_share(level)) if boss else 0.5
            out[kind] = dealt / e["speed"] / crowd / hp
        return out, span

    def needed_above_tool(self, level):
        """Merge levels above the tool a full battle row of the player's strongest card needs on this level."""
        cls = max(range(self.classes), key=lambda c: self.tower_dps(c, 1)[0])
        board = [[cls, 1]] * self.battle_slots()
        worst = min(self.margins(level, board)[0].values())
        return 1 + math.log(1 / worst) / math.log(1.5) - self.tool

    # ---- rewards
    def collect(self, item, count):
        if item == 8194:
            self.essence += count
        elif item == 24576:
            self.tool_cards += count
        elif item == 24577:
            self.slot_cards += count
        elif item == 8193:
            self.diamonds += count
        elif item == 8195:
            self.tech_debris += count

    def open_box(self, kind, level):
        box = self.bal["boxCard"][BOX_TYPES.index(kind)]
        self.seconds += self.BOX_PAGE
        self.essence += BOX_ESSENCE[kind]
        self.tool_cards += 1
        limits = self.bal["cards"]["levelLimited"]
        rates = [r if limits[q] < level else 0.0 for q, r in enumerate(box["rate"])]
        total = sum(rates) or 1.0
        if self.classes < 4:  # the draw steers towards the classes behind: new classes unlock first
            self.classes = min(4, self.classes + max(1, box["minClassify"]))
        for c in range(4):
            for q in range(4):
                got = box["cardNumber"] * rates[q] / total / 4
                if got > 0:
                    self.debris[(c, q)] = self.debris.get((c, q), 0.0) + got
                    self.star.setdefault((c, q), 1)
        self.spend()

    def spend(self):
        if self.p["tool"]:
            while self.tool_cards >= self.tool_need and self.essence >= self.tool_price:
                self.tool_cards -= self.tool_need
                self.essence -= self.tool_price
                self.tool += 1
                self.towers = [[c, max(lv, self.tool)] for c, lv in self.towers]
        if self.p["store"]:
            while self.slot_cards >= self.slot_need and self.essence >= self.slot_price and \
                    self.slot_tool < self.slot_max:
                self.slot_cards -= self.slot_need
                self.essence -= self.slot_price
                self.slot_tool += 1
        if self.p["cards"]:
            for c in range(self.classes):
                best = max((q for q in range(4) if (c, q) in self.star),
                           key=lambda q: card_dps(self.cards[(c, q)], self.bal["quality"][q], self.star[(c, q)])[0])
                self.quality[c] = best
        if not self.p["stars"]:
            return
        rows = {r["id"]: r for r in self.card_rows()}
        for c in range(self.classes):  # what holds each equipped card's next star back
            key = (c, self.quality[c])
            row, s = rows[card_id(*key)], self.star.get(key, 1)
            if s < row["maxStar"]:
                self.brakes["debris"] += self.debris.get(key, 0) < row["starUpDerisNumArr"][s]
                self.brakes["essence"] += self.essence < row["upPriceNumArr"][s]
        while True:
            options = []
            for c in range(self.classes):
                key = (c, self.quality[c])
                row = rows[card_id(*key)]
                s = self.star.get(key, 1)
                if s < row["maxStar"] and self.debris.get(key, 0) >= row["starUpDerisNumArr"][s] \
                        and self.essence >= row["upPriceNumArr"][s]:
                    options.append((row["upPriceNumArr"][s], key, row["starUpDerisNumArr"][s]))
            if not options:
                return
            cost, key, need = min(options)
            self.essence -= cost
            self.debris[key] -= need
            self.star[key] += 1

    def card_rows(self):
        if not hasattr(self, "_rows"):
            self._rows = tower_rows(self.bal)
        return self._rows

    def daily(self):
        """Tasks, sign-in and the store's free boxes renew once per calendar day of play."""
        day = int(self.seconds / 3600 / self.DAY_HOURS)
        while self.day < day:
            self.day += 1
            if self.p["daily"]:
                award = self.bal["dailyAward"][self.day % len(self.bal["dailyAward"])]["award"]
                if award[0] == 8198:
                    self.open_box("ADS", self.pass_level)
                elif award[0] == 8197:
                    self.open_box("Normal", self.pass_level)
                else:
                    self.collect(*award)
                for task in self.bal["dailyTask"]:
                    if task["taskType"] != "WatchADS" or self.p["store"]:
                        self.collect(*task["reward"])
            if self.p["store"]:
                for _ in range(3):
                    self.open_box("ADS", self.pass_level)
                    self.seconds += 30.0  # the video
            self.spend()

    def achievements(self):
        if not self.p["daily"]:
            return
        for kind, tiers in self.bal["achievements"].items():
            if kind not in self.counters:
                continue
            for i, (target, reward, count) in enumerate(tiers):
                if (kind, i) not in self.claimed and self.counters[kind] >= target:
                    self.claimed.add((kind, i))
                    self.collect(reward, count)
        if self.p["store"]:
            while self.diamonds >= 150:  # classic boxes from the diamonds of tasks and achievements
                self.diamonds -= 150
                self.open_box("Normal", self.pass_level)
        self.spend()

    # ---- levels
    def play(self, level, retry=False):
        """One try; True when won."""
        self.daily()
        self.shop()
        data = self.waves.normal_level(wave_level(level))
        boss = level % 5 == 0
        # The skill charges 10 a kill; the players without pages release it whenever it is full, the others
        # keep it for a boss or a retry.
        sk = self.bal["skill"][0]
        skill = level >= sk["limitedLevel"] and self.charge >= sk["energy"] and \
            (not self.p["tool"] or boss or retry)
        if skill:
            self.charge = 0
            self.skill_releases += 1
        margins, span = self.margins(level, data=data, skill=skill)
        # Crits, draws and targeting vary from try to try: a fixed pseudo-random +-LUCK on the margin.
        luck = 1.0 + self.LUCK * ((mix(self.seed, self.attempts, 5) % 2001) / 1000.0 - 1.0)
        won = min(margins.values()) * luck >= 1.0
        kills = sum(n for n, t in zip(data["num"], data["eType"]) if not self.enemies[t].get("isBoss"))
        if level >= sk["limitedLevel"]:
            self.charge = min(sk["energy"], self.charge + 10 * (kills if won else kills * 0.7))
        self.gold += (kills if won else kills * 0.7) * math.ceil(level * 0.2)
        self.counters["KillEnemy"] += kills if won else int(kills * 0.7)
        if won and boss:
            self.gold += 8 * math.ceil(level * 0.5)
            self.counters["KillBoss"] += 1
        self.attempts += 1
        t = span + self.TAIL
        self.battle_seconds += t
        self.seconds += t + self.OVERHEAD + (self.PAGES if won else 0.0)
        if won:
            self.counters["FinishMission"] += 1
            if boss:
                if level in self.chapter_ends:
                    self.counters["FinishFirstChapter"] += 1
                self.open_box("Chapter" if level in self.chapter_ends else "Boss", level)
            self.achievements()
        return won

    def mark(self, level):
        self.marks[level] = dict(hours=self.seconds / 3600, battle_minutes=self.battle_seconds / 60,
                                 attempts=self.attempts, replays=self.replays, boss_losses=self.boss_losses,
                                 tool=self.tool, star=self.star.get((0, self.quality[0]), 1),
                                 essence=self.essence, above=self.needed_above_tool(level),
                                 board=max((t[1] for t in self.towers), default=0) - self.tool)

    def run(self, last_level, give_up=200, marks=(), first=1):
        """Plays levels first..last_level like the level flow does (a lost boss sends the player back to the
        level before it, then the boss again); returns the level it stalls on, or None."""
        self.seconds += 30.0  # the first-level lesson
        level, marks = first, set(marks)
        self.pass_level = max(self.pass_level, first)
        while level <= last_level:
            tries = 0
            self.shop()
            margins, span = self.margins(level)
            kind = min(margins, key=margins.get)
            board = ",".join(str(t[1]) for t in self.battle())
            self.log[level] = dict(margin=margins[kind], kind=kind, board=board, span=span,
                                   tool=self.tool, above=self.needed_above_tool(level))
            while True:
                tries += 1
                if self.play(level, retry=tries > 1):
                    break
                if tries >= give_up:
                    self.tries[level] = tries
                    return level
                if level % 5 == 0:
                    self.boss_losses += 1
                    self.play(level - 1)  # the level before the boss, then the boss button
                    self.replays += 1
                else:
                    self.replays += 1
            self.tries[level] = tries
            self.pass_level = max(self.pass_level, level + 1)
            if level in self.chapter_ends:
                self.essence_at_ends[level] = (self.essence, self.upgrade_price())
            if level in marks:
                self.mark(level)
            level += 1
        return None

    def upgrade_price(self):
        """The dearest next upgrade the player works towards: the tool or a star of an equipped card."""
        rows = {r["id"]: r for r in self.card_rows()}
        prices = [self.tool_price]
        for c in range(self.classes):
            key = (c, self.quality[c])
            row = rows[card_id(*key)]
            s = self.star.get(key, 1)
            if s < row["maxStar"]:
                prices.append(row["upPriceNumArr"][s])
        return max(prices)


def wave_level(level):
    """Endless levels borrow the waves of the last configured chapter's matching level."""
    return level if level <= 1950 else 1900 + (level - 1) % 50 + 1


SPARSE_LEVELS = list(range(5, 201, 5)) + [250, 300, 350, 400, 500, 600, 800, 1000, 1200, 1500, 1800, 1950, 2000,
                                          2100]


def reference_needed(model, level):
    """Merge level a full battle row of the first card at star 1 needs on a level (no tool, no extras)."""
    board = [[0, 1]] * model.battle_slots()
    worst = min(model.margins(level, board)[0].values())
    return 1 + math.log(1 / worst) / math.log(1.5)


def run_profiles(bal, waves, layout, last=2100):
    marks = SPARSE_LEVELS + sorted({c["endLevel"] for c in chapters(bal)})
    runs = {}
    for name in PROFILES:
        p = ModelPlayer(bal, waves, layout, name)
        limit = 60 if name in ("bot", "basic") else last
        p.stall = p.run(limit, give_up=200 if name in ("bot", "basic") else 60, marks=marks)
        runs[name] = p
    return runs


def model_report(bal, waves):
    layout = Layout()
    expo = exposures(bal)
    enemies = waves.enemies
    out = []
    w = out.append
    runs = run_profiles(bal, waves, layout)
    bot, lessons, paced, full = runs["bot"], runs["lessons"], runs["paced"], runs["full"]

    w("### The layout the model plays on\n")
    w(f"Reference scene {REFERENCE_SCENE.stem}: {len(layout.order)} battle platforms (3 open at the start, one more "
      "every five passed levels), bench of 4 (+1 per slot-tool level). Length of each path kind inside a "
      f"platform's circle (range {TOWER_RANGE}), in opening order: ground "
      + ", ".join(f"{c:.1f}" for c in layout.chords["Surficial"]) + "; air "
      + ", ".join(f"{c:.1f}" for c in layout.chords["Aerial"]) + ". Inside at least one circle: ground "
      f"{layout.union['Surficial']:.1f}, air {layout.union['Aerial']:.1f} (toughness uses ground "
      f"{expo['Surficial']:g} s, air {expo['Aerial']:g} s at speed 1). A boss is alone in the circles, so its "
      "margin is damage x time in range / hp; ordinary enemies share the fire with the others in range.\n")
    w("| boss | path | hp | speed | toughness hp x speed / exposure | first level |")
    w("|---|---|---|---|---|---|")
    for b in sorted(waves.bosses, key=lambda e: toughness(e, expo)):
        w(f"| {b['eType']} | {b['pathType']} | {b['hp']:g} | {b['speed']:g} | {toughness(b, expo):.1f} | "
          f"{b['first']} |")
    w("\nRotation and chapter ends rank the bosses by this toughness: chapter ends get the toughest unlocked, "
      "the other boss levels alternate between the two toughest.\n")

    w("### Today's built-in player\n")
    w(f"Profile: {PROFILES['bot']['name']}. Cards of new classes arrive in the level-5 and level-10 boxes and "
      "each is equipped, so a purchase draws one of up to four types and only equal types merge; the bench holds "
      "4. Without the tool and star pages the towers stay at tool level 1.\n")
    w("| L | tries | battle towers | worst margin at the first try | needed merge level (first card) |")
    w("|---|---|---|---|---|")
    for L in (5, 10, 15, 18, 19, 20, 21, 25):
        if L in bot.log:
            g = bot.log[L]
            w(f"| {L} | {bot.tries.get(L, '-')} | {g['board']} | {g['margin']:.2f} ({g['kind']}) | "
              f"{g['above'] + g['tool']:.1f} |")
    if bot.stall:
        g = bot.log[bot.stall]
        what = (f"the boss level ({g['kind']})" if bot.stall % 5 == 0
                else f"an ordinary level (worst enemy {g['kind']})")
        w(f"\nThe model's built-in player stalls at level {bot.stall}, on {what}: margin {g['margin']:.2f} with "
          f"battle towers {g['board']} after {bot.tries.get(bot.stall, 0)} tries; four types share a bench of "
          "four, so the board stops growing while the enemies keep theirs.")
    else:
        w("\nThe model's built-in player passes level 60.")
    w("The basic player (no selling) "
      + (f"stalls at {runs['basic'].stall}" if runs["basic"].stall else "passes level 60")
      + f" and meets a full bench with nothing to merge {runs['basic'].deadlocks} times, first on level "
      f"{runs['basic'].first_deadlock} (a draw that favours the types on the board, or a bigger bench, "
      "moves that).\n")

    w("### Levels 1 to 10, a player who follows the lessons\n")
    w("| L | enemies | lines | kinds | spawn span s | battle towers | tool | worst margin |")
    w("|---|---|---|---|---|---|---|---|")
    for L in range(1, 11):
        data = waves.normal_level(L)
        g = lessons.log[L]
        w(f"| {L}{' (boss)' if L % 5 == 0 else ''} | {sum(data['num'])} | {len(data['num'])} | "
          f"{', '.join(sorted(set(data['eType'])))} | {g['span']:.1f} | {g['board']} | {g['tool']} | "
          f"{g['margin']:.2f} ({g['kind']}) |")

    w("\n### Boss steps\n")
    w("Needed merge level: the level a full battle row of the first card (star 1, no tool) needs to reach "
      "margin 1 on the level's toughest enemy; the step is the boss's need minus the need of the level before.\n")
    w("| boss level | boss | toughness | needed L-1 | needed boss | step |")
    w("|---|---|---|---|---|---|")
    steps = []
    probe = ModelPlayer(bal, waves, layout, "basic")
    for L in range(5, 1951, 5):
        probe.pass_level = L
        b = waves.normal_level(L)["eType"][-1]
        before, at = reference_needed(probe, L - 1), reference_needed(probe, L)
        steps.append((at - before, L))
        if L <= 50 or L in (100, 150, 200, 500, 1000, 1950):
            w(f"| {L} | {b} | {toughness(enemies[b], expo):.1f} | {before:.2f} | {at:.2f} | {at - before:+.2f} |")
    worst_step = max(steps)
    w(f"\nLargest step over levels 5 to 1950: {worst_step[0]:+.2f} merge levels at level {worst_step[1]}.\n")

    w("### Merge level needed above the tool\n")
    w("Per player: the level tool when the level starts, the merge level above the tool that a full battle row "
      "of its strongest card needs (stars, technology and boosts included), and tries of that level. A need "
      "that stays flat while the tool rises is a climb; one that runs away is a wall.\n")
    hp_step = math.log(1.1) / math.log(1.5)
    growth = []
    for name, p in (("lessons", lessons), ("paced", paced), ("full", full)):
        lo, hi = p.log.get(100), p.log.get(500)
        if lo and hi:
            growth.append(f"{name} {(hi['tool'] - lo['tool']) / 400:.3f}")
    w(f"Enemy hp grows x1.1 a level: {hp_step:.3f} merge levels a level. The tool grows (levels 100 to 500, tool "
      "levels a level): " + ", ".join(growth) + "; one boss box per five levels alone gives 0.200, the "
      "HasLevelTower tool cards the rest.\n")
    w("| L | lessons: tool | needed above | tries | paced: tool | needed above | tries | "
      "full: tool | needed above | tries |")
    w("|---|---|---|---|---|---|---|---|---|---|")
    for L in SPARSE_LEVELS:
        cells = []
        for p in (lessons, paced, full):
            g = p.log.get(L)
            cells += [str(g["tool"]), f"{g['above']:+.1f}", str(p.tries.get(L, "-"))] if g else ["-", "-", "-"]
        w(f"| {L} | " + " | ".join(cells) + " |")

    w("\n### The players\n")
    w("| player | stalls at | replayed levels to 200 | hours to 350 | battle minutes to 100 | most tries (1-100) |")
    w("|---|---|---|---|---|---|")
    for name, p in runs.items():
        m200, m350, m100 = p.marks.get(200), p.marks.get(350), p.marks.get(100)
        most = max((t for L, t in p.tries.items() if L <= 100), default=0)
        stall = p.stall or "none (to %d)" % max(p.tries)
        replays = m200["replays"] if m200 else "-"
        hours = "%.1f" % m350["hours"] if m350 else "-"
        minutes = "%.0f" % m100["battle_minutes"] if m100 else "-"
        w(f"| {name}: {PROFILES[name]['name']} | {stall} | {replays} | {hours} | {minutes} | {most} |")

    w("\n### Card essence at the chapter ends\n")
    w("Essence held when a chapter's last level is won, against the dearest next upgrade the player works "
      "towards (the tool or a star of an equipped card).\n")
    w("| chapter end | lessons: essence | next upgrade | worth | paced: essence | next upgrade | worth |")
    w("|---|---|---|---|---|---|---|")
    worst_ess = 0.0
    for L in sorted(set(lessons.essence_at_ends) | set(paced.essence_at_ends)):
        cells = []
        for p in (lessons, paced):
            if L in p.essence_at_ends:
                ess, price = p.essence_at_ends[L]
                worst_ess = max(worst_ess, ess / price)
                cells += [f"{ess:.0f}", str(price), f"{ess / price:.1f}"]
            else:
                cells += ["-", "-", "-"]
        if L <= 1000 or L == 1950:
            w(f"| {L} | " + " | ".join(cells) + " |")
    for name, p in (("lessons", lessons), ("paced", paced)):
        total = max(1, p.brakes["debris"] + p.brakes["essence"])
        w(f"\nStars held back at box openings ({name}): by debris {p.brakes['debris']}, by essence "
          f"{p.brakes['essence']} ({100 * p.brakes['essence'] / total:.0f} % essence).")
    essence_brake = min(p.brakes["essence"] for p in (lessons, paced))
    tool20 = lessons.log[20]["tool"]
    w("\n### Targets\n")
    w("| target | model | met |")
    w("|---|---|---|")
    targets = []
    targets.append(("no boss more than 1.5 merge levels above the level before",
                    f"{worst_step[0]:+.2f} (L{worst_step[1]})", worst_step[0] <= 1.5))
    targets.append(("tool level 3 or more when level 20 starts (lessons)", str(tool20), tool20 >= 3))
    r200 = lessons.marks.get(200)
    targets.append(("tool and stars, no store or technology: wins 1 to 200 with at most 30 replayed levels",
                    f"{r200['replays']}" if r200 else f"stalls at {lessons.stall}",
                    bool(r200) and r200["replays"] <= 30))
    h350 = paced.marks.get(350)
    targets.append(("cards and technology at the expected pace: chapters 1 to 5 in 6 to 10 hours",
                    f"{h350['hours']:.1f} h" if h350 else f"stalls at {paced.stall}",
                    bool(h350) and 6 <= h350["hours"] <= 10))
    reach = full.stall is None or full.stall > 1950
    targets.append(("the endless levels are reachable by the full player",
                    "yes" if reach else f"stalls at {full.stall}", reach))
    if reach and 1950 in full.log and 2100 in full.log:
        growth = (full.log[2100]["above"] - full.log[1950]["above"]) / 150 * 100
        targets.append(("the endless levels stay a climb: need above the tool grows under 1 per 100 levels (full)",
                        f"{growth:+.2f} per 100 levels", growth < 1.0))
    targets.append(("essence at every chapter end at most three upgrades' worth (lessons, paced)",
                    f"{worst_ess:.1f}", worst_ess <= 3.0))
    targets.append(("debris is not the only brake on stars (star waits on essence)",
                    f"{essence_brake} waits", essence_brake > 0))
    m100 = full.marks.get(100)
    most = max((t for L, t in full.tries.items() if L <= 100), default=99)
    targets.append(("full player reaches level 100 within 80 minutes of battle, at most 10 tries a level",
                    f"{m100['battle_minutes']:.0f} min, {most} tries" if m100 else f"stalls at {full.stall}",
                    bool(m100) and m100["battle_minutes"] <= 80 and most <= 10))
    for text, value, ok in targets:
        w(f"| {text} | {value} | {'yes' if ok else 'no'} |")
    return out


def report(bal, tables):
    consts = bal["constants"]
    waves = Waves(bal)
    out = []
    w = out.append
    enemies = {e["eType"]: e for e in bal["enemy"]}
    card = next(t for t in bal["tower"] if t["class"] == 0 and t["quality"] == 0)
    q0 = bal["quality"][0]
    w("### Enemy hit points and tower damage\n")
    w("Enemy hp = base hp x factor(L); tower hit = base damage x 1.5^(level-1) x (1+increasePercent)^(star-1),")
    w("both carried as mantissa e power (HugeFloat). Tower columns use the first card "
      f"({card['tType']}, base {card['damage']}) at star 1 and at its top star {q0['maxStar']}.\n")
    w("| L | hp factor | Normal1 hp | strongest boss hp | hit of a merge-level-L tower, star 1 | same, top star |")
    w("|---|---|---|---|---|---|")
    boss_hp = max(e["hp"] for e in bal["enemy"] if e.get("isBoss") and e["first"] > 0)
    for L in (1, 5, 6, 10, 100, 1950, 3000):
        f = hp_factor(L, consts)
        top = damage_factor(L, q0["maxStar"], q0["increasePercent"], consts)
        w(f"| {L} | {huge_text(f)} | {huge_text(huge_mul(f, (enemies['Normal1']['hp'], 0)))} | "
          f"{huge_text(huge_mul(f, (boss_hp / 100, 2)))} | "
          f"{huge_text(huge_mul(damage_factor(L, 1, q0['increasePercent'], consts), (card['damage'] / 10, 1)))} | "
          f"{huge_text(huge_mul(top, (card['damage'] / 10, 1)))} |")
    w("\nThe exponents stay far inside a 32-bit power: no HugeFloat overflow before level 3000.\n")

    w("### Integer values in play (all must stay below 2^31 = 2147483648)\n")
    w("| value | at L = 1 | 10 | 100 | 1950 | 3000 |")
    w("|---|---|---|---|---|---|")
    levels = (1, 10, 100, 1950, 3000)
    w("| board tower price (P = L) | " + " | ".join(str((L // 5) * 2 + 2) for L in levels) + " |")
    w("| kill gold, normal enemy, boosts x4 | " + " | ".join(str(4 * math.ceil(L * 0.2)) for L in levels) + " |")
    w("| kill gold, boss, boosts x4 | " + " | ".join(str(4 * 8 * math.ceil(L * 0.5)) for L in levels) + " |")
    w("| kill gold, coin-level boss, boosts x4 | " + " | ".join(str(4 * 30 * math.ceil(L * 0.5)) for L in levels)
      + " |")
    w("| enemies in the level | " + " | ".join(
        str(sum(waves.normal_level(min(L, 1950))["num"])) for L in levels) + " |")
    w("| level gold, no boosts | " + " | ".join(
        str(level_gold(waves, min(L, 1950), L)) for L in levels) + " |")
    w("| offline gold cap (720 min x tool level L) | " + " | ".join(str(720 * L) for L in levels) + " |")
    largest = max_table_int(tables)
    w(f"\nLargest integer in any table: {largest[0]} ({largest[1]}). Gold is a 32-bit float: it counts "
      "exactly up to 16777216; above that single coins round away (the display shows units anyway).\n")

    out.extend(model_report(bal, waves))
    return "\n".join(out) + "\n"


def level_gold(waves, data_level, level):
    data = waves.normal_level(data_level)
    kills = sum(n for n, t in zip(data["num"], data["eType"]) if not waves.enemies[t].get("isBoss"))
    gold = kills * math.ceil(level * 0.2)
    if level % 5 == 0:
        gold += 8 * math.ceil(level * 0.5)
    return gold


def max_table_int(tables):
    best = (0, "")

    def walk(v, where):
        nonlocal best
        if isinstance(v, bool):
            return
        if isinstance(v, int) and abs(v) > best[0]:
            best = (abs(v), where)
        elif isinstance(v, dict):
            for k, x in v.items():
                walk(x, where + "." + k if where.count(".") < 1 else where.split(".")[0] + "." + k)
        elif isinstance(v, list):
            for x in v:
                walk(x, where)

    for name, text in tables.items():
        body = json.loads(text)
        rows = body["mDataMap"].values() if "mDataMap" in body else body["mDataList"]
        for r in rows:
            walk(r, name)
    return best


# ---------------------------------------------------------------- main

def doc_with_report(doc, text):
    start, end = doc.find(REPORT_BEGIN), doc.find(REPORT_END)
    if start < 0 or end < start:
        raise BalanceError(f"{DOC_PATH} lacks the report markers")
    return doc[:start + len(REPORT_BEGIN)] + "\n" + text + doc[end:]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare instead of writing; exit 1 on a difference")
    parser.add_argument("--report", action="store_true", help="print the balance report")
    parser.add_argument("--schemas", action="store_true", help="print every table's record fields")
    args = parser.parse_args()
    if args.schemas:
        json.dump({t: SCHEMAS[s] for t, s in sorted(TABLE_SCHEMAS.items())}, sys.stdout)
        print()
        return 0
    try:
        bal, texts = load_balance()
        tables = build_tables(bal, texts)
        if set(tables) != set(TABLE_SCHEMAS):
            raise BalanceError(f"TABLE_SCHEMAS lists {sorted(TABLE_SCHEMAS)}, the tables are {sorted(tables)}")
        text = report(bal, tables)
    except (BalanceError, KeyError, ValueError, tomllib.TOMLDecodeError) as e:
        print(f"gen_tables: {e}", file=sys.stderr)
        return 2
    if args.report:
        sys.stdout.write(text)
        return 0
    outputs = {CONFIG_DIR / f"{name}.json": body for name, body in tables.items()}
    doc = DOC_PATH.read_text(encoding="utf-8") if DOC_PATH.exists() else ""
    try:
        outputs[DOC_PATH] = doc_with_report(doc, text)
    except BalanceError as e:
        print(f"gen_tables: {e}", file=sys.stderr)
        return 2
    stale = [p for p in sorted(CONFIG_DIR.glob("*.json")) if p not in outputs]
    return common.write_or_check("gen_tables", outputs, args.check, stale)


if __name__ == "__main__":
    sys.exit(main())
