"""Destruction bursts, 6 frames of 128x128 each, shown over 0.3 s: a white-hot flash, an expanding
ring, juice drops flying out and star sparks, all fading by the last frame."""
import math
import random
import svg
from svg import Doc, n, poly, star

# Ring colour, its light tint, and the juice colour. Two kinds share the green burst (chili,
# pineapple) and two the yellow one (corn, onion): their juice is the second fruit's colour.
COLOURS = {
    "Red": ("#e01c1c", "#ffa898", "#e01c1c"),
    "Green": ("#4cd43a", "#d8ffb0", "#c0702a"),
    "Pink": ("#ff6ab0", "#ffd0e8", "#ff6ab0"),
    "Yellow": ("#ffd81a", "#fff6b0", "#7a4ee0"),
}
# progress, glow radius, glow opacity, core radius, ring radius, ring width, ring opacity,
# particle opacity
FRAMES = [
    (0.12, 30, 0.9, 15, 18, 9, 0.95, 1.0),
    (0.36, 44, 0.8, 12, 30, 9, 0.95, 1.0),
    (0.58, 34, 0.45, 6, 40, 6.5, 0.8, 1.0),
    (0.75, 24, 0.25, 0, 48, 4.5, 0.6, 0.85),
    (0.89, 0, 0, 0, 54, 3, 0.35, 0.6),
    (1.00, 0, 0, 0, 58, 1.8, 0.15, 0.3),
]


def _particles(seed):
    rnd = random.Random(seed)
    drops = [((i + rnd.uniform(-0.3, 0.3)) * 45, rnd.uniform(0.8, 1.05), rnd.uniform(6, 8.5))
             for i in range(8)]
    blobs = [((i + 0.5 + rnd.uniform(-0.3, 0.3)) * 45, rnd.uniform(0.45, 0.7), rnd.uniform(3, 4.5))
             for i in range(8)]
    sparks = [((i + 0.25 + rnd.uniform(-0.2, 0.2)) * 72, rnd.uniform(0.85, 1.1), rnd.uniform(6, 9))
              for i in range(5)]
    return drops, blobs, sparks


def _drop(d, a, dist, size, col, op):
    """A juice drop with a motion streak behind it, toward the centre."""
    r = math.radians(a)
    ux, uy = math.cos(r), math.sin(r)
    hx, hy = 64 + ux * dist, 64 + uy * dist
    tail = min(size * 3.2, dist - 4)
    d.path(f"M{n(hx - ux * tail)} {n(hy - uy * tail)} L{n(hx)} {n(hy)}", stroke=col,
           stroke_opacity=op * 0.45, stroke_width=size * 1.1, stroke_linecap="round")
    d.circle(hx, hy, size, fill=col, fill_opacity=op)
    d.circle(hx + ux * size * 0.2 - uy * size * 0.3, hy + uy * size * 0.2 + ux * size * 0.3,
             size * 0.38, fill="#ffffff", fill_opacity=op * 0.9)


def _point(a, dist):
    r = math.radians(a)
    return 64 + math.cos(r) * dist, 64 + math.sin(r) * dist


def frame(colour, i):
    svg.DIGITS[0] = 0
    col, light, juice = COLOURS[colour]
    p, gr, go, cr, rr, rw, ro, po = FRAMES[i]
    d = Doc(128, 128)
    if go > 0:
        g = d.radial(64, 64, gr, [(0, "#ffffff", go), (0.3, light, go), (0.7, col, go * 0.6),
                                  (1, col, 0)])
        d.circle(64, 64, gr, fill=g)
    d.circle(64, 64, rr, fill="none", stroke=col, stroke_opacity=ro, stroke_width=rw)
    d.circle(64, 64, rr - rw * 0.15, fill="none", stroke=light, stroke_opacity=ro,
             stroke_width=rw * 0.4)
    drops, blobs, sparks = _particles(len(colour) * 7 + 3)
    ease = 1 - (1 - p) ** 2
    for a, reach, size in drops:
        _drop(d, a, 12 + ease * 48 * reach, size * (1.05 - 0.55 * p), juice, po)
    for a, reach, size in blobs:
        x, y = _point(a, 10 + ease * 50 * reach)
        s = size * (1.1 - 0.5 * p)
        d.circle(x, y, s, fill=col, fill_opacity=po)
        d.circle(x - s * 0.3, y - s * 0.3, s * 0.4, fill="#ffffff", fill_opacity=po * 0.9)
    for a, reach, size in sparks:
        x, y = _point(a, 6 + ease * 54 * reach)
        s = size * (1.25 - 0.75 * p) * (1 if i % 2 == 0 else 0.8)
        d.path(poly(star(x, y, s, s * 0.28, 4, a)), fill="#ffffff", fill_opacity=po, stroke=light,
               stroke_opacity=po, stroke_width=1.5, stroke_linejoin="round")
    if cr > 0:
        d.circle(64, 64, cr, fill="#ffffff")
    svg.DIGITS[0] = 1
    return d


def all_frames():
    for colour in COLOURS:
        for i in range(len(FRAMES)):
            yield f"EF/explosion{colour}_{i}.svg", frame(colour, i)
