"""Path and platform layouts of the battle scenes, and the measures that keep them fair.

A layout is the part of a scene the battle plays on: ground paths 0 and 1, air path 2, the ten
battle platforms. Every layout keeps the same board plan (the bench, the trash and the camera do
not move) and about the same exposure: the seconds an enemy at speed 1 spends inside at least one
battle platform's circle (tower range 3.5). The first chapter's layout is the reference; the others
are built from a few path shapes whose sizes are tuned until their exposure matches it.

World x-z; z grows up the screen. Enemies enter at the top and leave at the goal.
"""

import math

# Camera: fits the board between the top and bottom interface strips (about 200 px each).
# High enough that the board leaves room for the side buttons and the path starts below the top bar.
CAMERA = {"position": [0, 32.5, -13.3], "rotation": [64, 0, 0], "fieldOfView": 40}
CANVAS = (720, 1280)
# Screen rectangles (origin lower left) the main page covers: the strips and the side buttons.
TOP_STRIP = 1081      # the top bar, level bar and wave line reach down to here
BOTTOM_STRIP = 200    # the buy, merge and skill buttons reach up to here
SIDE_BUTTONS = [(0, 100, 295, 1015), (620, 720, 190, 1015)]  # x0, x1, y0, y1

TOWER_RANGE = 3.5
AIR_HEIGHT = 1.6
PLATFORM_SIZE = 1.25
PATH_WIDTH = 1.0
BAND = 0.10     # every layout's exposure stays this close to the reference
AIM = 0.03      # what the tuning aims for, leaving room inside the band

BENCH_Z = (-2.95, -4.6)
BENCH_X = (-4.35, -2.8, -1.25, 0.3)
TRASH_POS = (2.75, -3.8)
# The first three open from the start (the level flow drops them from the lock list); then one
# more every five levels.
LEVEL_POS_ID = [15, 16, 14, 17, 12, 11, 13, 10, 9, 8]
# Bench platforms the slot tool card opens, one per card level above 1.
IDLE_POS_ID = [4, 5, 6, 7]


# ----- measures -------------------------------------------------------------------------------

def project(x, y, z):
    """Screen point (origin lower left, 720 x 1280) of a world point under the battle camera."""
    p = math.radians(CAMERA["rotation"][0])
    cx, cy, cz = CAMERA["position"]
    dx, dy, dz = x - cx, y - cy, z - cz
    vx = dx
    vy = dy * math.cos(p) + dz * math.sin(p)
    vz = -dy * math.sin(p) + dz * math.cos(p)
    hh = math.tan(math.radians(CAMERA["fieldOfView"]) / 2)
    hw = hh * CANVAS[0] / CANVAS[1]
    return ((vx / (vz * hw) + 1) * CANVAS[0] / 2, (vy / (vz * hh) + 1) * CANVAS[1] / 2)


def leg_inside(a, b, centers, r=TOWER_RANGE):
    """Length of the leg a-b that lies inside at least one circle (the union, exactly)."""
    vx, vz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(vx, vz)
    if length == 0:
        return 0.0
    spans = []
    for cx, cz in centers:
        # |a + t v - c|^2 = r^2, t in [0, 1]
        fx, fz = a[0] - cx, a[1] - cz
        qa = vx * vx + vz * vz
        qb = 2 * (fx * vx + fz * vz)
        qc = fx * fx + fz * fz - r * r
        disc = qb * qb - 4 * qa * qc
        if disc <= 0:
            continue
        s = math.sqrt(disc)
        t0, t1 = max(0.0, (-qb - s) / (2 * qa)), min(1.0, (-qb + s) / (2 * qa))
        if t1 > t0:
            spans.append((t0, t1))
    spans.sort()
    total, end = 0.0, 0.0
    for t0, t1 in spans:
        t0 = max(t0, end)
        if t1 > t0:
            total += t1 - t0
            end = t1
    return total * length


def walked_legs(path):
    """The legs an enemy walks in sight: a point that does not link to the next hides it."""
    for p, q in zip(path, path[1:]):
        if p[1]:
            yield p[0], q[0]


def exposure(path, centers):
    return sum(leg_inside(a, b, centers) for a, b in walked_legs(path))


def linf_to_leg(p, a, b):
    """Chessboard distance from p to an axis-aligned leg: the square tiles' own measure."""
    dx = max(min(a[0], b[0]) - p[0], 0.0, p[0] - max(a[0], b[0]))
    dz = max(min(a[1], b[1]) - p[1], 0.0, p[1] - max(a[1], b[1]))
    return max(dx, dz)


def dist_to_leg(p, a, b):
    vx, vz = b[0] - a[0], b[1] - a[1]
    L = vx * vx + vz * vz
    t = 0.0 if L == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * vx + (p[1] - a[1]) * vz) / L))
    return math.dist(p, (a[0] + vx * t, a[1] + vz * t))


def clearance(p, polylines, measure=linf_to_leg):
    return min(measure(p, a, b) for pts in polylines for a, b in zip(pts, pts[1:]))


# ----- layouts --------------------------------------------------------------------------------

class Layout:
    """Ground paths 0 and 1 as (x, z) lists, air path 2 as ((x, z), linkToNext, delay) and the
    battle platforms by index."""

    def __init__(self, p0, p1, air, battle, skill=None):
        self.p0, self.p1, self.air, self.battle = p0, p1, air, battle
        self.skill = skill  # where the skills strike; None: amid the platforms

    def mirrored(self):
        flip = lambda p: (r3(-p[0]), p[1])  # noqa: E731
        return Layout([flip(p) for p in self.p0], [flip(p) for p in self.p1],
                      [(flip(p), link, delay) for p, link, delay in self.air],
                      {i: flip(p) for i, p in self.battle.items()}, self.skill and flip(self.skill))

    @property
    def goal(self):
        return self.p0[-1]

    def ground_exposures(self):
        c = list(self.battle.values())
        return [exposure([(p, True, 0) for p in pts], c) for pts in (self.p0, self.p1)]

    def air_exposure(self):
        return exposure(self.air, list(self.battle.values()))

    def problems(self, target=None):
        """What breaks the board plan; empty when the layout is sound."""
        out = []
        ground = [self.p0, self.p1]
        for name, pts in (("path 0", self.p0), ("path 1", self.p1)):
            for a, b in zip(pts, pts[1:]):
                if a[0] != b[0] and a[1] != b[1]:
                    out.append("%s: leg %s-%s is not along an axis" % (name, a, b))
        if self.p0[-1] != self.p1[-1] or self.air[-1][0] != self.p0[-1]:
            out.append("the paths do not end at one goal")
        for name, pts, y in (("path 0", self.p0, 0), ("path 1", self.p1, 0),
                             ("path 2", [p for p, _, _ in self.air], AIR_HEIGHT)):
            for p in pts:
                sx, sy = project(p[0], y, p[1])
                if not (0 <= sx <= CANVAS[0] and BOTTOM_STRIP <= sy <= CANVAS[1]):
                    out.append("%s: point %s is out of view" % (name, p))
            sx, sy = project(pts[0][0], y, pts[0][1])
            if sy >= TOP_STRIP - 10:
                out.append("%s starts under the top bar" % name)
        if sorted(self.battle) != list(range(8, 18)):
            out.append("the battle platforms are not 8 to 17")
        items = sorted(self.battle.items())
        for i, (index, p) in enumerate(items):
            if clearance(p, ground) < (PLATFORM_SIZE + PATH_WIDTH) / 2 + 0.05:
                out.append("platform %d stands on a path" % index)
            if clearance(p, ground, dist_to_leg) > 2.7:
                out.append("platform %d is far from the paths" % index)
            if covered(p):
                out.append("platform %d is under the interface" % index)
            for other, q in items[i + 1:]:
                if max(abs(p[0] - q[0]), abs(p[1] - q[1])) < PLATFORM_SIZE + 0.3:
                    out.append("platforms %d and %d overlap" % (index, other))
        if target:
            g, a = target
            for name, e, t in (("path 0", self.ground_exposures()[0], g), ("path 1", self.ground_exposures()[1], g),
                               ("path 2", self.air_exposure(), a)):
                if abs(e / t - 1) > BAND:
                    out.append("%s: exposure %.2f s is outside %.2f +- %d %%" % (name, e, t, BAND * 100))
        return out


def r3(v):
    return round(v + 0.0, 3)


def covered(p):
    """True when a platform at p would be drawn under the interface or out of view."""
    h = PLATFORM_SIZE / 2
    for dx in (-h, h):
        for dz in (-h, h):
            sx, sy = project(p[0] + dx, 0, p[1] + dz)
            if not (8 <= sx <= CANVAS[0] - 8 and BOTTOM_STRIP + 8 <= sy <= TOP_STRIP - 8):
                return True
            for x0, x1, y0, y1 in SIDE_BUTTONS:
                if x0 <= sx <= x1 and y0 <= sy <= y1:
                    return True
    return False


# ----- the reference: the first chapter's plan ---------------------------------------------

REF_P0 = [(-5.2, 13.0), (-5.2, 8.2), (4.2, 8.2), (4.2, 4.2), (-4.2, 4.2), (-4.2, 0.4), (5.3, 0.4)]
REF_P1 = [(5.4, 13.0), (5.4, 10.4), (0.2, 10.4), (0.2, 8.2), (4.2, 8.2), (4.2, 4.2), (-4.2, 4.2), (-4.2, 0.4),
          (5.3, 0.4)]
REF_BATTLE = {
    8: (-3.4, 10.3), 9: (-1.7, 10.3),
    10: (-2.7, 6.2), 11: (-0.9, 6.2), 12: (0.9, 6.2), 13: (2.7, 6.2),
    14: (-2.4, 2.3), 15: (-0.6, 2.3), 16: (1.2, 2.3), 17: (3.0, 2.3),
}


# ----- path shapes ----------------------------------------------------------------------------

def heads(trunk, a=4.8, zt=12.2, top=13.0):
    """Two entrances of equal length, mirror images, that meet above the middle and drop down a
    stem onto the trunk's first point (which is at x = 0)."""
    h0 = [(-a, top), (-a, zt), (0.0, zt)]
    h1 = [(a, top), (a, zt), (0.0, zt)]
    clean = lambda pts: [(r3(x), r3(z)) for x, z in pts]  # noqa: E731
    # The pockets either side of the stem: a platform in each keeps both entrances in range.
    pockets = [(-a / 2, (zt + trunk[0][1]) / 2), (a / 2, (zt + trunk[0][1]) / 2)]
    return clean(h0 + trunk), clean(h1 + trunk), pockets


def serpent(t, legs, goal_x=5.3, first=1, **head):
    """From the stem, horizontal legs at the given heights, alternately right and left (the first
    one to the side `first`), `t` wide either side of the middle; the last runs out to the goal."""
    trunk = [(0.0, legs[0])]
    side = first
    for i, z in enumerate(legs):
        if i == len(legs) - 1:
            trunk.append((side * goal_x, z))
        else:
            trunk.append((side * t, z))
            trunk.append((side * t, legs[i + 1]))
        side = -side
    return heads(trunk, **head)


def comb(t, top_leg=9.4, bottom=1.4, right=4.4, teeth=(1.5, -1.5), goal_x=-5.3, **head):
    """From the stem along a top leg to the right, down the side and up and down between teeth
    `t` high above the bottom, then out to the goal."""
    trunk = [(0.0, top_leg), (right, top_leg), (right, bottom)]
    up = True
    for x in teeth:
        trunk.append((x, bottom if up else r3(bottom + t)))
        trunk.append((x, r3(bottom + t) if up else bottom))
        up = not up
    trunk.append((goal_x, trunk[-1][1]))
    return heads(trunk, **head)


# ----- platforms ------------------------------------------------------------------------------

def spiral(t, top=9.4, bottom=1.2, out=4.2, mid=6.0, **head):
    """From the stem out to the left, down, along the bottom, up the right side and in along a
    middle leg `t` long: the goal stands inside the board."""
    trunk = [(0.0, top), (-out, top), (-out, bottom), (out, bottom), (out, mid), (r3(out - t), mid)]
    return heads(trunk, **head)


_CELLS = {}


def board_cells(step):
    """Grid cells inside the board that the interface leaves in sight (the same for every layout)."""
    if step not in _CELLS:
        # Inside the board: out at its edges a platform sees one leg of the path.
        nx, nz = int(round(8.8 / step)), int(round(12.2 / step))
        _CELLS[step] = [((ix, iz), (r3(-4.4 + ix * step), r3(iz * step)))
                        for ix in range(nx + 1) for iz in range(nz + 1)
                        if not covered((r3(-4.4 + ix * step), r3(iz * step)))]
    return _CELLS[step]


def place_platforms(p0, p1, goal, hints=(), step=0.2):
    """Ten battle platforms in the gaps between the path legs, spread over the board; the three
    that see most of the path open first."""
    ground = [p0, p1]
    need = (PLATFORM_SIZE + PATH_WIDTH) / 2 + 0.08
    # The legs as boxes, each once: the paths share their trunk.
    boxes = sorted({(min(a[0], b[0]), max(a[0], b[0]), min(a[1], b[1]), max(a[1], b[1]))
                    for pts in ground for a, b in zip(pts, pts[1:])})
    grid = {}
    for key, p in board_cells(step):
        x, z = p
        chess, euclid = 1e9, 1e9
        for x0, x1, z0, z1 in boxes:
            dx = x0 - x if x < x0 else (x - x1 if x > x1 else 0.0)
            dz = z0 - z if z < z0 else (z - z1 if z > z1 else 0.0)
            chess = min(chess, dx if dx > dz else dz)
            euclid = min(euclid, math.hypot(dx, dz))
        if chess < need or euclid > 2.2 or math.dist(p, (goal[0], goal[1] + 0.6)) < 1.9:
            continue
        grid[key] = (p, chess)
    # Keep the middle of each gap: a cell whose neighbour across the gap stands clearer is not one.
    ridge = []
    for (ix, iz), (p, c) in grid.items():
        best = True
        for dx in range(-2, 3):
            for dz in range(-2, 3):
                n = grid.get((ix + dx, iz + dz))
                if n and n[1] > c + 0.05:
                    best = False
        if best:
            ridge.append(p)
    mid = centroid(p0)
    chosen = []

    def free(p):
        return all(max(abs(p[0] - q[0]), abs(p[1] - q[1])) >= PLATFORM_SIZE + 0.45 for q in chosen)

    for h in hints:
        near = [p for p in ridge if free(p) and math.dist(p, h) < 2.0]
        if near:
            chosen.append(min(near, key=lambda p: (math.dist(p, h), p)))
    if not chosen:
        chosen.append(min(ridge, key=lambda p: (math.dist(p, mid), p)))
    # Spread the rest out, the middles of the gaps first, anywhere clear when those run out.
    for pool in (ridge, [p for p, _ in grid.values()]):
        while len(chosen) < 10:
            spots = [p for p in pool if free(p)]
            if not spots:
                break
            chosen.append(max(spots, key=lambda p: (min(math.dist(p, q) for q in chosen), -math.dist(p, mid), p)))
    if len(chosen) < 10:
        return None

    def seen(p):
        return sum(leg_inside(a, b, [p]) for pts in ground for a, b in zip(pts, pts[1:]))
    ranked = sorted(chosen, key=lambda p: (-seen(p), p))
    return {index: ranked[i] for i, index in enumerate(LEVEL_POS_ID)}


def centroid(pts):
    return (sum(p[0] for p in pts) / len(pts), sum(p[1] for p in pts) / len(pts))


# ----- air paths ------------------------------------------------------------------------------

def zigzag(a, goal, start=(0.0, 12.0), cloud=(-2.6, 11.2), out_z=10.4, turns=4, low=1.6):
    """Enemies vanish into the clouds after the first point and come out lower, then swing from
    side to side `a` either side of the middle down to the goal."""
    pts = [(start, True, 1.0), (cloud, False, 1.2)]
    zs = [out_z - (out_z - low) * i / (turns - 1) for i in range(turns)]
    side = 1 if cloud[0] < 0 else -1
    for z in zs:
        pts.append(((r3(side * a), r3(z)), True, 1.0))
        side = -side
    pts.append((goal, True, 1.0))
    return [((r3(p[0]), r3(p[1])), link, delay) for p, link, delay in pts]


def loop(a, goal, start=(0.0, 12.0), cloud=(2.6, 11.2), centre=(0.0, 6.4), sides=10, turns=1.25):
    """Out of the clouds onto a circle `a` wide around the middle of the board, once round and on
    to the goal."""
    pts = [(start, True, 1.0), (cloud, False, 1.2)]
    n = int(round(sides * turns))
    begin = math.pi / 2
    direction = 1 if cloud[0] > 0 else -1
    for i in range(n + 1):
        ang = begin - direction * 2 * math.pi * i / sides
        pts.append(((centre[0] + a * math.cos(ang), centre[1] + a * 1.15 * math.sin(ang)), True, 1.0))
    pts.append((goal, True, 1.0))
    return [((r3(p[0]), r3(p[1])), link, delay) for p, link, delay in pts]


def tune(make, lo, hi, measure, target, steps=60):
    """The shape between lo and hi whose measure is closest to the target (a scan: the measures
    jump as platforms move, so no bisection)."""
    best = None
    for i in range(steps + 1):
        v = lo + (hi - lo) * i / steps
        shape = make(r3(v))
        if shape is None:
            continue
        e = measure(shape)
        if e is None:
            continue
        err = abs(e / target - 1)
        if best is None or err < best[0] - 1e-9:
            best = (err, shape)
    return best


# ----- the layouts of the scenes ------------------------------------------------------------

def reference():
    """The first chapter's plan: its ground paths and platforms as they always were, and an air
    path as exposed as the ground."""
    lay = Layout(REF_P0, REF_P1, [], REF_BATTLE, skill=(0.0, 5.2))
    g = reference_ground(lay)
    best = tune(lambda a: zigzag(a, lay.goal), 1.0, 5.0, lambda air: exposure(air, list(lay.battle.values())), g,
                steps=400)
    lay.air = best[1]
    return lay


def reference_ground(lay):
    e = lay.ground_exposures()
    return sum(e) / len(e)


SHAPES = {"serpent": serpent, "comb": comb, "spiral": spiral}
AIRS = {"zigzag": (zigzag, 1.0, 5.0), "loop": (loop, 1.5, 4.6)}


def build(spec, target):
    """The layout of a spec: the ground shape sized until both ground paths meet the ground
    exposure, the platforms placed, then the air shape sized to the air exposure."""
    g, a = target
    shape = SHAPES[spec["shape"]]
    args = spec.get("args", {})

    def make(t):
        p0, p1, pockets = shape(t, **args)
        battle = place_platforms(p0, p1, p0[-1], pockets)
        return None if battle is None else Layout(p0, p1, [], battle)

    def worst(lay):
        return max(lay.ground_exposures(), key=lambda e: abs(e / g - 1))

    lo, hi = spec["t"]
    err, lay = tune(make, lo, hi, worst, g, steps=spec.get("steps", 30))
    air, alo, ahi = AIRS[spec["air"]]
    aargs = spec.get("air_args", {})
    centers = list(lay.battle.values())
    aerr, lay.air = tune(lambda v: air(v, lay.goal, **aargs), alo, ahi, lambda pts: exposure(pts, centers), a,
                         steps=200)
    if spec.get("mirror"):
        lay = lay.mirrored()
    if max(err, aerr) > AIM:
        raise ValueError("layout %s misses the exposure: ground %.3f, air %.3f off" % (spec, err, aerr))
    return lay
