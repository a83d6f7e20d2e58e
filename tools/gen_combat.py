#!/usr/bin/env python3
"""Writes the combat data: enemy templates, projectile templates (flying bodies, rockets, hit
effects), the three combat managers' templates, and the combat half of the tower templates.

    python3 tools/gen_combat.py           # writes data/Enemy/, data/Bullet/, data/EnemyFactory.json,
                                          # data/EnemyGenerator.json, data/TowerFactory.json and
                                          # adds the combat parts to data/Tower/*.json
    python3 tools/gen_combat.py --check   # fails (and names the file) when a written file differs

The tower templates start from tools/gen_scenes.py's board look; `combat_tower(t)` adds the
projectile, damage type, status effect, turret, muzzle and shoot clip to it.
"""

import json
import os
import sys

sys.dont_write_bytecode = True  # keep tools/ free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
import gen_scenes as gs  # noqa: E402

DATA = gs.DATA
LAYER_ENEMY = 13

ENEMY_TYPES = common.ENEMY_TYPES
AIR = {"Normal3", "Normal7", "Normal10", "Normal12"}
BOSS_TEMPLATES = {"Normal5", "Normal10", "Normal15"}  # the endless boss rotation, in this order
BIG = BOSS_TEMPLATES | {"Special1"}

# ----- projectiles ---------------------------------------------------------------------------
# kind, damage type, status effect (type, duration, interval, parameter), kind settings.
TOWERS = {
    "HuoQiangShou": dict(kind="BezierBullet", body="Bullet/Body/Shell", speed=14, hit="HitSpark"),
    "XiaoHei": dict(kind="BezierBullet", body="Bullet/Body/Arrow", speed=11, hit="HitSpark"),
    "XiaoPao": dict(kind="SatelliteBullet", damage="Bomber", hit="HitBomb"),
    "MeiDuSha": dict(kind="BezierBullet", body="Bullet/Body/VenomOrb", speed=9, hit="HitSpark",
                     dot=("Slow", 2.0, 0.5, 0.5)),
    "GuangFa": dict(kind="LineRenderBullet", hit="BeamGlow", loop=True),
    "BingNv": dict(kind="EffectBullet", hit="HitFrost", delay=0.25, dot=("Freeze", 1.2, 0, 0.1)),
    "HuoNv": dict(kind="EffectLastBullet", hit="HitFlame", loop=True, dot=("Fire", 3.0, 0.5, 0)),
    "ZhouSi": dict(kind="ElectronicBullet", damage="Thunder", hit="HitThunder"),
    "NiuTou": dict(kind="EffectBullet", hit="HitStomp", delay=0.15, anchor=True, turn=False,
                   dot=("Paralysis", 0.8, 0, 0)),
    "FuWang": dict(kind="EffectBullet", hit="HitStomp", delay=0.15, anchor=True, turn=False),
    "XiaoNaJia": dict(kind="BezierBullet", body="Bullet/Body/Trident", speed=12, hit="HitSpark"),
    "XiaoY": dict(kind="SacredSanctionBullet", body="Bullet/Body/HolyBlade", speed=8, hit="HitHoly"),
    "ChenMoShuShi": dict(kind="SacredSanctionBullet", body="Bullet/Body/HushOrb", speed=8, hit="HitHoly",
                         dot=("Paralysis", 0.7, 0, 0)),
    "LianJinDaShi": dict(kind="BezierBullet", body="Bullet/Body/Flask", speed=7, hit="HitPoison",
                         dot=("Poison", 3.0, 1.0, 0)),
    "SiLingFaShi": dict(kind="DisperseBullet", body="Bullet/Body/SkullOrb", speed=9, hit="HitSpark"),
    "TongKuNvWang": dict(kind="LineRenderBullet", hit="BeamGlowPoison", loop=True, dot=("Poison", 3.0, 1.0, 0)),
}

# Flying bodies: picture, size, raised curve.
BODIES = {
    "Shell": ("effect/shell", (0.35, 0.35), False, "#ffe08a"),
    "Arrow": ("effect/arrow", (0.5, 0.5), True, "#ffffff"),
    "VenomOrb": ("effect/orb", (0.45, 0.45), False, "#8be05a"),
    "Trident": ("effect/arrow", (0.55, 0.55), False, "#9fd8ff"),
    "HolyBlade": ("effect/beam", (0.5, 0.9), True, "#fff6a0"),
    "HushOrb": ("effect/orb", (0.5, 0.5), True, "#c8a0ff"),
    "Flask": ("effect/orb", (0.45, 0.45), True, "#a0ff70"),
    "SkullOrb": ("effect/orb", (0.45, 0.45), True, "#d0d0ff"),
}

# Hit effects: colour, picture, automatic return (the beam keeps its own effect: no return).
HITS = {
    "HitSpark": ("#ffd070", "effect/hitSpark", True),
    "HitBomb": ("#ff8a3a", "effect/hit", True),
    "HitFrost": ("#9fe3ff", "effect/frostBurst", True),
    "HitFlame": ("#ff7a2a", "effect/fire", True),
    "HitThunder": ("#fff36a", "effect/thunder", True),
    "HitStomp": ("#d8b080", "effect/hit", True),
    "HitHoly": ("#fff6a0", "effect/critical", True),
    "HitPoison": ("#8be05a", "effect/poison", True),
    "BeamGlow": ("#a0d8ff", "effect/hitSpark", False),
    "BeamGlowPoison": ("#8be05a", "effect/poison", False),
}


def sound(name):
    return gs.art_file("Sounds/%s.wav" % name)


def hit_effect(name):
    color, picture, _ = HITS[name]
    sprite = gs.art(picture)
    return gs.node(name, (0, 0, 0), [
        {"type": "PoolObject"},
        gs.burst(color, count=12, speed=(1.0, 2.4), life=(0.25, 0.45), size=(0.12, 0.24), play=True),
    ], [gs.node("Flash", (0, 0, 0), [gs.billboard(sprite, (0.8, 0.8), "#ffffff" if sprite else color,
                                                  pivot=(0.5, 0.5), order=30)])])


def hit_child(name):
    """The hit effect template inside a projectile: switched off, copied by its pool."""
    return {"template": "Bullet/Hit/" + name, "name": name, "active": False}


def body_template(name):
    picture, size, raised, color = BODIES[name]
    sprite = gs.art(picture)
    return gs.node("Body_" + name, (0, 0, 0), [
        {"type": "BezierPoint", "isParabolic": raised},
        dict(gs.billboard(sprite, size, "#ffffff" if sprite else color, pivot=(0.5, 0.5), order=25),
             followYaw=True),
    ])


def rocket_template():
    sprite = gs.art("effect/shell")
    clips = [
        {"name": "Launch", "length": 0.4, "curves": [{"path": "Body", "property": "localPosition", "keys": [
            {"time": 0, "value": [0, 0, 0]}, {"time": 0.4, "value": [0, 9, 0]}]}]},
        {"name": "Drop", "length": 0.3, "curves": [{"path": "Body", "property": "localPosition", "keys": [
            {"time": 0, "value": [0, 9, 0]}, {"time": 0.3, "value": [0, 0.2, 0]}]}]},
    ]
    return gs.node("Rocket", (0, 0, 0), [
        {"type": "SatelliteRocket", "launchDuration": 0.4, "dropDuration": 0.3, "animator": "."},
        {"type": "Animation", "playAutomatically": False, "clips": clips},
    ], [gs.node("Body", (0, 0, 0), [gs.billboard(sprite, (0.5, 0.5), "#ffffff" if sprite else "#505050",
                                                 pivot=(0.5, 0.5), order=25)])])


def bullet_template(t):
    spec = TOWERS[t]
    kind = spec["kind"]
    comp = {"type": kind, "shootClip": sound("shoot_" + kind), "hitClip": sound("hit"),
            "hitEffectPoolObject": spec["hit"], "autoReturn": HITS[spec["hit"]][2], "autoDelay": 0.6}
    if spec.get("damage") == "Bomber":
        comp["hitClip"] = sound("hit_bomb")
    children = [hit_child(spec["hit"])]
    if kind in ("BezierBullet", "DisperseBullet", "SacredSanctionBullet"):
        comp.update(flySpeed=spec["speed"], bezierPoint=spec["body"], fireParticle="Muzzle")
        children.append(gs.node("Muzzle", (0, 0, 0), [gs.burst("#fff2c0", count=6, speed=(0.6, 1.4),
                                                               life=(0.1, 0.2), size=(0.08, 0.16))]))
    elif kind == "SatelliteBullet":
        comp.update(satelliteRocket="Bullet/Body/Rocket", dropDelay=0.5, fireParticle="Muzzle")
        children.append(gs.node("Muzzle", (0, 0, 0), [gs.burst("#c0c0c0", count=10, speed=(0.8, 1.6),
                                                               life=(0.2, 0.4), size=(0.12, 0.24))]))
    elif kind == "EffectBullet":
        comp.update(demageDelay=spec["delay"], shootParticle="Charge")
        children.append(gs.node("Charge", (0, 0, 0), [gs.burst(HITS[spec["hit"]][0], count=8, speed=(0.5, 1.2),
                                                               life=(0.15, 0.3), size=(0.1, 0.2))]))
    elif kind == "EffectLastBullet":
        comp.update(fireParticle="Flame")
        children.append(gs.node("Flame", (0, 0, 0), [dict(gs.burst("#ff7a2a", count=0, rate=30, loop=True,
                                                                   duration=1, speed=(2.5, 4.0), life=(0.3, 0.5),
                                                                   size=(0.2, 0.4), shape="Cone", radius=0.1,
                                                                   texture=gs.art("effect/fire")),
                                                          shapeAngle=12)]))
    elif kind == "ElectronicBullet":
        frames = [p for p in (gs.art("effect/lightning"), gs.art("effect/thunder"), gs.art("effect/lightning"))
                  if p]
        comp.update(lineRenderer="Line", frameInterval=0.06, allTextures=frames)
        children.append(gs.node("Line", (0, 0, 0), [{"type": "LineRenderer", "startWidth": 0.35,
                                                     "endWidth": 0.2, "startColor": "#fff6a0",
                                                     "endColor": "#ffffff", "sortingOrder": 26}]))
    elif kind == "LineRenderBullet":
        comp.update(lineRenderer="Line", bulletSpeed=6, fireParticle=["Glow"])
        color = HITS[spec["hit"]][0]
        children.append(gs.node("Line", (0, 0, 0), [{"type": "LineRenderer", "startWidth": 0.22,
                                                     "endWidth": 0.12, "startColor": color, "endColor": "#ffffff",
                                                     "texture": gs.art("effect/beam"), "sortingOrder": 26}]))
        children.append(gs.node("Glow", (0, 0, 0), [gs.burst(color, count=0, rate=12, loop=True, duration=1,
                                                             speed=(0.2, 0.6), life=(0.2, 0.4),
                                                             size=(0.12, 0.22), radius=0.1)]))
    return gs.node("Bullet_" + t, (0, 0, 0), [comp], children)


# ----- towers --------------------------------------------------------------------------------

def combat_tower(t):
    """gen_scenes' tower template with the combat parts added."""
    spec = TOWERS[t]
    tpl = gs.tower_template(t)
    tower = tpl["components"][0]
    assert tower["type"] == "Tower"
    turn = spec.get("turn", True)
    tower.update(damageType=spec.get("damage", "Normal"), bulletTemplate="Bullet/" + t,
                 firePoint="Turret/FirePoint", anchorSelf=spec.get("anchor", False), bulletDelay=0.12)
    dot = spec.get("dot")
    if dot:
        tower.update(dotType=dot[0], dDuration=dot[1], dInterval=dot[2], dUserData=dot[3])
    tpl["components"] += [
        {"type": "ShootController"},
        {"type": "ActionController", "rotateH": turn, "rotateTrans": "Turret", "animation": "Look",
         "shootActionLoop": spec.get("loop", False), "angleSpeed": 360},
    ]
    pointer = gs.art("effect/arrow")
    turret = gs.node("Turret", (0, 0, 0), [
        {"type": "SpriteRenderer", "sprite": pointer, "mode": "Ground", "size": [0.55, 0.55], "pivot": [0.5, -0.7],
         "color": "#ffffffe0" if pointer else "#ffffff80", "sortingOrder": 9}] if turn else None,
        [gs.node("FirePoint", (0, 0.95, 0.35))])
    tpl["children"].append(turret)
    for child in tpl["children"]:
        if child["name"] != "Look":
            continue
        for c in child["components"]:
            if c["type"] == "Animation":
                c["clips"].append(gs.scale_clip("shoot", [(0, 1.0), (0.08, 0.9), (0.3, 1.0)], 0.3))
    return tpl


# ----- enemies -------------------------------------------------------------------------------

def enemy_template(e):
    air, big = e in AIR, e in BIG
    sprite = gs.art("enemy/" + e)
    scale = 1.5 if big else 1.0
    w = 0.9 * scale
    body_h = w * (52.0 / 48.0 if big else 1.0)
    bar_y = body_h + 0.25
    bar_w = 0.9 * (1.3 if big else 1.0)
    comp = {"type": "EnemyBase", "eType": e, "pathType": "Aerial" if air else "Surficial",
            "isBoss": e in BOSS_TEMPLATES, "aimPoint": "AimPoint", "hpRender": "HpBar", "hpFill": "HpBar/Fill",
            "skin": ["Body", "Shadow"] if not air else ["Body"], "deadDelay": 1.0,
            "bornClip": "", "deadClip": sound("boss_death" if big else "enemy_death"),
            "animation": "."}
    if air:
        comp["shadow"] = "Shadow"
    bob = 0.12 if air else 0.05
    clips = [
        {"name": "run", "length": 0.6 if not air else 1.0, "wrapMode": "Loop", "curves": [
            {"path": "Body", "property": "localPosition",
             "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.3 if not air else 0.5, "value": [0, bob, 0]},
                      {"time": 0.6 if not air else 1.0, "value": [0, 0, 0]}]}]},
        {"name": "dead", "length": 0.8, "wrapMode": "ClampForever", "curves": [
            {"path": "Body", "property": "localScale",
             "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.8, "value": [1.2, 0.2, 1]}]},
            {"path": "Body", "property": "alpha", "keys": [{"time": 0, "value": [1]}, {"time": 0.8, "value": [0]}]}]},
    ]
    shadow_sprite = gs.art("effect/shadow")
    shadow = gs.node("Shadow", (0, 0.02 - (0 if not air else 0), 0), [
        {"type": "SpriteRenderer", "sprite": shadow_sprite, "mode": "Ground", "size": [w * 0.8, w * 0.45],
         "color": "#ffffff90" if shadow_sprite else "#00000040", "sortingOrder": 2}])
    body = gs.node("Body", (0, 0, 0), [gs.billboard(sprite, (w, body_h), "#ffffff" if sprite else "#c04040",
                                                    pivot=(0.5, 0.05), order=10)])
    hp = gs.node("HpBar", (0, bar_y, 0), children=[
        gs.node("Back", (-bar_w / 2, 0, 0), [gs.billboard("", (bar_w, 0.12), "#202020c0", pivot=(0, 0.5), order=40)]),
        gs.node("Fill", (-bar_w / 2, 0, 0), [gs.billboard("", (bar_w, 0.09), "#e04040" if big else "#60d050",
                                                         pivot=(0, 0.5), order=41)]),
    ])
    aim = gs.node("AimPoint", (0, body_h * 0.5, 0))
    return gs.node("Enemy_" + e, (0, 0, 0), [comp, {"type": "Animation", "clip": "run", "clips": clips}],
                   [shadow, body, hp, aim], layer=LAYER_ENEMY)


# ----- output --------------------------------------------------------------------------------

def outputs():
    files = {}
    for e in ENEMY_TYPES:
        files["Enemy/Enemy_%s.json" % e] = enemy_template(e)
    for t in gs.TOWER_TYPES:
        files["Bullet/%s.json" % t] = bullet_template(t)
        files["Tower/%s.json" % t] = combat_tower(t)
    for b in BODIES:
        files["Bullet/Body/%s.json" % b] = body_template(b)
    files["Bullet/Body/Rocket.json"] = rocket_template()
    for h in HITS:
        files["Bullet/Hit/%s.json" % h] = hit_effect(h)
    files["EnemyFactory.json"] = gs.node("EnemyFactory", (0, 0, 0), [
        {"type": "EnemyFactory", "allEnemies": ["Enemy/Enemy_" + e for e in ENEMY_TYPES], "defaultNum": 8}])
    files["EnemyGenerator.json"] = gs.node("EnemyGenerator", (0, 0, 0), [{"type": "EnemyGenerator"}])
    files["TowerFactory.json"] = gs.node("TowerFactory", (0, 0, 0), [
        {"type": "TowerFactory", "allTowers": ["Tower/" + t for t in gs.TOWER_TYPES]}])
    return files


def main(argv):
    common.require_all(TOWERS, gs.TOWER_TYPES, "gen_combat TOWERS")
    files = {rel: gs.text_of(obj) for rel, obj in outputs().items()}
    return common.write_or_check("gen_combat", files, "--check" in argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
