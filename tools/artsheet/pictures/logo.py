"""The "Fruit Cascade" logo drawn as thick rounded strokes (nanosvg draws no text), with a cluster
of fruits above it, and the loading-screen background."""
import math
import re
import fruits
from svg import Doc, n, star, poly

# Letter strokes in a 100-high cap box (baseline y=100, x-height top y=38), and advance widths.
GLYPHS = {
    "F": ("M12 100 L12 4 L62 4 M12 50 L52 50", 70),
    "r": ("M12 100 L12 42 M12 66 C14 48 28 40 48 42", 54),
    "u": ("M12 42 L12 74 C12 92 22 100 36 100 C50 100 60 92 60 74 M60 42 L60 100", 74),
    "i": ("M14 46 L14 100 M14 14 L14 18", 30),
    "t": ("M26 12 L26 80 C26 96 34 100 48 98 M8 42 L48 42", 56),
    "C": ("M92 22 C84 10 72 4 56 4 C28 4 8 24 8 52 C8 80 28 100 56 100 C72 100 84 94 92 82",
          100),
    "a": ("M60 54 C60 44 50 38 36 38 C20 38 8 52 8 70 C8 88 20 100 36 100 C50 100 60 90 60 76 "
          "M60 40 L60 100", 74),
    "s": ("M54 48 C50 42 42 38 32 38 C18 38 10 46 12 56 C14 66 24 68 34 70 C46 72 56 76 56 86 "
          "C56 96 46 100 34 100 C22 100 12 96 8 88", 64),
    "c": ("M58 50 C54 42 46 38 36 38 C20 38 8 52 8 70 C8 88 20 100 36 100 C46 100 54 96 58 88",
          64),
    "d": ("M60 54 C60 44 50 38 36 38 C20 38 8 52 8 70 C8 88 20 100 36 100 C50 100 60 90 60 76 "
          "M60 4 L60 100", 74),
    "e": ("M8 70 L60 70 C60 50 50 38 34 38 C18 38 8 52 8 70 C8 88 20 100 36 100 C46 100 54 96 "
          "58 90", 68),
}
STROKE = 17


def _word_paths(word, x, y, scale, tilt):
    """Each letter placed on a gentle arc, as (path data, transform)."""
    total = sum(GLYPHS[c][1] for c in word) * scale
    out = []
    cx = x - total / 2
    for c in word:
        d, adv = GLYPHS[c]
        mid = cx + adv * scale / 2 - x
        dy = (mid / (total / 2)) ** 2 * tilt
        out.append((d, f"translate({n(cx)} {n(y + dy)}) scale({scale})"))
        cx += adv * scale
    return out


def _word(d, word, x, y, scale, tilt, top, bottom, outline):
    placed = _word_paths(word, x, y, scale, tilt)
    # the strokes are drawn in letter space, so the gradient runs over the 100-high cap box
    g = d.linear(0, 10, 0, 100, [(0, top), (0.5, top), (1, bottom)])
    for layer in range(4):
        for p, tr in placed:
            if layer == 0:
                d.path(p, transform=tr + " translate(0 7)", fill="none", stroke="#2a1040",
                       stroke_opacity=0.35, stroke_width=STROKE + 14, stroke_linecap="round",
                       stroke_linejoin="round")
            elif layer == 1:
                d.path(p, transform=tr, fill="none", stroke=outline, stroke_width=STROKE + 12,
                       stroke_linecap="round", stroke_linejoin="round")
            elif layer == 2:
                d.path(p, transform=tr, fill="none", stroke=g, stroke_width=STROKE,
                       stroke_linecap="round", stroke_linejoin="round")
            else:
                d.path(p, transform=tr + " translate(-2.5 -3.5)", fill="none", stroke="#ffffff",
                       stroke_opacity=0.55, stroke_width=STROKE * 0.3, stroke_linecap="round",
                       stroke_linejoin="round")


def embed(d, src, key, transform):
    """Places another picture inside this one, with its gradient names made unique."""
    text = src.text()
    body = text[text.index(">") + 1: text.rindex("</svg>")]
    body = re.sub(r'(id="|url\(#)g(\d+)', lambda m: f"{m.group(1)}{key}{m.group(2)}", body)
    d.add(f'<g transform="{transform}">{body}</g>')


def logo():
    d = Doc(480, 330)
    embed(d, fruits.dua(), "a", "translate(176 0) scale(1)")
    embed(d, fruits.dau(), "b", "translate(96 40) scale(0.78) rotate(-14 64 64)")
    embed(d, fruits.tao(), "c", "translate(284 40) scale(0.78) rotate(12 64 64)")
    embed(d, fruits.ot(), "e", "translate(46 96) scale(0.6) rotate(-30 64 64)")
    embed(d, fruits.ngo(), "f", "translate(358 92) scale(0.62) rotate(20 64 64)")
    _word(d, "Fruit", 240, 112, 0.82, 8, "#fff27a", "#ff9a1a", "#8a2a0a")
    _word(d, "Cascade", 240, 214, 0.74, 10, "#ffd0ec", "#ff3d94", "#5a0a4a")
    for x, y, r in ((36, 180, 11), (448, 200, 9), (420, 40, 8), (60, 40, 7)):
        d.path(poly(star(x, y, r, r * 0.3, 4, 0)), fill="#ffffff", stroke="#fff3a0",
               stroke_width=2, stroke_linejoin="round")
    return d


def loading_bg():
    d = Doc(480, 800)
    sky = d.linear(0, 0, 0, 620, [(0, "#3aa8f0"), (0.6, "#8adcff"), (1, "#d8f6ff")])
    d.rect(0, 0, 480, 800, 0, fill=sky)
    rays = ""
    for i in range(16):
        a0, a1 = math.radians(i * 22.5), math.radians(i * 22.5 + 11)
        rays += (f"M240 300 L{n(240 + math.cos(a0) * 700)} {n(300 + math.sin(a0) * 700)} "
                 f"L{n(240 + math.cos(a1) * 700)} {n(300 + math.sin(a1) * 700)} Z")
    d.path(rays, fill="#ffffff", fill_opacity=0.12)
    glow = d.radial(240, 300, 260, [(0, "#fff8c0", 0.9), (0.4, "#fff0a0", 0.35),
                                    (1, "#ffffff", 0)])
    d.circle(240, 300, 260, fill=glow)
    for cx, cy, s in ((80, 110, 1.0), (400, 70, 0.8), (390, 460, 0.7), (70, 520, 0.6)):
        _cloud(d, cx, cy, s)
    hills = [("#9ae05a", 600, "M0 640 C90 580 200 590 280 630 C360 670 420 640 480 610 L480 800 "
              "L0 800 Z"), ("#5cc040", 650, "M0 700 C120 650 220 660 300 690 C380 720 440 700 480 "
              "680 L480 800 L0 800 Z"), ("#3aa636", 710, "M0 760 C140 720 300 730 480 750 L480 800 "
              "L0 800 Z")]
    for col, top, p in hills:
        g = d.linear(0, top - 40, 0, 800, [(0, col), (1, "#2a8a30")])
        d.path(p, fill=g)
    d.path("M0 640 C90 580 200 590 280 630 C360 670 420 640 480 610", fill="none",
           stroke="#d8ff9a", stroke_opacity=0.6, stroke_width=4)
    return d


def _cloud(d, x, y, s):
    d.ellipse(x, y + 26 * s, 70 * s, 12 * s, fill="#4a8ac8", fill_opacity=0.18)
    parts = "".join(f"M{n(x + dx * s - r * s)} {n(y + dy * s)}a{n(r * s)} {n(r * s)} 0 1 0 "
                    f"{n(2 * r * s)} 0a{n(r * s)} {n(r * s)} 0 1 0 {n(-2 * r * s)} 0"
                    for dx, dy, r in ((-40, 8, 22), (-12, -6, 30), (22, 0, 26), (48, 10, 18)))
    d.path(parts, fill="#ffffff")
    d.path(f"M{n(x - 60 * s)} {n(y + 22 * s)} L{n(x + 64 * s)} {n(y + 22 * s)}", stroke="#dceeff",
           stroke_width=8 * s, stroke_linecap="round")


def all_logo():
    yield "ui/logo.svg", logo()
    yield "ui/loading_bg.svg", loading_bg()
