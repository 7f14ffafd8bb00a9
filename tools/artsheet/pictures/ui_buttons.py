"""Round glossy buttons (128x128) and the wide play pill. A button is a dark rim, a bright body,
a top gloss and a white icon with a soft shadow in the rim colour."""
import math
from svg import Doc, n, poly, shade

THEMES = {
    "green": ("#9cf05a", "#3cb82e", "#1c7a22"),
    "orange": ("#ffd26a", "#f58a14", "#a84a06"),
    "blue": ("#8adcff", "#2a8ee8", "#0e4f9a"),
    "red": ("#ff9a86", "#ec3a2c", "#92140e"),
    "teal": ("#8af2e2", "#18b4a6", "#0a6a64"),
    "purple": ("#d2a6ff", "#8446e6", "#4a1a9a"),
    "pink": ("#ffa8dc", "#ec4aa2", "#94125a"),
    "gold": ("#fff08a", "#f7b414", "#a06006"),
}
SHADOW = "#1a1030"


def base(d, theme, w=128, h=128):
    light, mid, dark = THEMES[theme]
    r = h / 2 - 6
    x0, x1 = 6, w - 6
    d.rect(x0, 11, x1 - x0, h - 12, r, fill=SHADOW, fill_opacity=0.28)
    rim = d.linear(0, 4, 0, h - 4, [(0, shade(dark, 0.25)), (1, shade(dark, -0.25))])
    d.rect(x0, 4, x1 - x0, h - 12, r, fill=rim)
    body = d.linear(0, 10, 0, h - 14, [(0, light), (0.55, mid), (1, shade(mid, -0.12))])
    d.rect(x0 + 6, 10, x1 - x0 - 12, h - 24, r - 6, fill=body)
    glow = d.linear(0, h - 40, 0, h - 14, [(0, light, 0), (1, light, 0.5)])
    d.ellipse(w / 2, h - 27, (x1 - x0) / 2 - 16, 13, fill=glow)
    gloss = d.linear(0, 14, 0, h / 2, [(0, "#ffffff", 0.75), (1, "#ffffff", 0.08)])
    d.rect(x0 + 16, 14, x1 - x0 - 32, h / 2 - 20, (h / 2 - 20) / 2, fill=gloss)
    return dark


def icon_pair(d, draw, dark, dx=0.0, dy=0.0):
    """The icon twice: a shadow below, then the white face."""
    d.group(transform=f"translate({n(dx)} {n(dy + 3)})")
    draw(d, dark, 0.55)
    d.end()
    if dx or dy:
        d.group(transform=f"translate({n(dx)} {n(dy)})")
    draw(d, "#ffffff", 1)
    if dx or dy:
        d.end()


def _stroke(col, op, width):
    return dict(fill="none", stroke=col, stroke_opacity=op, stroke_width=width,
                stroke_linecap="round", stroke_linejoin="round")


def _solid(col, op, width=6):
    return dict(fill=col, fill_opacity=op, stroke=col, stroke_opacity=op, stroke_width=width,
                stroke_linejoin="round")


def play(d, col, op):
    d.path(poly([(54, 42), (84, 60), (54, 78)]), **_solid(col, op, 9))


def pause(d, col, op):
    d.rect(44, 40, 14, 40, 4, **_solid(col, op, 3))
    d.rect(70, 40, 14, 40, 4, **_solid(col, op, 3))


def replay(d, col, op):
    cx, cy, r = 64, 60, 21
    a0, a1 = -40, 235
    pts = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
           for a in range(a0, a1 + 1, 15)]
    d.path(poly(pts, False), **_stroke(col, op, 10))
    e = math.radians(a1)
    ex, ey = cx + r * math.cos(e), cy + r * math.sin(e)
    tx, ty = -math.sin(e), math.cos(e)
    nx, ny = math.cos(e), math.sin(e)
    head = [(ex + tx * 13, ey + ty * 13), (ex + nx * 11, ey + ny * 11), (ex - nx * 11, ey - ny * 11)]
    d.path(poly(head), **_solid(col, op, 4))


def next_(d, col, op):
    d.path(poly([(46, 42), (72, 60), (46, 78)]), **_solid(col, op, 8))
    d.rect(76, 40, 10, 40, 3, **_solid(col, op, 3))


def back(d, col, op):
    d.path("M84 60 L46 60 M62 42 L44 60 L62 78", **_stroke(col, op, 12))


def home(d, col, op):
    d.path("M64 36 L90 58 L84 58 L84 84 L44 84 L44 58 L38 58 Z", **_solid(col, op, 6))


def home_door(d, col, op):
    home(d, col, op)
    if op == 1:
        d.rect(57, 64, 14, 20, 4, fill=THEMES["blue"][1])


def menu(d, col, op):
    for y in (44, 60, 76):
        d.path(f"M44 {y} L84 {y}", **_stroke(col, op, 10))


def speaker(d, col, op):
    d.path("M38 51 L50 51 L64 39 L64 81 L50 69 L38 69 Z", **_solid(col, op, 5))


def sound_on(d, col, op):
    speaker(d, col, op)
    for r in (12, 23):
        pts = [(62 + r * math.cos(math.radians(a)), 60 + r * math.sin(math.radians(a)))
               for a in range(-45, 46, 15)]
        d.path(poly(pts, False), **_stroke(col, op, 6.5))


def sound_off(d, col, op):
    speaker(d, col, op)
    d.path("M74 50 L92 70 M92 50 L74 70", **_stroke(col, op, 7.5))


def close(d, col, op):
    d.path("M46 42 L82 78 M82 42 L46 78", **_stroke(col, op, 13))


def yes(d, col, op):
    d.path("M42 60 L57 75 L86 44", **_stroke(col, op, 13))


def share(d, col, op):
    d.path("M80 42 L48 60 L80 78", **_stroke(col, op, 6))
    for x, y in ((82, 41), (46, 60), (82, 79)):
        d.circle(x, y, 10, fill=col, fill_opacity=op)


def video(d, col, op):
    d.rect(34, 42, 46, 36, 8, **_solid(col, op, 3))
    d.path(poly([(80, 56), (94, 46), (94, 74), (80, 64)]), **_solid(col, op, 4))
    if op == 1:
        d.path(poly([(51, 51), (65, 60), (51, 69)]), fill=THEMES["purple"][1],
               stroke=THEMES["purple"][1], stroke_width=3, stroke_linejoin="round")


def eye(d, col, op):
    d.path("M30 60 Q64 26 98 60 Q64 94 30 60 Z", **_stroke(col, op, 8))
    d.circle(64, 60, 13, fill=col, fill_opacity=op)


def coin(d, cx, cy, r):
    """Gold coin, also used inside other pictures."""
    d.circle(cx, cy + r * 0.12, r, fill="#8a4a04", fill_opacity=0.5)
    rim = d.linear(0, cy - r, 0, cy + r, [(0, "#ffe680"), (1, "#c07a08")])
    d.circle(cx, cy, r, fill=rim, stroke="#8a4e04", stroke_width=max(1.5, r * 0.08))
    face = d.radial(cx - r * 0.3, cy - r * 0.35, r * 1.1, [(0, "#fff8c0"), (0.5, "#ffd23a"),
                                                           (1, "#e8980c")])
    d.circle(cx, cy, r * 0.76, fill=face, stroke="#c8800a", stroke_width=max(1, r * 0.06))
    s = r * 0.36
    d.path(f"M{n(cx)} {n(cy - s * 1.15)} L{n(cx + s * 0.8)} {n(cy)} L{n(cx)} {n(cy + s * 1.15)} "
           f"L{n(cx - s * 0.8)} {n(cy)} Z", fill="#ffffff", fill_opacity=0.85,
           stroke="#e0a010", stroke_width=max(1, r * 0.05), stroke_linejoin="round")
    d.ellipse(cx - r * 0.38, cy - r * 0.42, r * 0.28, r * 0.14, fill="#ffffff", fill_opacity=0.8,
              transform=f"rotate(-35 {n(cx - r * 0.38)} {n(cy - r * 0.42)})")


def free_gold_face(d, col, op):
    if op < 1:
        d.circle(58, 64, 22, fill=col, fill_opacity=op)
        d.circle(86, 42, 14, fill=col, fill_opacity=op)
        return
    coin(d, 58, 64, 22)
    d.circle(86, 42, 14, fill="#ffffff")
    d.path("M86 34 L86 50 M78 42 L94 42", **_stroke(THEMES["green"][2], 1, 5))


ROUND = {
    "btn_resume": ("green", play),
    "btn_next": ("green", next_),
    "btn_yes": ("green", yes),
    "btn_replay": ("orange", replay),
    "btn_home": ("blue", home_door),
    "btn_menu": ("blue", menu),
    "btn_back": ("blue", back),
    "btn_pause": ("blue", pause),
    "btn_sound_on": ("blue", sound_on),
    "btn_sound_off": ("blue", sound_off),
    "btn_close": ("red", close),
    "btn_free_gold": ("teal", free_gold_face),
    "btn_watch_video": ("purple", video),
    "btn_share": ("pink", share),
    "btn_watch": ("gold", eye),
}


def round_button(theme, draw):
    d = Doc(128, 128)
    dark = base(d, theme)
    icon_pair(d, draw, dark)
    return d


def pill_play():
    d = Doc(256, 112)
    dark = base(d, "green", 256, 112)

    def big(dd, col, op):
        dd.path(poly([(112, 32), (150, 54), (112, 76)]), **_solid(col, op, 11))
    icon_pair(d, big, dark)
    return d


def all_buttons():
    for name, (theme, draw) in ROUND.items():
        yield f"ui/{name}.svg", round_button(theme, draw)
    yield "ui/btn_play.svg", pill_play()
