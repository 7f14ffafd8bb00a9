"""Coin, stars, level-card play pictures, booster icons, clock, tutorial hand and loading dot."""
import math
from svg import Doc, grey, n, poly, shade, star
from ui_buttons import THEMES, base, coin, icon_pair, play

SHADOW = "#1a1030"


def coin_pic():
    d = Doc(128, 128)
    d.ellipse(66, 118, 40, 6, fill=SHADOW, fill_opacity=0.25)
    coin(d, 64, 60, 54)
    return d


def star_pic(on=True):
    d = Doc(128, 128)
    pts = star(64, 66, 56, 25)
    d.path(poly(star(64, 71, 56, 25)), fill=SHADOW, fill_opacity=0.3, stroke=SHADOW,
           stroke_opacity=0.3, stroke_width=10, stroke_linejoin="round")
    top, mid, line = ("#fff6a0", "#ffc21a", "#a85a04") if on else ("#d8dce8", "#9aa0b8", "#4a5068")
    g = d.radial(50, 44, 80, [(0, top), (0.5, mid), (1, shade(mid, -0.3))], fx=46, fy=38)
    d.path(poly(pts), fill=g, stroke=line, stroke_width=8, stroke_linejoin="round")
    inner = star(64, 66, 38, 17)
    d.path(poly(inner), fill="#ffffff", fill_opacity=0.18 if on else 0.12)
    d.ellipse(52, 50, 14, 8, fill="#ffffff", fill_opacity=0.5, transform="rotate(-30 52 50)")
    if on:
        d.circle(46, 52, 4, fill="#ffffff", fill_opacity=0.9)
    return d


def _grey_base(d):
    THEMES["grey"] = ("#e2e6ee", "#9aa2b4", "#4e5568")
    return base(d, "grey")


def padlock(d, cx, cy, s, col="#ffd23a", line="#6a4a08"):
    d.path(f"M{n(cx - 11 * s)} {n(cy)} L{n(cx - 11 * s)} {n(cy - 9 * s)} "
           f"A{n(11 * s)} {n(11 * s)} 0 0 1 {n(cx + 11 * s)} {n(cy - 9 * s)} "
           f"L{n(cx + 11 * s)} {n(cy)}", fill="none", stroke=line, stroke_width=9 * s,
           stroke_linecap="round")
    d.path(f"M{n(cx - 11 * s)} {n(cy)} L{n(cx - 11 * s)} {n(cy - 9 * s)} "
           f"A{n(11 * s)} {n(11 * s)} 0 0 1 {n(cx + 11 * s)} {n(cy - 9 * s)} "
           f"L{n(cx + 11 * s)} {n(cy)}", fill="none", stroke="#d8dce6", stroke_width=5 * s,
           stroke_linecap="round")
    g = d.linear(0, cy - 4 * s, 0, cy + 24 * s, [(0, shade(col, 0.4)), (1, shade(col, -0.25))])
    d.rect(cx - 18 * s, cy - 4 * s, 36 * s, 28 * s, 7 * s, fill=g, stroke=line,
           stroke_width=3 * s)
    d.circle(cx, cy + 8 * s, 4 * s, fill=line)
    d.rect(cx - 1.8 * s, cy + 8 * s, 3.6 * s, 9 * s, 1.8 * s, fill=line)
    d.rect(cx - 13 * s, cy - 1 * s, 26 * s, 5 * s, 2.5 * s, fill="#ffffff", fill_opacity=0.5)


def play_on():
    d = Doc(128, 128)
    dark = base(d, "green")
    icon_pair(d, play, dark)
    return d


def play_off():
    d = Doc(128, 128)
    _grey_base(d)
    padlock(d, 64, 60, 1.3)
    return d


def clock(d, cx, cy, r):
    d.circle(cx, cy + r * 0.1, r, fill=SHADOW, fill_opacity=0.3)
    rim = d.linear(0, cy - r, 0, cy + r, [(0, "#ff8a7a"), (1, "#b0141a")])
    for sx in (-1, 1):
        bx, by = cx + sx * r * 0.62, cy - r * 0.84
        d.path(f"M{n(bx - sx * r * 0.2)} {n(by + r * 0.3)} L{n(bx + sx * r * 0.12)} {n(by + r * 0.5)}",
               stroke="#4a5068", stroke_width=r * 0.1, stroke_linecap="round")
        d.path(f"M{n(bx - r * 0.3)} {n(by + r * 0.12)} A{n(r * 0.3)} {n(r * 0.3)} 0 0 1 "
               f"{n(bx + r * 0.3)} {n(by + r * 0.12)} Z", fill=rim, stroke="#6a0a10",
               stroke_width=r * 0.06, stroke_linejoin="round",
               transform=f"rotate({sx * 35} {n(bx)} {n(by)})")
    d.circle(cx, cy, r, fill=rim, stroke="#6a0a10", stroke_width=r * 0.07)
    face = d.radial(cx - r * 0.2, cy - r * 0.3, r, [(0, "#ffffff"), (1, "#dce6f4")])
    d.circle(cx, cy, r * 0.76, fill=face)
    for i in range(12):
        a = math.radians(i * 30)
        r0 = r * (0.56 if i % 3 == 0 else 0.62)
        d.path(f"M{n(cx + math.cos(a) * r0)} {n(cy + math.sin(a) * r0)} "
               f"L{n(cx + math.cos(a) * r * 0.68)} {n(cy + math.sin(a) * r * 0.68)}",
               stroke="#4a5068", stroke_width=r * 0.06, stroke_linecap="round")
    d.path(f"M{n(cx)} {n(cy - r * 0.5)} L{n(cx)} {n(cy)} L{n(cx + r * 0.36)} {n(cy + r * 0.14)}",
           fill="none", stroke="#2a2350", stroke_width=r * 0.1, stroke_linecap="round",
           stroke_linejoin="round")
    d.circle(cx, cy, r * 0.08, fill="#ec3a2c")
    d.ellipse(cx - r * 0.42, cy - r * 0.5, r * 0.22, r * 0.1, fill="#ffffff", fill_opacity=0.7,
              transform=f"rotate(-35 {n(cx - r * 0.42)} {n(cy - r * 0.5)})")


def icon_clock():
    d = Doc(128, 128)
    clock(d, 64, 66, 52)
    return d


def _x2(d, col, op):
    st = dict(fill="none", stroke=col, stroke_opacity=op, stroke_linecap="round",
              stroke_linejoin="round", stroke_width=12)
    d.path("M32 48 L56 76 M56 48 L32 76", **st)
    d.path("M68 50 C70 38 94 36 95 50 C96 60 84 66 68 78 L97 78", **st)


def _plus_badge(d, x, y, r):
    d.circle(x, y + 2, r, fill=SHADOW, fill_opacity=0.3)
    d.circle(x, y, r, fill="#ffffff", stroke=THEMES["green"][2], stroke_width=3)
    d.path(f"M{n(x)} {n(y - r * 0.55)} L{n(x)} {n(y + r * 0.55)} M{n(x - r * 0.55)} {n(y)} "
           f"L{n(x + r * 0.55)} {n(y)}", stroke=THEMES["green"][1], stroke_width=r * 0.36,
           stroke_linecap="round")


def _check_badge(d, x, y, r):
    d.circle(x, y + 2, r, fill=SHADOW, fill_opacity=0.3)
    d.circle(x, y, r, fill=THEMES["green"][1], stroke="#ffffff", stroke_width=3)
    d.path(f"M{n(x - r * 0.5)} {n(y)} L{n(x - r * 0.1)} {n(y + r * 0.4)} "
           f"L{n(x + r * 0.5)} {n(y - r * 0.4)}", fill="none", stroke="#ffffff",
           stroke_width=r * 0.3, stroke_linecap="round", stroke_linejoin="round")


def booster_x2(bought=False):
    d = Doc(128, 128)
    dark = _grey_base(d) if bought else base(d, "orange")
    icon_pair(d, _x2, dark)
    if bought:
        _check_badge(d, 100, 100, 18)
    return d


def booster_time(bought=False):
    d = Doc(128, 128)
    if bought:
        _grey_base(d)
    else:
        base(d, "blue")
    clock(d, 60, 64, 34)
    if bought:
        _check_badge(d, 100, 100, 18)
    else:
        _plus_badge(d, 96, 34, 16)
    return d


def hand():
    d = Doc(128, 128)
    line = "#2a2350"
    glove = d.linear(40, 10, 100, 110, [(0, "#ffffff"), (0.7, "#eef2fa"), (1, "#c8d2e6")])
    parts = [
        ("rect", (44, 10, 20, 62, 10)),                                 # index finger
        ("path", "M44 52 C44 44 52 42 58 44 L92 50 C100 52 104 58 104 66 L102 92 "
                 "C100 106 90 112 76 112 L62 112 C50 112 42 104 42 92 Z"),  # fist
    ]
    d.group(transform="translate(8 0) scale(0.88) rotate(-22 64 64)")
    d.group(fill=SHADOW, fill_opacity=0.25, transform="translate(3 5)")
    d.rect(*parts[0][1])
    d.path(parts[1][1])
    d.end()
    d.path("M48 108 L92 112 L90 128 L46 124 Z", fill="#3a8ee8", stroke=line, stroke_width=3.5,
           stroke_linejoin="round")
    d.path(parts[1][1], fill=glove, stroke=line, stroke_width=3.5, stroke_linejoin="round")
    for x, y in ((70, 52), (82, 56), (94, 62)):
        d.path(f"M{x - 8} {y - 2} C{x - 8} {y - 12} {x + 8} {y - 12} {x + 8} {y}", fill=glove,
               stroke=line, stroke_width=3, stroke_linecap="round")
    d.path("M64 62 L64 74 M77 66 L77 76 M90 70 L90 80", stroke=line, stroke_opacity=0.35,
           stroke_width=2.5, stroke_linecap="round")
    d.path("M44 74 C34 70 30 82 38 88 C46 94 56 94 64 90", fill=glove, stroke=line,
           stroke_width=3.5, stroke_linecap="round", stroke_linejoin="round")
    d.rect(*parts[0][1], fill=glove, stroke=line, stroke_width=3.5)
    d.path("M50 22 L50 56", stroke="#ffffff", stroke_width=4, stroke_linecap="round")
    d.path("M48 118 L90 122", stroke="#9ad4ff", stroke_width=3, stroke_linecap="round")
    d.end()
    for col, w in (("#2a2350", 7.5), ("#ffd23a", 4)):
        d.path("M24 22 L14 16 M33 13 L30 4 M19 33 L9 34", stroke=col, stroke_width=w,
               stroke_linecap="round")
    return d


def level_node(locked=False):
    d = Doc(96, 96)
    d.ellipse(48, 84, 36, 9, fill=SHADOW, fill_opacity=0.3)
    top, mid, line = ("#fff29a", "#ffb418", "#9a5204") if not locked else \
        ("#eef0f6", "#a8afc0", "#4e5568")
    rim = d.linear(0, 6, 0, 86, [(0, top), (0.5, mid), (1, shade(mid, -0.35))])
    d.circle(48, 44, 40, fill=rim, stroke=line, stroke_width=3)
    face = d.linear(0, 14, 0, 76, [(0, "#ffffff"), (1, "#fff0d0" if not locked else "#dde2ec")])
    d.circle(48, 44, 30, fill=face, stroke=shade(mid, -0.2), stroke_width=2.5)
    d.path("M26 34 C30 20 44 14 56 16", fill="none", stroke="#ffffff", stroke_opacity=0.8,
           stroke_width=4, stroke_linecap="round")
    if locked:
        padlock(d, 48, 44, 0.95, "#c8cede", "#4e5568")
    return d


def loading_dot():
    d = Doc(32, 32)
    g = d.radial(12, 11, 16, [(0, "#ffffff"), (0.4, "#ffe05a"), (1, "#f08a10")], fx=11, fy=10)
    d.circle(16, 16, 13, fill=g, stroke="#a85a04", stroke_width=2)
    d.circle(11.5, 11, 3, fill="#ffffff", fill_opacity=0.9)
    return d


def all_icons():
    yield "ui/coin.svg", coin_pic()
    yield "ui/star.svg", star_pic(True)
    yield "ui/star_off.svg", star_pic(False)
    yield "ui/play_on.svg", play_on()
    yield "ui/play_off.svg", play_off()
    yield "ui/icon_clock.svg", icon_clock()
    yield "ui/booster_x2.svg", booster_x2()
    yield "ui/booster_x2_bought.svg", booster_x2(True)
    yield "ui/booster_time.svg", booster_time()
    yield "ui/booster_time_bought.svg", booster_time(True)
    yield "ui/hand.svg", hand()
    yield "ui/loading_dot.svg", loading_dot()
    yield "map/level_node.svg", level_node()
    yield "map/level_node_locked.svg", level_node(True)
