"""The vertical world map (480x2400): an orchard meadow with a sandy path winding from the top
to the bottom. The path runs through the 60 level points (level 1 at the top), written to
map_path.json for the level rows of the "Map" scene."""
import math
import random
import svg
from svg import Doc, n, smooth

W, H = 480, 2400
LEVELS = 60
# A level card (medallion, high-score label above, mission label and a row of stars below)
# spans 76 px across and 123 px down its centre line, from 48 above to 75 below. The path
# snakes in rows of three with one card on each bend, so no two cards ever overlap:
# neighbours in a row are 110 apart, a bend card is 80 to the side of its row, and rows are
# ROW_STEP apart (the middle card nods up or down by NOD, still 130 clear of the next row).
COLUMNS = (120, 230, 340)
BEND_X = {True: 420, False: 40}  # rows running right end on the right
TOP, ROW_STEP, NOD = 150, 148, 6
PER_ROW = len(COLUMNS) + 1


def level_points():
    """LEVELS points, level 1 first: each row left to right or back, then its bend card."""
    out = []
    for i in range(LEVELS):
        row, k = divmod(i, PER_ROW)
        y = TOP + row * ROW_STEP
        rightward = row % 2 == 0
        if k == len(COLUMNS):
            out.append((BEND_X[rightward], y + ROW_STEP // 2))
            continue
        x = COLUMNS[k] if rightward else COLUMNS[-1 - k]
        nod = (NOD if row % 2 else -NOD) if k == 1 else 0
        out.append((x, y + nod))
    return out


# Catmull-Rom control points of the path, top to bottom: through every level point; the ends
# run off the map.
CONTROL = [(40, -60), (50, 60)] + level_points() + [(400, 2380), (360, 2480)]
POND, BARN, MILL = (232, 52), (190, 2348), (410, 66)
PATH_HALF = 26


def _bezier(p0, p1, p2, p3, t):
    c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
    c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
    m = 1 - t
    return tuple(m ** 3 * a + 3 * m * m * t * b + 3 * m * t * t * c + t ** 3 * e
                 for a, b, c, e in zip(p1, c1, c2, p2))


def centre_line(step=0.02):
    """Dense samples of the drawn curve (the same spline that smooth() writes)."""
    pts = []
    c = CONTROL
    for i in range(len(c) - 1):
        p0, p3 = c[max(i - 1, 0)], c[min(i + 2, len(c) - 1)]
        for k in range(int(1 / step)):
            pts.append(_bezier(p0, c[i], c[i + 1], p3, k * step))
    pts.append(c[-1])
    return pts


def _near_path(x, y, dense, margin):
    return any((x - px) ** 2 + (y - py) ** 2 < margin ** 2 for px, py in dense)


def circ(x, y, r):
    """A circle as path data, so that many of one colour share one element."""
    return f"M{n(x - r)} {n(y)}a{n(r)} {n(r)} 0 1 0 {n(2 * r)} 0a{n(r)} {n(r)} 0 1 0 {n(-2 * r)} 0"


def oval(x, y, rx, ry):
    return (f"M{n(x - rx)} {n(y)}a{n(rx)} {n(ry)} 0 1 0 {n(2 * rx)} 0"
            f"a{n(rx)} {n(ry)} 0 1 0 {n(-2 * rx)} 0")


class Layers:
    """Path data collected per look and written in a fixed order."""

    def __init__(self):
        self.data = {}

    def add(self, key, d):
        self.data.setdefault(key, []).append(d)

    def emit(self, doc, key, **style):
        if key in self.data:
            doc.path("".join(self.data[key]), **style)


def _ground(d, rnd):
    g = d.linear(0, 0, 0, H, [(0, "#5cb84a"), (0.5, "#78cc52"), (1, "#92da5c")])
    d.rect(0, 0, W, H, 0, fill=g)
    light = "".join(oval(rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(60, 140),
                         rnd.uniform(30, 60)) for _ in range(26))
    d.path(light, fill="#c8f07a", fill_opacity=0.18)
    dark = "".join(oval(rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(50, 110),
                        rnd.uniform(25, 45)) for _ in range(16))
    d.path(dark, fill="#3a9a3a", fill_opacity=0.12)


def _path(d):
    line = smooth(CONTROL, closed=False)
    d.path(line, fill="none", stroke="#2a6a2a", stroke_opacity=0.25,
           stroke_width=PATH_HALF * 2 + 10, stroke_linecap="round", transform="translate(0 5)")
    d.path(line, fill="none", stroke="#b07a3a", stroke_width=PATH_HALF * 2 + 6,
           stroke_linecap="round", stroke_linejoin="round")
    d.path(line, fill="none", stroke="#f2d49a", stroke_width=PATH_HALF * 2 - 4,
           stroke_linecap="round", stroke_linejoin="round")
    d.path(line, fill="none", stroke="#fff0c8", stroke_opacity=0.6, stroke_width=6,
           stroke_linecap="round", stroke_dasharray="4 26", transform="translate(-9 -3)")
    d.path(line, fill="none", stroke="#c8a060", stroke_opacity=0.55, stroke_width=5,
           stroke_linecap="round", stroke_dasharray="3 31", transform="translate(8 4)")


FRUITS = ["#ff3b30", "#ff8a1a", "#ffd020"]


def _tree(lay, x, y, r, fruit, rnd):
    lay.add("shadow", oval(x + r * 0.15, y + r * 1.05, r * 0.95, r * 0.3))
    lay.add("trunk", f"M{n(x - r * 0.16)} {n(y + r * 0.2)}h{n(r * 0.32)}v{n(r * 0.85)}"
                     f"h{n(-r * 0.32)}z")
    lay.add("canopy", circ(x, y, r) + circ(x - r * 0.55, y + r * 0.1, r * 0.6)
            + circ(x + r * 0.55, y + r * 0.15, r * 0.58))
    lay.add("leaf", circ(x - r * 0.15, y - r * 0.2, r * 0.75))
    lay.add("shine", circ(x - r * 0.3, y - r * 0.4, r * 0.35))
    for _ in range(3 if r < 30 else 4):
        a = rnd.uniform(0, 2 * math.pi)
        k = rnd.uniform(0.25, 0.8)
        fx, fy = x + math.cos(a) * r * k, y + math.sin(a) * r * k * 0.8
        lay.add(fruit, circ(fx, fy, r * 0.15))


def _trees(d, lay):
    lay.emit(d, "shadow", fill="#1e5a22", fill_opacity=0.3)
    lay.emit(d, "trunk", fill="#8a5428", stroke="#5a3214", stroke_width=2)
    lay.emit(d, "canopy", fill="#2e9a36", stroke="#1a6a24", stroke_width=2.5)
    lay.emit(d, "leaf", fill="#4cbc40")
    lay.emit(d, "shine", fill="#7ad854")
    for f in FRUITS:
        lay.emit(d, f, fill=f, stroke="#5a1010", stroke_opacity=0.5, stroke_width=1.2)


FLOWERS = ["#ffffff", "#ff9ad0", "#ffe05a", "#c8a0ff"]


def _flower(lay, x, y, col):
    lay.add(col, "".join(circ(x + math.cos(math.radians(k * 72)) * 3.2,
                              y + math.sin(math.radians(k * 72)) * 3.2, 2.6) for k in range(5)))
    lay.add("heart", circ(x, y, 2))


def _flowers(d, lay):
    for c in FLOWERS:
        lay.emit(d, c, fill=c)
    lay.emit(d, "heart", fill="#ffb020")


def _tuft(lay, x, y):
    lay.add("tuft", f"M{n(x - 6)} {n(y)}l-2 -8M{n(x)} {n(y)}v-11M{n(x + 6)} {n(y)}l2 -8")


def _pond(d, x, y):
    d.ellipse(x, y + 4, 70, 34, fill="#2a6a2a", fill_opacity=0.25)
    d.ellipse(x, y, 70, 34, fill="#4ab0e8", stroke="#c8a060", stroke_width=5)
    d.ellipse(x - 6, y - 6, 52, 20, fill="#8adcff", fill_opacity=0.6)
    d.path(f"M{n(x - 40)} {n(y - 10)} L{n(x - 20)} {n(y - 12)} M{n(x + 10)} {n(y + 12)} "
           f"L{n(x + 34)} {n(y + 10)}", stroke="#ffffff", stroke_opacity=0.7, stroke_width=3,
           stroke_linecap="round")
    for dx, dy in ((30, -6), (-30, 10)):
        d.circle(x + dx, y + dy, 8, fill="#4cbc40", stroke="#1a6a24", stroke_width=1.5)
    d.path(circ(x + 30, y - 6, 4.5), fill="#ff9ad0")


def _barn(d, x, y):
    d.ellipse(x, y + 42, 56, 12, fill="#1e5a22", fill_opacity=0.3)
    d.rect(x - 44, y - 6, 88, 48, 3, fill="#e0403a", stroke="#7a1410", stroke_width=3)
    d.path(f"M{x - 54} {y} L{x} {y - 40} L{x + 54} {y} Z", fill="#8a5428", stroke="#5a3214",
           stroke_width=3, stroke_linejoin="round")
    d.rect(x - 14, y + 12, 28, 30, 2, fill="#fff0c8", stroke="#7a1410", stroke_width=2.5)
    d.path(f"M{x - 14} {y + 12} L{x + 14} {y + 42} M{x + 14} {y + 12} L{x - 14} {y + 42}",
           stroke="#7a1410", stroke_width=2.5)
    d.rect(x - 36, y + 6, 14, 12, 2, fill="#8adcff", stroke="#7a1410", stroke_width=2)
    d.rect(x + 22, y + 6, 14, 12, 2, fill="#8adcff", stroke="#7a1410", stroke_width=2)


def _windmill(d, x, y):
    d.ellipse(x, y + 50, 40, 10, fill="#1e5a22", fill_opacity=0.3)
    d.path(f"M{x - 22} {y + 50} L{x - 14} {y - 10} L{x + 14} {y - 10} L{x + 22} {y + 50} Z",
           fill="#fff0d8", stroke="#8a5428", stroke_width=3, stroke_linejoin="round")
    d.path(f"M{x - 18} {y - 8} L{x} {y - 28} L{x + 18} {y - 8} Z", fill="#e0403a",
           stroke="#7a1410", stroke_width=3, stroke_linejoin="round")
    d.rect(x - 7, y + 30, 14, 20, 7, fill="#8a5428")
    for a in (20, 110, 200, 290):
        r = math.radians(a)
        ex, ey = x + math.cos(r) * 46, y - 14 + math.sin(r) * 46
        px, py = -math.sin(r) * 9, math.cos(r) * 9
        mx, my = x + math.cos(r) * 12, y - 14 + math.sin(r) * 12
        d.path(f"M{n(mx)} {n(my)} L{n(ex)} {n(ey)} L{n(ex + px)} {n(ey + py)} "
               f"L{n(mx + px)} {n(my + py)} Z", fill="#ffffff", stroke="#8a5428", stroke_width=2,
               stroke_linejoin="round")
    d.circle(x, y - 14, 5, fill="#5a3214")


def world_map():
    rnd = random.Random(7)
    d = Doc(W, H)
    _ground(d, rnd)
    dense = centre_line(0.05)
    ground = Layers()
    for _ in range(160):
        x, y = rnd.uniform(10, W - 10), rnd.uniform(10, H - 10)
        if not _near_path(x, y, dense, PATH_HALF + 14):
            _tuft(ground, x, y)
    for _ in range(70):
        x, y = rnd.uniform(10, W - 10), rnd.uniform(10, H - 10)
        if not _near_path(x, y, dense, PATH_HALF + 12):
            _flower(ground, x, y, rnd.choice(FLOWERS))
    ground.emit(d, "tuft", stroke="#3a9a34", stroke_width=2.5, stroke_linecap="round")
    _flowers(d, ground)
    _path(d)
    _pond(d, *POND)
    _barn(d, *BARN)
    _windmill(d, *MILL)
    keep = [POND + (80,), BARN + (70,), MILL + (60,)]
    trees = []
    for _ in range(900):
        r = rnd.uniform(24, 36)
        x, y = rnd.uniform(0, W), rnd.uniform(20, H - 20)
        if _near_path(x, y, dense, PATH_HALF + r + 14):
            continue
        if any(math.dist((x, y), (tx, ty)) < r + tr + 6 for tx, ty, tr in trees + keep):
            continue
        trees.append((x, y, r))
    lay = Layers()
    for x, y, r in trees:
        _tree(lay, x, y, r, rnd.choice(FRUITS + FRUITS[:1]), rnd)
    svg.DIGITS[0] = 0
    _trees(d, lay)
    svg.DIGITS[0] = 1
    return d


# The game draws the map from bands of it: each is rasterised on its own, so showing the map
# never holds the page up for the whole tall picture at once. A band reaches OVERLAP units into
# its neighbours (the scene draws it that much taller: the map is 2400 canvas units, one a unit), so their edges, rounded to pixels, meet.
PARTS = 5
OVERLAP = 2


def world_map_parts(text):
    """(name, svg) of each band of the map, top first: the same drawing seen through its box."""
    whole = f'width="{W}" height="{H}" viewBox="0 0 {W} {H}"'
    band = H // PARTS
    for k in range(PARTS):
        tall = band + 2 * OVERLAP
        box = f'width="{W}" height="{tall}" viewBox="0 {k * band - OVERLAP} {W} {tall}"'
        yield f"map/world_map_{k + 1}.svg", text.replace(whole, box, 1)


def write_path_json(path):
    pts = level_points()
    with open(path, "w") as f:
        f.write("[\n" + ",\n".join(f"  [{x}, {y}]" for x, y in pts) + "\n]\n")
