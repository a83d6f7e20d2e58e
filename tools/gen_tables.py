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
        n = w["count_base"] + w["count_growth"] * level // (level + w["count_half"]) + level // w["count_late"]
        return min(n, w["count_cap"])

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
        """A new boss debuts on its first level; chapter ends get the strongest one;
        the others rotate through the two strongest unlocked bosses."""
        debut = [b for b in self.bosses if b["first"] == level]
        if debut:
            return debut[0]["eType"]
        ready = sorted((b for b in self.bosses if b["first"] <= level), key=lambda b: b["hp"])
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
            delay.append(self.w["first_delay"] + i * self.w["stagger"])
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
                    delay.append(self.w["first_delay"] + i * self.w["stagger"])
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


class ModelPlayer:
    """An ordinary player: buys whenever gold allows, merges, upgrades the level
    tool and the first card from boxes, uses no boosts, skills, VIP or technology."""

    EXPOSURE_CHORD = 1.6  # path length inside a tower's circle, in ranges
    OVERHEAD = 3.1        # start pop-up 0.8 s, result wait 0.8 s, success page 1.5 s
    BOX_PAGE = 12.0       # opening and reading a box
    TAIL = 8.0            # walk from the last spawn until the last death

    def __init__(self, bal, waves, battle=3, battle_max=10, bench=6):
        self.bal, self.waves = bal, waves
        self.consts = bal["constants"]
        self.enemies = waves.enemies
        self.card = next(t for t in bal["tower"] if t["class"] == 0 and t["quality"] == 0)
        self.q0 = bal["quality"][0]
        tool = next(t for t in bal["toolCard"] if t["key"] == "LevelUpTool")
        self.tool_cards_per_level = tool["upCardNum"]
        self.tool_price = tool["upPriceNum"]
        self.battle0, self.battle_max, self.bench = battle, battle_max, bench
        self.gold, self.pass_level, self.tool, self.star = 100.0, 1, 1, 1
        self.part_coin, self.tool_cards, self.debris = 0, 0, 0.0
        self.towers = []  # merge levels on the board
        self.seconds = 0.0
        self.attempts = 0
        self.boss_losses = 0
        self.log = {}    # level -> (first-try worst margin, its enemy kind, battle tower levels, spawn span)
        self.marks = {}  # level -> progress when it was passed

    def price(self):
        return (self.pass_level // 5) * 2 + 2

    def battle_slots(self):
        return min(self.battle_max, self.battle0 + (self.pass_level - 1) // 5)

    def shop(self):
        slots = self.battle_slots()
        room = slots + self.bench
        while True:
            self.towers = [max(t, self.tool) for t in self.towers]  # the tool lifts placed towers
            self.merge(slots)
            if self.gold < self.price():
                return
            if len(self.towers) >= room:
                self.merge(0)
                if len(self.towers) >= room:
                    return
            self.gold -= self.price()
            self.towers.append(self.tool)

    def merge(self, keep):
        """Merge the lowest equal pair while more towers stand than battle slots to fill."""
        while len(self.towers) > keep:
            self.towers.sort()
            pair = next((i for i in range(len(self.towers) - 1) if self.towers[i] == self.towers[i + 1]), None)
            if pair is None:
                return
            level = self.towers.pop(pair)
            self.towers[pair] = level + 1

    def tower_dps(self, level):
        c = self.card
        dmg = c["damage"] * as_float(damage_factor(level, self.star, self.q0["increasePercent"], self.consts))
        return dmg * (1 + c["criticalProb"] * (c["criticalPercent"] - 1)) / c["attackInterval"]

    def fire(self):
        best = sorted(self.towers, reverse=True)[:self.battle_slots()]
        return sum(self.tower_dps(t) for t in best)

    def margins(self, level, data=None):
        """Damage the towers can put on each enemy kind over the hp it brings."""
        data = data or self.waves.normal_level(level)
        factor = as_float(hp_factor(level, self.consts))
        dps = self.fire()
        span = max(d + (n - 1) * i for d, n, i in zip(data["delay"], data["num"], data["interval"]))
        rate = sum(data["num"]) / max(span, 1.0)
        chord = self.EXPOSURE_CHORD * self.card["range"]
        worst = {}
        for t in dict.fromkeys(data["eType"]):
            e = self.enemies[t]
            exposure = chord / e["speed"]
            crowd = 1.0 if e.get("isBoss") else max(1.0, rate * exposure)
            worst[t] = dps * exposure / crowd / (e["hp"] * factor)
        return worst, span

    def play(self, level):
        """One attempt; True when won."""
        self.shop()
        data = self.waves.normal_level(level)
        margins, span = self.margins(level, data)
        won = min(margins.values()) >= 1.0
        kills = sum(n for n, t in zip(data["num"], data["eType"]) if not self.enemies[t].get("isBoss"))
        gold = (kills if won else kills * 0.7) * math.ceil(level * 0.2)
        if won and level % 5 == 0:
            gold += 8 * math.ceil(level * 0.5)
        self.gold += gold
        self.attempts += 1
        self.seconds += span + self.TAIL + self.OVERHEAD + (2.0 if level % 5 == 0 else 0.0)
        if won and level % 5 == 0:
            self.open_box(level)
        return won

    def open_box(self, level):
        chapter_end = any(c["endLevel"] == level for c in chapters(self.bal))
        box = self.bal["boxCard"][BOX_TYPES.index("Chapter" if chapter_end else "Boss")]
        self.seconds += self.BOX_PAGE
        self.part_coin += 3000 if chapter_end else 1425
        self.tool_cards += 1
        self.debris += box["cardNumber"] * box["rate"][0] / 4
        while self.tool_cards >= self.tool_cards_per_level and self.part_coin >= self.tool_price:
            self.tool_cards -= self.tool_cards_per_level
            self.part_coin -= self.tool_price
            self.tool += 1
        card_rows = {r["id"]: r for r in tower_rows(self.bal)}
        card = card_rows[card_id(0, 0)]
        while self.star < card["maxStar"] and self.debris >= card["starUpDerisNumArr"][self.star] \
                and self.part_coin >= card["upPriceNumArr"][self.star]:
            self.debris -= card["starUpDerisNumArr"][self.star]
            self.part_coin -= card["upPriceNumArr"][self.star]
            self.star += 1

    def mark(self, level):
        self.marks[level] = dict(minutes=self.seconds / 60, attempts=self.attempts, boss_losses=self.boss_losses,
                                 tool=self.tool, star=self.star)

    def run(self, last_level, give_up=60):
        """Plays levels 1..last_level like the level flow does; returns the level it stalls on, or None."""
        level = 1
        self.seconds += 30.0  # the first-level lesson
        ends = {c["endLevel"] for c in chapters(self.bal)} | {100, 200, 300, 400}
        while level <= last_level:
            tries = 0
            self.shop()
            margins, span = self.margins(level)
            kind = min(margins, key=margins.get)
            board = ",".join(str(t) for t in sorted(self.towers, reverse=True)[:self.battle_slots()])
            self.log[level] = (margins[kind], kind, board, span)
            while not self.play(level):
                tries += 1
                if level % 5 == 0:
                    self.boss_losses += 1
                    # Lost boss: replay the level before it until the boss looks beatable.
                    while min(self.margins(level)[0].values()) < 1.0:
                        self.play(level - 1)
                        tries += 1
                        if tries > give_up:
                            return level
                elif tries > give_up:
                    return level
            self.pass_level = max(self.pass_level, level + 1)
            if level in ends:
                self.mark(level)
            level += 1
        return None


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

    ch1 = chapters(bal)[0]["endLevel"]
    p = ModelPlayer(bal, waves)
    stall = p.run(400)
    w("### Levels 1 to 10, ordinary play (no boosts)\n")
    w("Model player: 100 starting gold, buys whenever the price allows, merges, keeps the best towers on "
      f"{p.battle0} battle platforms (+1 every five passed levels, up to {p.battle_max}), bench of {p.bench}; "
      "the first card only; boss and chapter boxes raise the level tool and the card's star; no boosts, "
      "skills, technology or store. Margin = damage the towers put on one enemy while it crosses their "
      "circles, divided by its hp, at the first try (1.0 = just killed).\n")
    w("| L | enemies | lines | kinds | spawn span s | tower levels | worst margin |")
    w("|---|---|---|---|---|---|---|")
    for L in range(1, 11):
        data = waves.normal_level(L)
        margin, kind, board, span = p.log[L]
        w(f"| {L}{' (boss)' if L % 5 == 0 else ''} | {sum(data['num'])} | {len(data['num'])} | "
          f"{', '.join(sorted(set(data['eType'])))} | {span:.1f} | {board} | {margin:.2f} ({kind}) |")

    w("\n### Boss steps\n")
    w("A boss walks alone among weakened escorts (the level factor of a fifth level is 1.14^-1); "
      "the step is the model's margin on the level before over its margin on the boss.\n")
    w("| boss level | boss | boss hp | strongest enemy of L-1 | margin L-1 | margin boss | step |")
    w("|---|---|---|---|---|---|---|")
    for L in (5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 100, 150):
        if L not in p.log:
            continue
        data = waves.normal_level(L)
        b = data["eType"][-1]
        bhp = enemies[b]["hp"] * as_float(hp_factor(L, consts))
        prev = waves.normal_level(L - 1)
        strongest = max(enemies[t]["hp"] for t in prev["eType"]) * as_float(hp_factor(L - 1, consts))
        w(f"| {L} | {b} | {bhp:.4g} | {strongest:.4g} | {p.log[L - 1][0]:.2f} | {p.log[L][0]:.2f} | "
          f"x{p.log[L - 1][0] / p.log[L][0]:.2f} |")

    w("\n### Chapter 1 and beyond, ordinary play\n")
    w(f"Chapter 1 (levels 1 to {ch1}): {p.marks[ch1]['minutes']:.0f} minutes of play, "
      f"{p.marks[ch1]['attempts']} level starts, {p.marks[ch1]['boss_losses']} lost bosses, "
      f"level tool {p.marks[ch1]['tool']}, first card star {p.marks[ch1]['star']}.\n")
    w("| reached level | hours | level starts | lost bosses | level tool | card star |")
    w("|---|---|---|---|---|---|")
    for L, m in p.marks.items():
        w(f"| {L} | {m['minutes'] / 60:.1f} | {m['attempts']} | {m['boss_losses']} | {m['tool']} | {m['star']} |")
    w("\nWithout store boxes, ads, skills or technology the model "
      + (f"stalls at level {stall} (it gives up after 60 tries); from there the store boxes, technology, "
         "skills and boosts carry the climb." if stall else "reaches level 400."))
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
