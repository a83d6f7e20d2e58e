#!/usr/bin/env python3
"""Picks the emoji the game shows and writes the art list.

    python3 tools/pick_icons.py           copy the chosen icons, compose tower and enemy pictures,
                                          write data/Art/icons.json and data/LICENSES/
    python3 tools/pick_icons.py --check   write nothing; exit 1 naming every file that differs

Icons come from the MIT-licensed Fluent Emoji Flat set installed by npm under
node_modules/@iconify-json/fluent-emoji-flat/. Each chosen icon is written as a standalone
SVG under data/Art/icons/<emoji name>.svg so the game does not need node_modules at run time.
Towers and enemies are composed pictures (a class-coloured stand, a boss aura) under
data/Art/Towers/ and data/Art/Enemies/. Art drawn by tools/draw_art.py joins the same list.

data/Art/icons.json: {"icons": {logical name: data-relative path}, "emoji": {logical name: set name}}.
Logical names are "kind/Name" ("tower/GuangFa", "currency/Coin"); the image names used by the
configuration tables ("icon_gold", "tech_Damage", "GuangFa") are listed as well, so a page can look
up either. Standard library only; the output is byte-for-byte deterministic.
"""

import argparse
import json
import re
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # keep tools/ free of caches
sys.path.insert(0, str(Path(__file__).resolve().parent))
import common  # noqa: E402
import draw_art  # noqa: E402  (the drawn half of the art list)

ROOT = Path(__file__).resolve().parent.parent
ICON_SET_DIR = ROOT / "node_modules" / "@iconify-json" / "fluent-emoji-flat"

TOWER_CLASSES = {
    # class: (stand colour, rim colour), four cards each in card order
    "Hunter": ("#4caf50", "#2e7d32"),
    "Mage": ("#42a5f5", "#1565c0"),
    "Warrior": ("#ef5350", "#b71c1c"),
    "Warlcok": ("#ab47bc", "#6a1b9a"),
}

# Tower type -> (class, emoji). Each picture says what the tower does.
TOWERS = {
    "HuoQiangShou": ("Hunter", "cowboy-hat-face"),      # musketeer
    "XiaoHei": ("Hunter", "bow-and-arrow"),             # shadow ranger
    "XiaoPao": ("Hunter", "bomb"),                      # little cannon
    "MeiDuSha": ("Hunter", "snake"),                    # medusa
    "GuangFa": ("Mage", "man-mage"),                    # light mage
    "BingNv": ("Mage", "snowman"),                      # frost maiden
    "HuoNv": ("Mage", "phoenix-bird"),                  # flame witch
    "ZhouSi": ("Mage", "cloud-with-lightning"),         # thunder lord
    "NiuTou": ("Warrior", "ox"),                        # minotaur
    "FuWang": ("Warrior", "axe"),                       # axe king
    "XiaoNaJia": ("Warrior", "trident-emblem"),         # naga
    "XiaoY": ("Warrior", "crossed-swords"),             # blademaster
    "ChenMoShuShi": ("Warlcok", "shushing-face"),       # silencer
    "LianJinDaShi": ("Warlcok", "alembic"),             # alchemist
    "SiLingFaShi": ("Warlcok", "skull"),                # necromancer
    "TongKuNvWang": ("Warlcok", "woman-supervillain"),  # queen of pain
}

# Enemy type -> (emoji, boss, flies).
ENEMIES = {
    "Normal1": ("alien-monster", False, False),          # grunt
    "Normal2": ("wolf", False, False),                   # runner
    "Normal3": ("bat", False, True),                     # bat
    "Normal4": ("ogre", False, False),                   # brute
    "Normal5": ("troll", True, False),                   # troll chief
    "Normal6": ("shield", False, False),                 # shield guard
    "Normal7": ("dragon-face", False, True),             # wyvern
    "Normal8": ("moai", False, False),                   # stone golem
    "Normal9": ("smiling-face-with-horns", False, False),  # imp
    "Normal10": ("dragon", True, True),                  # elder dragon
    "Normal11": ("horse", False, False),                 # raider
    "Normal12": ("ghost", False, True),                  # gargoyle
    "Normal13": ("rhinoceros", False, False),            # siege beast
    "Normal14": ("ninja", False, False),                 # assassin
    "Normal15": ("t-rex", True, False),                  # titan
    "Special1": ("mammoth", True, False),                # ancient giant
}

# Logical name -> emoji. Config image names are listed in CONFIG_IMAGES below.
EMOJI = {
    # projectile kinds (the beam and arrow are drawn: see draw_art)
    "projectile/BezierBullet": "comet",
    "projectile/SacredSanctionBullet": "glowing-star",
    "projectile/SatelliteBullet": "rocket",
    "projectile/EffectBullet": "collision",
    "projectile/EffectLastBullet": "fire",
    "projectile/ElectronicBullet": "high-voltage",
    # hit and status effects
    "effect/slow": "snail",
    "effect/freeze": "ice",
    "effect/paralysis": "dizzy",
    "effect/poison": "microbe",
    "effect/fire": "fire",
    "effect/thunder": "high-voltage",
    "effect/coins": "coin",
    "effect/hit": "collision",
    "effect/critical": "anger-symbol",
    # currencies
    "currency/Coin": "coin",
    "currency/Diamond": "gem-stone",
    "currency/PartCoin": "puzzle-piece",
    "currency/TechDebirs": "nut-and-bolt",
    # skills and tool cards
    "skill/Lighting": "high-voltage",
    "skill/Fire": "fire",
    "skill/Freeze": "snowflake",
    "toolcard/LevelUpTool": "hammer-and-wrench",
    "toolcard/SlotPosTool": "old-key",
    # timed boosts
    "boost/Damage": "flexed-biceps",
    "boost/Reward": "money-bag",
    "boost/AutoMerge": "robot",
    # technology kinds
    "tech/OfflineReward": "sleeping-face",
    "tech/CriticalDamage": "collision",
    "tech/TowerRange": "telescope",
    "tech/Damage": "dagger",
    "tech/CriticalProbability": "bullseye",
    "tech/ShootSpeed": "dashing-away",
    "tech/MonsterHpReduce": "broken-heart",
    "tech/BossHpReduce": "drop-of-blood",
    "tech/SkillChargeReduce": "battery",
    "tech/PropProbability": "four-leaf-clover",
    "tech/AutoMergeTime": "hourglass-not-done",
    "tech/BuyTowerUpgrade": "shopping-cart",
    "tech/DebrisUseReduce": "chart-decreasing",
    "tech/DebrisGotIncrease": "chart-increasing",
    # achievements
    "achievement/KillEnemy": "skull-and-crossbones",
    "achievement/BuyTower": "shopping-cart",
    "achievement/HasLevelTower": "trophy",
    "achievement/TowerLevelUp": "sports-medal",
    "achievement/FinishMission": "check-mark-button",
    "achievement/FinishFirstChapter": "chequered-flag",
    "achievement/MergeTower": "link",
    "achievement/KillBoss": "crown",
    "achievement/WatchADS": "television",
    "achievement/WatchAwardADS": "wrapped-gift",
    "achievement/WatchAttackADS": "flexed-biceps",
    "achievement/WatchAutoADS": "robot",
    # main page and navigation
    "button/buy": "shopping-cart",
    "button/skill": "high-voltage",
    "button/autoMerge": "robot",
    "button/doubleDamage": "flexed-biceps",
    "button/doubleReward": "money-bag",
    "button/towers": "castle",
    "button/technology": "light-bulb",
    "button/store": "shopping-bags",
    "button/tasks": "clipboard",
    "button/settings": "gear",
    "button/map": "world-map",
    "button/boxes": "package",
    "button/dailyAward": "spiral-calendar",
    "button/giftBag": "wrapped-gift",
    "button/activity": "party-popper",
    "button/achievement": "trophy",
    "button/boss": "skull",
    "button/close": "cross-mark",
    "button/back": "left-arrow",
    "button/sound": "speaker-high-volume",
    "button/soundOff": "muted-speaker",
    "button/music": "musical-note",
    "button/watchAd": "clapper-board",
    "button/vip": "crown",
    "button/redeem": "key",
    "button/pvp": "vs-button",
    "button/play": "play-button",
    "misc/locked": "locked",
    "misc/unlocked": "unlocked",
    "misc/star": "star",
    "misc/levelUp": "up-arrow",
    "misc/offline": "sleeping-face",
    "misc/chapterFlag": "triangular-flag",
}

# Image names of the configuration tables -> logical name.
CONFIG_IMAGES = {
    "icon_gold": "currency/Coin",
    "icon_dim": "currency/Diamond",
    "icon_partcoin": "currency/PartCoin",
    "icon_techdebris": "currency/TechDebirs",
    "icon_vip": "button/vip",
    "icon_leveltool": "toolcard/LevelUpTool",
    "icon_slottool": "toolcard/SlotPosTool",
    "box_ads": "box/ADS",
    "box_classic": "box/Normal",
    "box_super": "box/Super",
    "skill_Lighting": "skill/Lighting",
    "skill_Fire": "skill/Fire",
    "skill_Freeze": "skill/Freeze",
    "time_Damage": "boost/Damage",
    "time_Reward": "boost/Reward",
    "time_AutoMerge": "boost/AutoMerge",
    "pack_q0": "pack/QualityCard0",
    "pack_q1": "pack/QualityCard1",
    "pack_q2": "pack/QualityCard2",
    "pack_q3": "pack/QualityCard3",
    # store entries name the quality packs by item id (0x7000 + quality)
    "28672": "pack/QualityCard0",
    "28673": "pack/QualityCard1",
    "28674": "pack/QualityCard2",
    "28675": "pack/QualityCard3",
}
for _t in draw_art.TECHNOLOGY:
    CONFIG_IMAGES["tech_" + _t] = "tech/" + _t
for _a in ["KillEnemy", "BuyTower", "HasLevelTower", "TowerLevelUp", "FinishMission", "FinishFirstChapter",
           "MergeTower", "KillBoss", "WatchADS", "WatchAwardADS", "WatchAttackADS", "WatchAutoADS"]:
    CONFIG_IMAGES["ach_" + _a] = "achievement/" + _a
for _t in TOWERS:
    CONFIG_IMAGES[_t] = "tower/" + _t

UNSUPPORTED = re.compile(r"<(filter|use|clipPath|mask|pattern|text)\b")

MIT_TEXT = """MIT License

Copyright (c) Microsoft Corporation.

Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all
copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE.
"""


class IconSet:
    """The npm icon set: bodies by name, aliases resolved (flips included)."""

    def __init__(self, directory):
        with open(directory / "icons.json", encoding="utf-8") as f:
            data = json.load(f)
        with open(directory / "info.json", encoding="utf-8") as f:
            self.info = json.load(f)
        with open(directory / "package.json", encoding="utf-8") as f:
            self.version = json.load(f).get("version", "?")
        self.icons = data["icons"]
        self.aliases = data.get("aliases", {})
        self.width = data.get("width", 32)
        self.height = data.get("height", 32)

    def body(self, name):
        """(body, width, height) of an icon or alias; KeyError when unknown."""
        hflip = vflip = False
        for _ in range(8):
            if name in self.icons:
                icon = self.icons[name]
                w, h = icon.get("width", self.width), icon.get("height", self.height)
                body = icon["body"]
                if hflip or vflip:
                    body = (f'<g transform="matrix({-1 if hflip else 1} 0 0 {-1 if vflip else 1} '
                            f'{w if hflip else 0} {h if vflip else 0})">{body}</g>')
                return body, w, h
            alias = self.aliases[name]
            hflip ^= alias.get("hFlip", False)
            vflip ^= alias.get("vFlip", False)
            name = alias["parent"]
        raise KeyError(name)

    def svg(self, name):
        body, w, h = self.body(name)
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
                f'viewBox="0 0 {w} {h}">{body}</svg>\n')


def prefix_ids(body, prefix):
    """Keeps ids of two bodies in one picture apart."""
    body = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', body)
    return re.sub(r'url\(#([^)]+)\)', lambda m: f'url(#{prefix}{m.group(1)})', body)


def tower_svg(icons, tower_type):
    cls, emoji = TOWERS[tower_type]
    fill, rim = TOWER_CLASSES[cls]
    body, w, h = icons.body(emoji)
    s = 26.0 / max(w, h)
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="44" viewBox="0 0 40 44">'
        f'<ellipse cx="20" cy="37" rx="17" ry="6.5" fill="{rim}"/>'
        f'<ellipse cx="20" cy="35" rx="17" ry="6.5" fill="{fill}"/>'
        '<ellipse cx="20" cy="34" rx="12" ry="4" fill="#ffffff" fill-opacity="0.25"/>'
        f'<g transform="translate({20 - w * s / 2:.2f} 4) scale({s:.4f})">{prefix_ids(body, "t_")}</g>'
        '</svg>\n')


def enemy_svg(icons, enemy_type):
    emoji, boss, _flies = ENEMIES[enemy_type]
    body, w, h = icons.body(emoji)
    if not boss:
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">'
                f'<g transform="scale({32.0 / max(w, h):.4f})">{prefix_ids(body, "e_")}</g></svg>\n')
    # Bosses: a red aura behind and a crown above, on a bigger canvas.
    crown, cw, ch = icons.body("crown")
    s = 40.0 / max(w, h)
    cs = 14.0 / max(cw, ch)
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="48" height="52" viewBox="0 0 48 52">'
        '<defs><radialGradient id="aura" cx="24" cy="32" r="23" gradientUnits="userSpaceOnUse">'
        '<stop offset="0" stop-color="#ff1744" stop-opacity="0.75"/>'
        '<stop offset="0.7" stop-color="#d50000" stop-opacity="0.35"/>'
        '<stop offset="1" stop-color="#d50000" stop-opacity="0"/></radialGradient></defs>'
        '<circle cx="24" cy="32" r="23" fill="url(#aura)"/>'
        f'<g transform="translate({24 - w * s / 2:.2f} 11) scale({s:.4f})">{prefix_ids(body, "e_")}</g>'
        f'<g transform="translate({24 - cw * cs / 2:.2f} 0) scale({cs:.4f})">{prefix_ids(crown, "c_")}</g>'
        '</svg>\n')


def readme():
    lines = [
        "# Art",
        "",
        "Written by `tools/pick_icons.py` (emoji picks, tower and enemy pictures, `icons.json`) and",
        "`tools/draw_art.py` (everything drawn); edit those and rerun, do not edit the files by hand.",
        "",
        "- `icons.json`: `icons` maps a logical name (`tower/GuangFa`, `currency/Coin`, `ui/panel`) or an",
        "  image name of the configuration tables (`icon_gold`, `tech_Damage`, `GuangFa`) to a data-relative",
        "  SVG; `emoji` names the icon-set emoji behind an entry, usable as `icon:<name>` too.",
        "- `icons/`: the emoji we use, copied from the Fluent Emoji Flat set (MIT, see `../LICENSES/`).",
        "- `Towers/`: 40 x 44 pictures, the emoji on a stand coloured by class: Hunter green, Mage blue,",
        "  Warrior red, Warlcok purple. The stand's centre (20, 37) is the foot point.",
        "- `Enemies/`: 32 x 32 pictures; bosses are 48 x 52 with a red aura and a crown. Draw a boss at",
        "  1.5 times the size of an ordinary enemy so its body comes out bigger as well.",
        "- `Board/`, `Ground/` (tiles repeat seamlessly), `Deco/`, `Effects/`, `UI/`, `Items/`: drawn art.",
        "  The range ring fills its picture, so its width is the circle's diameter. The trash lid is a",
        "  separate picture so it can swing open. Loading backgrounds and doors hold no text.",
        "",
        "## Towers",
        "",
        "| Type | Class | Emoji |",
        "|---|---|---|",
    ]
    lines += [f"| {t} | {c} | {e} |" for t, (c, e) in TOWERS.items()]
    lines += ["", "## Enemies", "", "| Type | Emoji | Boss | Flies |", "|---|---|---|---|"]
    lines += [f"| {t} | {e} | {'yes' if b else ''} | {'yes' if a else ''} |" for t, (e, b, a) in ENEMIES.items()]
    return "\n".join(lines) + "\n"


# Scenery the scenes name by file (Art/icons/<name>.svg), outside the image table.
SCENERY = ["cloud", "deciduous-tree", "evergreen-tree", "tokyo-tower", "japanese-castle",
           "counterclockwise-arrows-button"]


def all_emoji():
    names = set(EMOJI.values()) | set(SCENERY) | {e for _, e in TOWERS.values()} | {e for e, _, _ in ENEMIES.values()}
    return sorted(names | {"crown"})


def build(icons):
    """Every file this tool writes, as {data-relative path: text}."""
    written = {}

    def write(rel, text):
        written[rel] = text

    problems = []
    for name in all_emoji():
        svg = icons.svg(name)
        if UNSUPPORTED.search(svg):
            problems.append(name)
        write(f"Art/icons/{name}.svg", svg)
    if problems:
        raise SystemExit("icons use SVG features the game's rasteriser skips: " + ", ".join(problems))

    table = {}
    emoji_of = {}
    common.require_all(TOWERS, common.TOWER_TYPES, "pick_icons TOWERS")
    common.require_all(ENEMIES, common.ENEMY_TYPES, "pick_icons ENEMIES")
    for t in common.TOWER_TYPES:
        write(f"Art/Towers/{t}.svg", tower_svg(icons, t))
        table["tower/" + t] = f"Art/Towers/{t}.svg"
        emoji_of["tower/" + t] = TOWERS[t][1]
    for e in common.ENEMY_TYPES:
        write(f"Art/Enemies/Enemy_{e}.svg", enemy_svg(icons, e))
        table["enemy/" + e] = f"Art/Enemies/Enemy_{e}.svg"
        emoji_of["enemy/" + e] = ENEMIES[e][0]
    for logical, name in EMOJI.items():
        table[logical] = f"Art/icons/{name}.svg"
        emoji_of[logical] = name
    for logical, rel in draw_art.ENTRIES.items():
        if logical in table:
            raise SystemExit(f"{logical} is both drawn and picked")
        table[logical] = rel
    for image, logical in CONFIG_IMAGES.items():
        if logical not in table:
            raise SystemExit(f"config image {image} names unknown {logical}")
        table[image] = table[logical]

    doc = {"icons": dict(sorted(table.items())), "emoji": dict(sorted(emoji_of.items()))}
    write("Art/icons.json", json.dumps(doc, indent=1, ensure_ascii=False) + "\n")

    write("Art/README.md", readme())

    author = icons.info.get("author", {})
    lic = icons.info.get("license", {})
    write("LICENSES/fluent-emoji-flat-LICENSE.txt", MIT_TEXT)
    write("LICENSES/README.md",
          "# Licences of shipped art\n\n"
          f"- `Art/icons/*.svg` and the emoji inside `Art/Towers/` and `Art/Enemies/` come from the\n"
          f"  {icons.info.get('name', 'Fluent Emoji Flat')} icon set by {author.get('name', 'Microsoft Corporation')}\n"
          f"  ({author.get('url', '')}), npm package @iconify-json/fluent-emoji-flat {icons.version},\n"
          f"  licence {lic.get('spdx', 'MIT')} ({lic.get('url', '')}): see fluent-emoji-flat-LICENSE.txt.\n"
          "  The npm package carries no licence file of its own, so the text above is the MIT licence\n"
          "  with the copyright line its info.json names.\n"
          "- Everything else under `Art/` and every clip under `Sounds/` is drawn or synthesised by\n"
          "  this game's own tools (tools/draw_art.py, tools/synth_sounds.py).\n")
    return written


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare with the committed files, write nothing")
    args = parser.parse_args()
    if not (ICON_SET_DIR / "icons.json").is_file():
        print(f"icon set missing: run `npm install` in {ROOT}", file=sys.stderr)
        return 2
    icons = IconSet(ICON_SET_DIR)
    files = build(icons)
    # The icon folder holds exactly the list: icons no longer picked go (or, checking, are named).
    icon_dir = common.DATA / "Art" / "icons"
    extra = sorted(p for p in icon_dir.glob("*.svg") if f"Art/icons/{p.name}" not in files) if icon_dir.is_dir() else []
    if not args.check:
        for p in extra:
            p.unlink()
        extra = []
    return common.write_or_check("pick_icons", files, args.check, extra)


if __name__ == "__main__":
    sys.exit(main())
