"""The six fruit tiles, 128x128. Each has its own silhouette: heart with a leaf crown (Dau),
oval with a tall spiky crown (Dua), long curved pod (Ot), round with a dip and a leaf (Tao),
bulb with a pointed neck and roots (Hanh), tilted cob in flared husks (Ngo)."""
import math
from svg import Doc, leaf, n, poly, smooth

SHADOW = "#2b1638"
LEAF = [(0, "#b6f26a"), (0.55, "#5cc83a"), (1, "#2a8a2e")]
LEAF_LINE = "#1d6424"
# Dry, pale husks keep the corn the lightest fruit, apart from the green chili.
HUSK = [(0, "#fffcea"), (0.5, "#fff0b8"), (1, "#e8cc78")]
HUSK_LINE = "#c09a38"


def drop_shadow(d, parts):
    """Soft shadow: the silhouette shifted down, twice, to fake a blur."""
    d.group(transform="translate(1.5 5)", fill=SHADOW, fill_opacity=0.13, stroke=SHADOW,
            stroke_opacity=0.13, stroke_width=5, stroke_linejoin="round")
    for p in parts:
        d.path(p)
    d.end()
    d.group(transform="translate(1 3.5)", fill=SHADOW, fill_opacity=0.22)
    for p in parts:
        d.path(p)
    d.end()


def gloss(d, cx, cy, rx, ry, rot, strength=0.75):
    g = d.radial(cx, cy, max(rx, ry), [(0, "#ffffff", strength), (0.6, "#ffffff", strength * 0.55),
                                      (1, "#ffffff", 0)])
    d.ellipse(cx, cy, rx, ry, fill=g, transform=f"rotate({rot} {n(cx)} {n(cy)})")


def sparkle(d, x, y, r):
    d.circle(x, y, r, fill="#ffffff", fill_opacity=0.95)


def stem_line(d, stem, dark=LEAF_LINE, light="#6fcf3e", width=4.5):
    """A stem: a dark outline with a lighter line down its middle."""
    d.path(stem, fill="none", stroke=dark, stroke_width=8, stroke_linecap="round")
    d.path(stem, fill="none", stroke=light, stroke_width=width, stroke_linecap="round")


def green_leaf(d, cx, cy, ang, length, width, bend=0.0, grad=None):
    d.path(leaf(cx, cy, ang, length, width, bend), fill=grad, stroke=LEAF_LINE, stroke_width=2.2,
           stroke_linejoin="round")


def dau():
    d = Doc(128, 128)
    body = ("M64 118 C44 111 17 88 18 60 C19 40 37 31 64 36 C91 31 109 40 110 60 "
            "C111 88 84 111 64 118 Z")
    leaves = [(150, 30, 11), (118, 27, 10), (90, 22, 9), (62, 27, 10), (30, 30, 11),
              (-160, 22, 8), (-20, 22, 8)]
    leaf_paths = [leaf(64, 34, a, l, w) for a, l, w in leaves]
    stem = "M63 34 Q60 20 70 9"
    drop_shadow(d, [body] + leaf_paths)
    fill = d.radial(50, 52, 72, [(0, "#ffd0e6"), (0.35, "#ff7ab8"), (0.8, "#e8489a"),
                                 (1, "#a81e68")], fx=44, fy=46)
    d.path(body, fill=fill, stroke="#8a1456", stroke_width=3, stroke_linejoin="round")
    # rim light on the shadow side
    d.path("M100 66 C100 86 82 104 66 111", fill="none", stroke="#ffc0e0", stroke_opacity=0.55,
           stroke_width=3, stroke_linecap="round")
    seeds = [(40, 54), (56, 50), (72, 50), (88, 54), (32, 70), (48, 66), (64, 64), (80, 66),
             (96, 70), (40, 84), (56, 80), (72, 80), (88, 84), (50, 96), (64, 94), (78, 96),
             (64, 107)]
    for x, y in seeds:
        a = (x - 64) * 0.9
        d.ellipse(x + 0.6, y + 1.4, 2.6, 3.8, fill="#8a1456", fill_opacity=0.45,
                  transform=f"rotate({n(a)} {x} {y})")
        d.ellipse(x, y, 2.2, 3.4, fill="#ffe58a", transform=f"rotate({n(a)} {x} {y})")
    gloss(d, 40, 54, 15, 9, -35)
    sparkle(d, 34, 50, 3)
    g = d.linear(64, 14, 64, 60, LEAF)
    for p in leaf_paths:
        d.path(p, fill=g, stroke=LEAF_LINE, stroke_width=2.2, stroke_linejoin="round")
    stem_line(d, stem)
    return d


def dua():
    d = Doc(128, 128)
    cx, cy, rx, ry = 64, 82, 34, 39
    body = _oval(cx, cy, rx, ry)
    crown = [(-90, 48, 10, 0), (-112, 44, 9, -5), (-68, 44, 9, 5), (-136, 36, 9, -7),
             (-44, 36, 9, 7), (-158, 26, 8, -4), (-22, 26, 8, 4)]
    crown_paths = [leaf(64, 48, a, l, w, b) for a, l, w, b in crown]
    drop_shadow(d, [body] + crown_paths)
    g = d.linear(64, 4, 64, 56, [(0, "#c8f56a"), (0.5, "#4fbf3c"), (1, "#1f7a34")])
    for p in crown_paths[::-1]:
        d.path(p, fill=g, stroke=LEAF_LINE, stroke_width=2.2, stroke_linejoin="round")
    fill = d.radial(52, 70, 64, [(0, "#ffc070"), (0.3, "#d07a28"), (0.75, "#9a4c12"),
                                 (1, "#5a2804")], fx=48, fy=64)
    d.path(body, fill=fill, stroke="#5a2a06", stroke_width=3)
    # crosshatch: chords of the ellipse along both diagonals
    for sgn in (1, -1):
        for c in range(-60, 61, 13):
            seg = _chord(cx, cy, rx - 3, ry - 3, sgn, c)
            if seg:
                d.path(poly(seg, False), stroke="#7a4010", stroke_width=2.4, stroke_linecap="round",
                       fill="none")
    for i in range(-6, 7):
        for j in range(-6, 7):
            x = cx + (i + j) * 13 / 2
            y = cy + (j - i) * 13 / 2 + 6.5
            if ((x - cx) / (rx - 7)) ** 2 + ((y - cy) / (ry - 7)) ** 2 < 1:
                d.circle(x, y - 1, 2, fill="#ffd898", fill_opacity=0.85)
    gloss(d, 50, 68, 12, 16, 20, 0.6)
    sparkle(d, 46, 60, 3)
    return d


def _oval(cx, cy, rx, ry):
    k = 0.552
    return (f"M{cx} {cy - ry} C{n(cx + rx * k)} {cy - ry} {cx + rx} {n(cy - ry * k)} {cx + rx} {cy} "
            f"C{cx + rx} {n(cy + ry * k)} {n(cx + rx * k)} {cy + ry} {cx} {cy + ry} "
            f"C{n(cx - rx * k)} {cy + ry} {cx - rx} {n(cy + ry * k)} {cx - rx} {cy} "
            f"C{cx - rx} {n(cy - ry * k)} {n(cx - rx * k)} {cy - ry} {cx} {cy - ry} Z")


def _chord(cx, cy, rx, ry, sgn, c):
    """Segment of the line y - cy = sgn * (x - cx) + c inside the ellipse."""
    # (u/rx)^2 + ((sgn*u + c)/ry)^2 = 1 with u = x - cx
    a = 1 / rx ** 2 + 1 / ry ** 2
    b = 2 * sgn * c / ry ** 2
    k = c * c / ry ** 2 - 1
    disc = b * b - 4 * a * k
    if disc <= 0 or math.sqrt(disc) / a < 8:
        return None
    r = math.sqrt(disc)
    u1, u2 = (-b - r) / (2 * a), (-b + r) / (2 * a)
    return [(cx + u, cy + sgn * u + c) for u in (u1, u2)]


def _curve(t):
    p = [(90, 30), (94, 78), (58, 112), (16, 96)]
    mt = 1 - t
    x = mt ** 3 * p[0][0] + 3 * mt * mt * t * p[1][0] + 3 * mt * t * t * p[2][0] + t ** 3 * p[3][0]
    y = mt ** 3 * p[0][1] + 3 * mt * mt * t * p[1][1] + 3 * mt * t * t * p[2][1] + t ** 3 * p[3][1]
    return x, y


def _pod(w_of_t, lo=0.0, hi=1.0, steps=24, offset=0.0):
    """Outline of a band around the chili's centre line: half width w(t), shifted by offset*w."""
    left, right = [], []
    for i in range(steps + 1):
        t = lo + (hi - lo) * i / steps
        x, y = _curve(t)
        x2, y2 = _curve(min(t + 0.01, 1.0)) if t < 1 else _curve(1.0)
        x1, y1 = _curve(max(t - 0.01, 0.0))
        dx, dy = x2 - x1, y2 - y1
        ln = math.hypot(dx, dy) or 1
        nx, ny = -dy / ln, dx / ln
        w = w_of_t(t)
        left.append((x + nx * w * (offset + 1), y + ny * w * (offset + 1)))
        right.append((x + nx * w * (offset - 1), y + ny * w * (offset - 1)))
    return left + right[::-1]


def ot():
    d = Doc(128, 128)

    def width(t):
        return 17 * (1 - t) ** 0.75 * min(1, 0.55 + t * 6) + 0.8

    pts = _pod(width, steps=26)
    body = smooth(pts[::2] + [pts[-1]])
    cap = ("M74 32 C74 20 84 16 92 18 C100 16 110 22 108 32 C104 40 98 36 92 40 "
           "C86 36 80 40 74 32 Z")
    stem = "M92 20 C92 10 86 5 78 5"
    drop_shadow(d, [body, cap])
    fill = d.radial(70, 50, 80, [(0, "#e0ffa8"), (0.3, "#7ce044"), (0.75, "#38a82e"),
                                 (1, "#18641e")], fx=64, fy=44)
    d.path(body, fill=fill, stroke="#0e4a14", stroke_width=3, stroke_linejoin="round")
    hl = _pod(lambda t: width(t) * 0.28, 0.08, 0.62, 12, offset=2.0)
    d.path(smooth(hl), fill="#ffffff", fill_opacity=0.6)
    rim = _pod(lambda t: width(t) * 0.12, 0.15, 0.8, 10, offset=-6.0)
    d.path(smooth(rim), fill="#b0f080", fill_opacity=0.5)
    sparkle(d, 83, 46, 3)
    g = d.linear(92, 14, 92, 42, LEAF)
    d.path(cap, fill=g, stroke=LEAF_LINE, stroke_width=2.2, stroke_linejoin="round")
    stem_line(d, stem)
    return d


def tao():
    d = Doc(128, 128)
    body = ("M64 38 C74 29 100 27 108 50 C117 76 101 112 82 115 C74 116 70 112 64 112 "
            "C58 112 54 116 46 115 C27 112 11 76 20 50 C28 27 54 29 64 38 Z")
    lf = leaf(67, 24, -18, 36, 12, -4)
    stem = "M64 40 Q61 24 68 12"
    drop_shadow(d, [body, lf])
    fill = d.radial(46, 56, 76, [(0, "#ec5848"), (0.3, "#b81216"), (0.78, "#7a060e"),
                                 (1, "#440206")], fx=40, fy=50)
    d.path(body, fill=fill, stroke="#6e0810", stroke_width=3, stroke_linejoin="round")
    d.path("M64 40 C60 44 60 48 64 50", fill="none", stroke="#7a0a12", stroke_opacity=0.5,
           stroke_width=3, stroke_linecap="round")
    d.path("M104 64 C104 88 92 106 80 110", fill="none", stroke="#ff8a7a", stroke_opacity=0.55,
           stroke_width=3.5, stroke_linecap="round")
    gloss(d, 40, 56, 11, 17, 25, 0.8)
    gloss(d, 84, 44, 8, 4, -25, 0.55)
    sparkle(d, 36, 50, 3.2)
    stem_line(d, stem, "#4a2a12", "#9a6a3a", 4)
    g = d.linear(70, 10, 96, 30, LEAF)
    d.path(lf, fill=g, stroke=LEAF_LINE, stroke_width=2.2, stroke_linejoin="round")
    d.path("M69 23 Q84 20 100 13", fill="none", stroke="#2a8a2e", stroke_width=1.8,
           stroke_linecap="round")
    return d


def hanh():
    d = Doc(128, 128)
    body = ("M64 20 C66 34 76 40 92 50 C112 62 112 98 90 110 C80 115 48 115 38 110 "
            "C16 98 16 62 36 50 C52 40 62 34 64 20 Z")
    sprouts = [leaf(63, 24, -100, 22, 4.5, -3), leaf(65, 24, -74, 20, 4.5, 3),
               leaf(64, 26, -88, 26, 5, 0)]
    roots = "M56 112 Q52 120 46 121 M64 113 Q64 121 62 125 M72 112 Q76 120 82 121"
    drop_shadow(d, [body] + sprouts)
    d.path(roots, fill="none", stroke="#a88a5a", stroke_width=2.6, stroke_linecap="round")
    fill = d.radial(50, 66, 70, [(0, "#d8c2ff"), (0.3, "#8a5ae8"), (0.78, "#5a2eb8"),
                                 (1, "#2e1070")], fx=44, fy=60)
    d.path(body, fill=fill, stroke="#22085a", stroke_width=3, stroke_linejoin="round")
    for dx in (-30, -15, 15, 30):
        d.path(f"M64 26 C{64 + dx * 0.4} 44 {64 + dx * 1.3} 60 {64 + dx * 1.05} 84 "
               f"C{64 + dx * 0.95} 98 {64 + dx * 0.7} 106 {64 + dx * 0.45} 111",
               fill="none", stroke="#3a1a88", stroke_opacity=0.45, stroke_width=2.2,
               stroke_linecap="round")
    d.path("M64 26 C66 60 66 90 64 112", fill="none", stroke="#c8b0f8", stroke_opacity=0.35,
           stroke_width=2, stroke_linecap="round")
    gloss(d, 44, 70, 10, 18, 18, 0.75)
    sparkle(d, 40, 62, 3)
    g = d.linear(64, 0, 64, 30, LEAF)
    for p in sprouts:
        d.path(p, fill=g, stroke=LEAF_LINE, stroke_width=2, stroke_linejoin="round")
    return d


def ngo():
    d = Doc(128, 128)
    rot = "rotate(28 64 66)"
    cob = "M64 6 C80 6 86 26 86 50 L84 90 C82 104 46 104 44 90 L42 50 C42 26 48 6 64 6 Z"
    husk_l = "M64 114 C34 113 19 86 27 50 C40 64 50 80 62 94 Z"
    husk_r = "M64 114 C94 113 109 86 101 50 C88 64 78 80 66 94 Z"
    husk_m = "M64 116 C50 108 48 96 54 80 C58 90 62 96 64 100 C66 96 70 90 74 80 C80 96 78 108 64 116 Z"
    d.group(transform=rot)
    drop_shadow(d, [cob, husk_l, husk_r, husk_m])
    d.end()
    d.group(transform=rot)
    fill = d.radial(56, 40, 70, [(0, "#fffbd0"), (0.35, "#fff04a"), (0.8, "#ffd81a"),
                                 (1, "#d8a00a")], fx=52, fy=34)
    d.path(cob, fill=fill, stroke="#d0a420", stroke_width=3, stroke_linejoin="round")
    kern = d.radial(56, 40, 70, [(0, "#fffff0"), (0.4, "#fff478"), (1, "#ffd82a")], fx=52, fy=34)
    cols = [(-15, 5.5), (-5.5, 6.5), (5.5, 6.5), (15, 5.5)]
    for row in range(9):
        y = 16 + row * 9
        half = 20 if y > 30 else 20 - (30 - y) * 0.6
        for cx, kw in cols:
            x = 64 + cx * half / 20
            if abs(cx) * half / 20 + kw * 0.8 > half + 1:
                continue
            d.rect(x - kw * half / 20, y - 3.6, kw * 2 * half / 20, 7.6, 3.2, fill=kern,
                   stroke="#f0cc40", stroke_width=1.4)
            d.ellipse(x - 1.2, y - 1.4, 1.8 * half / 20, 1.4, fill="#ffffff", fill_opacity=0.75)
    gloss(d, 54, 36, 5, 16, 0, 0.35)
    sparkle(d, 53, 22, 2.6)
    g1 = d.linear(30, 60, 64, 112, HUSK)
    g2 = d.linear(98, 60, 64, 112, HUSK)
    d.path(husk_l, fill=g1, stroke=HUSK_LINE, stroke_width=2.2, stroke_linejoin="round")
    d.path(husk_r, fill=g2, stroke=HUSK_LINE, stroke_width=2.2, stroke_linejoin="round")
    d.path(husk_m, fill=g1, stroke=HUSK_LINE, stroke_width=2.2, stroke_linejoin="round")
    d.path("M36 66 C40 84 50 98 62 106", fill="none", stroke="#fffbe8", stroke_opacity=0.6,
           stroke_width=2.2, stroke_linecap="round")
    d.end()
    return d


ALL = {"Dau": dau, "Dua": dua, "Ot": ot, "Tao": tao, "Hanh": hanh, "Ngo": ngo}
