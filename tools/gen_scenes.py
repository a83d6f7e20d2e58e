#!/usr/bin/env python3
"""Writes the battle scenes and the board's manager templates (the tower templates come from gen_combat.py).

    python3 tools/gen_scenes.py              # writes data/Scenes/*.json, data/EffectsManager.json,
                                             # data/PlatformMgr.json, and in tools/balance/balance.toml
                                             # [chapters] scenes and [paths] *_exposure
    python3 tools/gen_scenes.py --check      # fails (and names the file) when a written file differs
    python3 tools/gen_scenes.py --exposures  # prints each scene's exposure per path

Pictures come from data/Art/icons.json when it names them; otherwise plain shapes are drawn.
Every battle scene has the same board plan (bench of 8, 10 battle platforms, paths 0 and 1 on
the ground and 2 in the air), laid out for the 720 x 1280 portrait screen under a tilted
camera, with its own ground, path, colours and decorations. Each configured chapter has a scene
of its own: the five themes in turn, each round on new paths (tools/scene_layouts.py builds
them and keeps their exposure to the towers that of the first chapter).
"""

import json
import math
import os
import random
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DATA = os.path.join(ROOT, "data")

sys.dont_write_bytecode = True  # keep tools/ free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
import scene_layouts as layouts  # noqa: E402

TOWER_TYPES = common.TOWER_TYPES

# Physics layers (foundation/config/Constant.h).
LAYER_PLATFORM, LAYER_TRASH, LAYER_TOWER, LAYER_PLANE = 9, 10, 11, 12

CAMERA = layouts.CAMERA

# ----- art lookup -----------------------------------------------------------------------------

_ICONS = None


def icons():
    global _ICONS
    if _ICONS is None:
        path = os.path.join(DATA, "Art", "icons.json")
        try:
            with open(path, encoding="utf-8") as f:
                _ICONS = json.load(f).get("icons", {})
        except (OSError, ValueError):
            _ICONS = {}
    return _ICONS


def art(name, fallback=""):
    """The data-relative picture of a logical art name, or `fallback` when there is none."""
    path = icons().get(name)
    if path and os.path.exists(os.path.join(DATA, path)):
        return path
    return fallback


def art_file(path, fallback=""):
    return path if os.path.exists(os.path.join(DATA, path)) else fallback


# ----- object helpers -------------------------------------------------------------------------

def r2(v):
    return round(v, 3)


def node(name, position=None, components=None, children=None, **extra):
    n = {"name": name}
    n.update(extra)
    if position is not None:
        n["position"] = [r2(c) for c in position]
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def rect(size, color, sprite="", order=0):
    c = {"type": "ShapeRenderer", "shape": "Rect", "size": [r2(size[0]), r2(size[1])], "color": color,
         "sortingOrder": order}
    if sprite:
        c["sprite"] = sprite
    return c


def billboard(sprite, size, color="#ffffff", pivot=(0.5, 0.0), order=0):
    c = {"type": "SpriteRenderer", "sprite": sprite, "size": [r2(size[0]), r2(size[1])],
         "pivot": [r2(pivot[0]), r2(pivot[1])], "color": color}
    if order:
        c["sortingOrder"] = order
    return c


def burst(color, count=14, speed=(1.5, 3.0), life=(0.35, 0.6), size=(0.18, 0.32), loop=False,
          rate=0.0, duration=0.6, shape="Sphere", radius=0.35, gravity=0.0, play=False, texture=""):
    c = {"type": "ParticleSystem", "duration": duration, "loop": loop, "playOnAwake": play,
         "startLifetime": list(life), "startSpeed": list(speed), "startSize": list(size),
         "startColor": color, "colorOverLifetimeStart": "#ffffffff", "colorOverLifetimeEnd": "#ffffff00",
         "sizeOverLifetimeStart": 1, "sizeOverLifetimeEnd": 0.4, "rateOverTime": rate,
         "shape": shape, "shapeRadius": radius, "gravityModifier": gravity, "simulationSpace": "World",
         "sortingOrder": 20}
    if count:
        c["bursts"] = [{"time": 0, "count": count}]
    if texture:
        c["texture"] = texture
    return c


def scale_clip(name, keys, length, wrap="Once"):
    return {"name": name, "length": length, "wrapMode": wrap,
            "curves": [{"property": "localScale", "keys": [{"time": t, "value": [s, s, s]} for t, s in keys]}]}


# ----- board plan -----------------------------------------------------------------------------

BENCH_Z, BENCH_X, TRASH_POS = layouts.BENCH_Z, layouts.BENCH_X, layouts.TRASH_POS
LEVEL_POS_ID, IDLE_POS_ID = layouts.LEVEL_POS_ID, layouts.IDLE_POS_ID
PLATFORM_SIZE, PATH_WIDTH = layouts.PLATFORM_SIZE, layouts.PATH_WIDTH


# ----- scene themes ---------------------------------------------------------------------------

# Each theme names its ground and path pictures (data/Art: ground/<theme>, path/<theme>).
THEMES = {
    "YongChi_1": {"sky": "#7cc0e8", "ground": "#6dbb5a", "path": "#e2c68c",
                  "deco": ["tree", "bush", "flower", "rock", "pine"]},
    "BingYuan": {"sky": "#b9d9f0", "ground": "#e8f2fa", "path": "#9fc3dc",
                 "deco": ["snowPine", "snowRock", "crystal"]},
    "GongChang": {"sky": "#55606b", "ground": "#8a8f96", "path": "#c9a35a",
                  "deco": ["gear", "barrel", "crate"]},
    "TaiKong": {"sky": "#151a33", "ground": "#2d2f55", "path": "#7a6fc0",
                "deco": ["asteroid", "planet", "crystal"]},
    "JiaoWai": {"sky": "#9fd6f0", "ground": "#9ccf62", "path": "#d8b877",
                "deco": ["haystack", "fence", "tree", "flower"]},
    "Orgrimmar1": {"sky": "#e0a060", "ground": "#c98f4a", "path": "#f0cf7a",
                   "deco": ["goldPile", "torch", "rock"]},
    "Orgrimmar2": {"sky": "#3a1c1c", "ground": "#5a2e26", "path": "#b8572e",
                   "deco": ["lavaRock", "torch", "rock"]},
    "JinBiGuan": {"sky": "#f0d890", "ground": "#d8b45a", "path": "#fff0b0",
                  "deco": ["goldPile", "crate", "torch"]},
}
DECO_SIZE = {"tree": 1.6, "pine": 1.7, "snowPine": 1.7, "bush": 0.9, "flower": 0.6, "rock": 0.9, "snowRock": 0.9,
             "crystal": 1.0, "gear": 1.1, "barrel": 0.9, "crate": 0.9, "asteroid": 1.0, "planet": 1.4,
             "haystack": 1.1, "fence": 1.0, "goldPile": 1.0, "torch": 1.1, "lavaRock": 1.0}


# Ground shapes of the chapter layouts; each is used once as drawn and once mirrored.
S3A = {"shape": "serpent", "args": {"legs": [9.4, 5.6, 1.8]}, "t": (2.0, 5.0)}
S3C = {"shape": "serpent", "args": {"legs": [9.0, 5.4, 1.2], "zt": 11.8, "a": 4.2}, "t": (2.0, 5.0)}
S3D = {"shape": "serpent", "args": {"legs": [9.6, 6.4, 3.2], "zt": 12.4, "a": 5.0}, "t": (2.0, 5.0)}
S4A = {"shape": "serpent", "args": {"legs": [9.6, 7.0, 4.4, 1.8]}, "t": (1.5, 3.8)}
S4B = {"shape": "serpent", "args": {"legs": [9.4, 6.6, 3.8, 1.0], "a": 4.4}, "t": (1.5, 3.8)}
COMB_A = {"shape": "comb", "args": {}, "t": (2.0, 8.0)}
COMB_B = {"shape": "comb", "args": {"teeth": (2.2, -0.6, -3.0)}, "t": (2.0, 8.0)}
COMB_C = {"shape": "comb", "args": {"top_leg": 9.2, "bottom": 1.0, "right": 4.0, "teeth": (1.2, -1.6), "zt": 12.0},
          "t": (2.0, 8.0)}
COMB_D = {"shape": "comb", "args": {"top_leg": 9.0, "bottom": 1.8, "right": 4.6, "teeth": (2.0, -1.0)},
          "t": (2.0, 7.0)}
SPIRAL = {"shape": "spiral", "args": {}, "t": (1.0, 7.0)}


def spec(ground, air, mirror=False, **air_args):
    return dict(ground, air=air, mirror=mirror, air_args=air_args)


# One scene per configured chapter, in chapter order: the five themes in turn, each time on new
# paths. The endless chapters cycle the first five (Constant::SCENE_NAME).
CHAPTERS = [
    ("YongChi_1", "YongChi_1", None),
    ("BingYuan", "BingYuan", spec(S3A, "zigzag", True)),
    ("GongChang", "GongChang", spec(COMB_A, "loop")),
    ("TaiKong", "TaiKong", spec(S4A, "loop", True)),
    ("JiaoWai", "JiaoWai", spec(SPIRAL, "zigzag")),
    ("YongChi_2", "YongChi_1", spec(COMB_B, "zigzag", True, turns=5)),
    ("BingYuan_2", "BingYuan", spec(S4B, "zigzag", turns=5)),
    ("GongChang_2", "GongChang", spec(S3C, "loop", True)),
    ("TaiKong_2", "TaiKong", spec(COMB_C, "zigzag", turns=6)),
    ("JiaoWai_2", "JiaoWai", spec(S3D, "loop")),
    ("YongChi_3", "YongChi_1", spec(S3A, "loop")),
    ("BingYuan_3", "BingYuan", spec(COMB_A, "zigzag", True, turns=5)),
    ("GongChang_3", "GongChang", spec(S4B, "loop", True)),
    ("TaiKong_3", "TaiKong", spec(SPIRAL, "loop", True)),
    ("JiaoWai_3", "JiaoWai", spec(COMB_C, "loop", True)),
    ("YongChi_4", "YongChi_1", spec(S3C, "zigzag", turns=5)),
    ("BingYuan_4", "BingYuan", spec(COMB_B, "loop")),
    ("GongChang_4", "GongChang", spec(S4A, "zigzag", turns=6)),
    ("TaiKong_4", "TaiKong", spec(COMB_D, "loop")),
    ("JiaoWai_4", "JiaoWai", spec(S3D, "zigzag", True)),
]
# The activity scenes keep the first chapter's plan (the coin and versus ones mirrored).
SPECIALS = [("Orgrimmar1", True), ("Orgrimmar2", False), ("JinBiGuan", True)]


def scene_layouts():
    """{scene name: (theme, layout)} of every battle scene, and the reference exposures."""
    ref = layouts.reference()
    target = (layouts.reference_ground(ref), ref.air_exposure())
    out = {}
    for name, look, s in CHAPTERS:
        out[name] = (look, ref if s is None else layouts.build(s, target))
    for name, mirror in SPECIALS:
        out[name] = (name, ref.mirrored() if mirror else ref)
    for name, (_, lay) in out.items():
        problems = lay.problems(target)
        if problems:
            raise ValueError("%s: %s" % (name, "; ".join(problems)))
    return out, target


def camera_node(sky):
    c = {"type": "Camera", "fieldOfView": CAMERA["fieldOfView"], "backgroundColor": sky, "farClip": 200}
    return node("Main Camera", CAMERA["position"], [c], tag="MainCamera", rotation=CAMERA["rotation"])


def ground_node(scene, color):
    """The ground picture in tiles (the art repeats seamlessly) and the drag plane collider."""
    tile = art("ground/" + scene)
    size = 4.0
    tiles = []
    # Far and wide enough that a zoomed-out camera or a wide window never sees past it.
    for iz in range(-3, 6):
        for ix in range(-4, 4):
            x, z = ix * size + size / 2, iz * size + size / 2
            tiles.append(node("Tile_%d_%d" % (ix + 3, iz + 3), (x, 0, z),
                              [rect((size + 0.02, size + 0.02), "#ffffff" if tile else color, tile, -20)]))
    collider = {"type": "BoxCollider", "size": [48, 0.1, 56], "center": [0, -0.05, 2]}
    return node("Ground", (0, 0, 0), [collider], tiles, layer=LAYER_PLANE)


def path_tiles(points, color, sprite, name):
    """Square path pieces along every leg of a polyline."""
    pieces = []
    for a, b in zip(points, points[1:]):
        length = math.dist(a, b)
        # Never wider apart than a tile, or the path shows gaps.
        steps = max(1, math.ceil(length / PATH_WIDTH - 1e-6))
        for i in range(steps + 1):
            t = i / steps
            x, z = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
            key = (round(x, 2), round(z, 2))
            pieces.append(key)
    seen, out = set(), []
    for k in pieces:
        if k in seen:
            continue
        seen.add(k)
        out.append(node("%s_%d" % (name, len(out)), (k[0], 0.005, k[1]),
                        [rect((PATH_WIDTH + 0.06, PATH_WIDTH + 0.06), "#ffffff" if sprite else color, sprite, -10)]))
    return out


def own_part(pts, other):
    """The head of `pts` up to where it first meets the polyline `other` (it is tiled already)."""
    for i, p in enumerate(pts):
        if layouts.clearance(p, [other], layouts.dist_to_leg) < 1e-6:
            return pts[:i + 1]
    return pts


def paths_node(lay, theme, look):
    sprite = art("path/" + look)
    tiles = []
    tiles += path_tiles(lay.p0, theme["path"], sprite, "P0")
    tiles += path_tiles(own_part(lay.p1, lay.p0), theme["path"], sprite, "P1")
    visuals = node("PathTiles", (0, 0, 0), children=tiles)

    def point_nodes(pts, prefix):
        return [node("%s_%d" % (prefix, i), (p[0], 0, p[1]), [{"type": "PathPoint"}]) for i, p in enumerate(pts)]

    p0 = node("Path0", (0, 0, 0), [{"type": "Path", "pathType": "Surficial"}],
              point_nodes(lay.p0, "Point"))
    p1 = node("Path1", (0, 0, 0), [{"type": "Path", "pathType": "Surficial"}],
              point_nodes(lay.p1, "Point"))
    air = []
    for i, (q, link, delay) in enumerate(lay.air):
        comp = {"type": "PathPoint"}
        if not link:
            comp["linkToNext"] = False
            comp["delay"] = delay
        air.append(node("Point_%d" % i, (q[0], layouts.AIR_HEIGHT, q[1]), [comp]))
    p2 = node("Path2", (0, 0, 0), [{"type": "Path", "pathType": "Aerial"}], air)
    paths = node("Paths", (0, 0, 0), [{"type": "ScenePaths", "scenePaths": ["Path0", "Path1", "Path2"]}],
                 [p0, p1, p2])

    # Where the enemies come from and where they must not get to.
    gate_sprite = "Art/icons/castle.svg"
    end = lay.goal
    cloud = next(p for p, link, _ in lay.air if not link)
    marks = [node("Goal", (end[0] + (-0.3 if end[0] > 0 else 0.3), 0, end[1] + 0.6),
                  [billboard(gate_sprite, (1.5, 1.5))])]
    cloud_sprite = "Art/icons/cloud.svg"
    marks.append(node("Clouds", (cloud[0], 2.0, cloud[1] - 0.6), [billboard(cloud_sprite, (1.6, 1.2), "#ffffffdd")]))
    return [visuals, paths, node("Landmarks", (0, 0, 0), children=marks)]


def platform_node(index, pos, battle):
    tile = art("board/platformBattle" if battle else "board/platformBench")
    lock = art("board/platformLocked")
    comps = [
        {"type": "Platform", "index": index, "inBattle": battle, "lockTag": "Lock"},
        {"type": "BoxCollider", "size": [PLATFORM_SIZE - 0.05, 0.2, PLATFORM_SIZE - 0.05], "center": [0, 0.1, 0]},
        rect((PLATFORM_SIZE, PLATFORM_SIZE), "#ffffff" if tile else ("#8fb3d9" if battle else "#b0875a"), tile, 2),
    ]
    children = [node("Lock", (0, 0.01, 0), [rect((PLATFORM_SIZE, PLATFORM_SIZE), "#ffffff" if lock else "#444444cc",
                                                  lock, 3)], active=False)]
    if not battle:
        comps[0]["fullEffect"] = "FullEffect"
        children.append(node("FullEffect", (0, 0.3, 0), [burst("#ff5050", count=16, speed=(1.2, 2.4))]))
    return node("Platform_%d" % index, (pos[0], 0, pos[1]), comps, children, layer=LAYER_PLATFORM)


def board_node(lay):
    bench, battle = [], []
    idx = 0
    for z in BENCH_Z:
        for x in BENCH_X:
            bench.append(platform_node(idx, (x, z), False))
            idx += 1
    for index in sorted(lay.battle):
        battle.append(platform_node(index, lay.battle[index], True))
    comp = {"type": "ScenePlatforms",
            "platformsIlde": ["Bench/" + b["name"] for b in bench],
            "platformsBattle": ["Battle/" + b["name"] for b in battle],
            "levelPosID": LEVEL_POS_ID, "idlePosIDArr": IDLE_POS_ID,
            "mergePlatFrom": 1, "mergePlatTo": 0, "battlePlatTo": 16}
    return node("Board", (0, 0, 0), [comp], [node("Bench", (0, 0, 0), children=bench),
                                              node("Battle", (0, 0, 0), children=battle)])


def trash_node():
    body = art("board/trashBody")
    lid = art("board/trashLid")
    clip = {"name": "open", "length": 0.25,
            "curves": [{"path": "Lid", "property": "localPosition",
                        "keys": [{"time": 0, "value": [0, 1.3, 0]}, {"time": 0.25, "value": [0.5, 1.75, 0]}]}]}
    animator = {"type": "Animator", "clips": [clip],
                "parameters": [{"name": "PlaySpeed", "type": "Float", "default": -1}],
                "states": [{"name": "open", "clip": "open", "speedParameter": "PlaySpeed"}],
                "defaultState": "open"}
    comps = [{"type": "Trash"}, animator,
             {"type": "BoxCollider", "size": [1.5, 1.6, 1.5], "center": [0, 0.8, 0]}]
    children = [
        node("Body", (0, 0, 0), [billboard(body or "", (1.55, 1.36), "#ffffff" if body else "#4a4f57", order=1)]),
        node("Lid", (0, 1.3, 0), [billboard(lid or "", (1.62, 0.4), "#ffffff" if lid else "#2d3035", order=2)]),
        node("Shadow", (0, 0.01, 0), [{"type": "ShapeRenderer", "shape": "Circle", "radius": 0.6,
                                        "color": "#00000030", "sortingOrder": 1}]),
    ]
    return node("Trash", (TRASH_POS[0], 0, TRASH_POS[1]), comps, children, layer=LAYER_TRASH)


def free_spot(x, z, lay):
    """True when a decoration at (x, z) stays clear of paths, platforms, the bench and the trash."""
    def near_polyline(pts, d):
        # Decorations stand up the screen from their foot: keep the crown off the path too.
        return near_polyline_at(pts, d, x, z) or near_polyline_at(pts, d, x, z + 0.9)

    def near_polyline_at(pts, d, x, z):
        for a, b in zip(pts, pts[1:]):
            ax, az = a
            bx, bz = b
            vx, vz = bx - ax, bz - az
            L = vx * vx + vz * vz
            t = 0 if L == 0 else max(0, min(1, ((x - ax) * vx + (z - az) * vz) / L))
            if math.dist((x, z), (ax + vx * t, az + vz * t)) < d:
                return True
        return False

    if near_polyline(lay.p0, 1.2) or near_polyline(lay.p1, 1.2):
        return False
    for p in lay.battle.values():
        if math.dist((x, z), p) < 1.3 or math.dist((x, z + 0.9), p) < 1.3:
            return False
    if z < -1.4:  # the bench and the trash
        return False
    end = lay.goal
    if math.dist((x, z), (end[0], end[1] + 0.6)) < 1.6:  # the goal castle
        return False
    return True


def deco_node(theme, lay, seed):
    rng = random.Random(seed)
    items = []
    tries = 0
    while len(items) < 16 and tries < 400:
        tries += 1
        x, z = rng.uniform(-6.5, 6.5), rng.uniform(-1.2, 12.5)
        if not free_spot(x, z, lay) or any(math.dist((x, z), (i[0], i[1])) < 1.2 for i in items):
            continue
        items.append((x, z, rng.choice(theme["deco"])))
    nodes = []
    for i, (x, z, kind) in enumerate(sorted(items, key=lambda t: -t[1])):
        sprite = art("deco/" + kind)
        s = DECO_SIZE.get(kind, 1.0) * rng.uniform(0.85, 1.15)
        nodes.append(node("%s_%d" % (kind, i), (x, 0, z), [billboard(sprite, (s, s * 1.1),
                                                                       "#ffffff" if sprite else "#55774488")]))
    return node("Decorations", (0, 0, 0), children=nodes)


def battle_scene(name, look, lay):
    """A battle scene named `name` in the theme `look` on the layout `lay`."""
    theme = THEMES[look]
    objects = [camera_node(theme["sky"]), ground_node(look, theme["ground"])]
    objects += paths_node(lay, theme, look)
    skill = lay.skill or layouts.centroid(list(lay.battle.values()))
    objects += [board_node(lay), trash_node(), deco_node(theme, lay, sum(map(ord, name))),
                node("SkillPoint", (r2(skill[0]), 0, r2(skill[1])))]
    return {"name": name, "objects": objects}


def empty_scene():
    """The backdrop loaded before the first chapter: camera and ground only, no board."""
    objects = [camera_node("#7cc0e8"), ground_node("YongChi_1", "#6dbb5a")]
    return {"name": "BattleEmpty", "objects": objects}


# ----- templates ------------------------------------------------------------------------------

def tower_template(t):
    sprite = art("tower/" + t) or art(t)
    look_clips = [
        scale_clip("born", [(0, 0.2), (0.25, 1.15), (0.4, 1.0)], 0.4),
        scale_clip("merge", [(0, 1.0), (0.15, 1.35), (0.35, 1.0)], 0.35),
        {"name": "idle", "length": 1.6, "wrapMode": "Loop",
         "curves": [{"property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]},
                                                         {"time": 0.8, "value": [1, 1.04, 1]},
                                                         {"time": 1.6, "value": [1, 1, 1]}]}]},
    ]
    look = node("Look", (0, 0, 0), [
        billboard(sprite or "", (1.55, 1.7), "#ffffff" if sprite else "#e0e0e0", pivot=(0.5, 7.0 / 44.0), order=5),
        {"type": "Animation", "clip": "idle", "clips": look_clips},
    ])
    # The level's shape beside its colour ring, for players who cannot tell the colours apart.
    mark = node("Mark", (0.52, 0.01, -0.46), [{"type": "ShapeRenderer", "shape": "Rect", "size": [0.5, 0.5],
                                             "sprite": "Art/Board/level_mark_1.svg", "color": "#9ea8b3",
                                             "sortingOrder": 6}])
    badge = node("Badge", (0, 0.02, 0), [{"type": "ShapeRenderer", "shape": "Ring", "radius": 0.56,
                                          "thickness": 0.09, "color": "#9ea8b3e6", "sortingOrder": 4}],
                 [mark])
    shadow = node("Shadow", (0, 0.015, 0), [{"type": "ShapeRenderer", "shape": "Circle", "radius": 0.5,
                                             "color": "#00000038", "sortingOrder": 3}])
    return node("Tower_" + t, (0, 0, 0), [
        {"type": "Tower", "tType": t, "look": "Look", "badge": "Badge", "mark": "Badge/Mark"},
        {"type": "SphereCollider", "radius": 0.55, "center": [0, 0.6, 0]},
    ], [shadow, badge, look], layer=LAYER_TOWER)


def marker(name, sprite_name, color, pulse=False):
    sprite = art(sprite_name)
    comps = [{"type": "PoolObject"}, rect((PLATFORM_SIZE, PLATFORM_SIZE), "#ffffff" if sprite else color, sprite, 3)]
    if pulse:
        comps.append({"type": "Animation", "clip": "pulse", "clips": [
            scale_clip("pulse", [(0, 0.92), (0.4, 1.06), (0.8, 0.92)], 0.8, "Loop")]})
    return node(name, (0, 0, 0), comps)


def status_particle(name, color, texture=""):
    # About five live particles each: a crowded wave carries up to four effects per enemy.
    return node(name, (0, 0, 0), [{"type": "PoolObject"},
                                  burst(color, count=0, rate=9, loop=True, duration=1, speed=(0.3, 0.8),
                                        life=(0.45, 0.8), size=(0.18, 0.34), radius=0.3, play=True, texture=texture)])


def effects_manager():
    flash = art("effect/mergeFlash")
    templates = [
        marker("PlatformEmpty", "board/markerEmpty", "#ffffff40"),
        marker("PlatformRaycasted", "board/markerRaycasted", "#ffe26080"),
        marker("PlatformCanMerge", "board/markerCanMerge", "#60ff8080", pulse=True),
        node("MergeFlash", (0, 0, 0), [
            {"type": "PoolObject"},
            burst("#ffe070", count=22, speed=(2.0, 3.6), life=(0.3, 0.55), play=True),
            {"type": "Animation", "clip": "flash", "clips": [
                {"name": "flash", "length": 0.5, "curves": [
                    {"path": "Glow", "property": "localScale",
                     "keys": [{"time": 0, "value": [0.4, 0.4, 0.4]}, {"time": 0.5, "value": [1.6, 1.6, 1.6]}]},
                    {"path": "Glow", "property": "alpha",
                     "keys": [{"time": 0, "value": [1]}, {"time": 0.5, "value": [0]}]}]}]},
        ], [node("Glow", (0, 0.6, 0), [billboard(flash or "", (1.4, 1.4), "#ffffff" if flash else "#fff2a0",
                                                 pivot=(0.5, 0.5), order=30)])]),
        status_particle("FreezeParticle", "#9fe3ff", art("effect/freeze")),
        status_particle("ParalysisParticle", "#fff36a", art("effect/paralysis")),
        status_particle("PoisonParticle", "#8be05a", art("effect/poison")),
        status_particle("FireParticle", "#ff7a2a", art("effect/fire")),
        node("ThunderEffect", (0, 0, 0), [{"type": "PoolObject"},
                                          billboard(art("effect/lightning") or "", (0.9, 2.0), "#ffffff", order=30)]),
        node("SlowEffect", (0, 0, 0), [{"type": "PoolObject"},
                                       rect((1.1, 1.1), "#ffffff" if art("effect/slowRing") else "#7ab8ff80",
                                            art("effect/slowRing"), 6)]),
    ]
    ring = art("board/rangeRing")
    range_comp = (rect((2, 2), "#ffffff", ring, 8) if ring else
                  {"type": "ShapeRenderer", "shape": "Ring", "radius": 1, "thickness": 0.05,
                   "color": "#ffffffb0", "sortingOrder": 8})
    pools = {
        "freezeParticlePool": ("FreezeParticle", "Particles", 2, False, 0),
        "paralysisParticlePool": ("ParalysisParticle", "Particles", 2, False, 0),
        "poisonParticlePool": ("PoisonParticle", "Particles", 2, False, 0),
        "fireParticlePool": ("FireParticle", "Particles", 2, False, 0),
        "thunderEffectPool": ("ThunderEffect", "Particles", 2, True, 0.4),
        "slowEffectPool": ("SlowEffect", "Particles", 2, False, 0),
        "platformEmpty": ("PlatformEmpty", "Markers", 10, False, 0),
        "platformRaycasted": ("PlatformRaycasted", "Markers", 1, False, 0),
        "platformCanMerge": ("PlatformCanMerge", "Markers", 4, False, 0),
        "mergeEffectPool": ("MergeFlash", "Particles", 2, True, 0.8),
    }
    comp = {"type": "EffectsManager", "towerRange": "TowerRange", "towerHitEffectRoot": "HitEffects",
            "fireSkillEffect": "FireSkill", "thunderSkillEffect": "ThunderSkill"}
    for key, (template, parent, num, auto, delay) in pools.items():
        comp[key] = {"defaultNum": num, "autoReturn": auto, "autoDelay": delay}
        comp[key + "Template"] = "Templates/" + template
        comp[key + "Parent"] = parent
    children = [
        node("Templates", (0, 0, 0), children=templates, active=False),
        node("Markers", (0, 0, 0)),
        node("Particles", (0, 0, 0)),
        node("HitEffects", (0, 0, 0)),
        node("TowerRange", (0, 0.03, 0), [range_comp], active=False),
        node("FireSkill", (0, 0.5, 0), [burst("#ff6a20", count=60, speed=(2, 5), life=(0.6, 1.1), size=(0.3, 0.6),
                                              radius=2.0, gravity=-0.2, duration=1.0,
                                              texture=art("effect/fire"))]),
        node("ThunderSkill", (0, 4, 0), [burst("#fff6a0", count=50, speed=(4, 8), life=(0.25, 0.5),
                                               size=(0.2, 0.45), shape="Cone", radius=3.0, gravity=2.0,
                                               texture=art("effect/lightning"))], rotation=[90, 0, 0]),
    ]
    return node("EffectsManager", (0, 0, 0), [comp], children)


def platform_mgr():
    return node("PlatformMgr", (0, 0, 0), [{"type": "PlatformMgr", "mergePlatFrom": 1, "mergePlatTo": 0,
                                            "battlePlatTo": 16}])


# ----- output ---------------------------------------------------------------------------------

BALANCE = os.path.join(ROOT, "tools", "balance", "balance.toml")


EXPOSURE_NOTE = [
    "# Seconds an enemy at speed 1 spends inside at least one battle platform's circle (tower range",
    "# 3.5) along the ground paths and along the air path of the first chapter's scene; every scene",
    "# stays within 10 % of them (written by tools/gen_scenes.py).",
]


def balance_text(text, target):
    """balance.toml with the chapter scenes and the reference exposures written in (the rest of
    the file is the curve's, left as it is)."""
    names = ['"%s"' % name for name, _, _ in CHAPTERS]
    rows = [", ".join(names[i:i + 5]) for i in range(0, len(names), 5)]
    scenes = ["scenes = [" + (",\n          ".join(rows)) + "]"]
    values = {"ground_exposure": "%.2f" % target[0], "air_exposure": "%.2f" % target[1]}
    out, section, last_key, skipping = [], None, None, False
    for line in text.splitlines():
        stripped = line.strip()
        if skipping:
            skipping = "]" not in stripped
            continue
        if stripped.startswith("["):
            section = stripped.strip("[]")
        key = stripped.split("=")[0].strip() if "=" in stripped and not stripped.startswith("#") else None
        if section == "chapters" and key == "scenes":
            out += scenes[0].split("\n")
            skipping = "]" not in stripped
            continue
        if section == "paths" and (key in values or line in EXPOSURE_NOTE):
            continue
        out.append(line)
        if section == "paths" and key:
            last_key = len(out)
    if last_key is None:
        raise ValueError("balance.toml has no [paths] section")
    out[last_key:last_key] = EXPOSURE_NOTE + ["%s = %s" % kv for kv in values.items()]
    return "\n".join(out) + "\n"


def outputs():
    files = {}
    scenes, target = scene_layouts()
    for name, (look, lay) in scenes.items():
        files["Scenes/%s.json" % name] = battle_scene(name, look, lay)
    files["Scenes/BattleEmpty.json"] = empty_scene()
    # Tower templates are written by tools/gen_combat.py, which adds the combat half to
    # tower_template()'s board look.
    files["EffectsManager.json"] = effects_manager()
    files["PlatformMgr.json"] = platform_mgr()
    with open(BALANCE, encoding="utf-8") as f:
        files[BALANCE] = balance_text(f.read(), target)
    return files


def text_of(obj):
    return obj if isinstance(obj, str) else json.dumps(obj, ensure_ascii=False, indent=1) + "\n"


def exposure_table():
    """Each scene's exposure per path, and how far an enemy walks in sight on it."""
    scenes, target = scene_layouts()
    lines = ["reference: ground %.2f s, air %.2f s (band +-%d %%)" % (target[0], target[1], layouts.BAND * 100),
             "%-12s %-10s %8s %8s %8s %7s %7s %7s %7s" % ("scene", "theme", "path 0", "path 1", "path 2", "worst",
                                                         "walk 0", "walk 1", "walk 2")]
    for name, (look, lay) in scenes.items():
        g0, g1 = lay.ground_exposures()
        a = lay.air_exposure()
        worst = max(abs(g0 / target[0] - 1), abs(g1 / target[0] - 1), abs(a / target[1] - 1))
        walks = [sum(math.dist(p, q) for p, q in zip(pts, pts[1:])) for pts in (lay.p0, lay.p1)]
        walks.append(sum(math.dist(p, q) for p, q in layouts.walked_legs(lay.air)))
        lines.append("%-12s %-10s %8.2f %8.2f %8.2f %6.1f%% %7.1f %7.1f %7.1f" % (
            name, look, g0, g1, a, worst * 100, *walks))
    return "\n".join(lines)


def main(argv):
    if "--exposures" in argv:
        print(exposure_table())
        return 0
    files = {rel: text_of(obj) for rel, obj in outputs().items()}
    return common.write_or_check("gen_scenes", files, "--check" in argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
