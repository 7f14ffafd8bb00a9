"""Nine-slice panels (256x256, every corner inside 48 px), the title ribbon and the time bar."""
from svg import Doc, shade

SHADOW = "#1a1030"


def _frame(d, outer, inner, face_top, face_bottom, line):
    d.rect(6, 12, 244, 240, 42, fill=SHADOW, fill_opacity=0.3)
    rim = d.linear(0, 4, 0, 248, [(0, shade(outer, 0.3)), (0.5, outer), (1, shade(outer, -0.3))])
    d.rect(4, 4, 248, 244, 42, fill=rim, stroke=shade(outer, -0.55), stroke_width=3)
    d.rect(46, 7, 164, 6, 3, fill="#ffffff", fill_opacity=0.45)
    d.rect(16, 16, 224, 224, 32, fill=inner)
    face = d.linear(0, 22, 0, 234, [(0, face_top), (1, face_bottom)])
    d.rect(22, 22, 212, 212, 24, fill=face, stroke=line, stroke_opacity=0.6, stroke_width=2)
    d.rect(30, 26, 196, 14, 7, fill="#ffffff", fill_opacity=0.55)


def panel():
    """Warm wooden frame around a cream face: result and shop panels."""
    d = Doc(256, 256)
    _frame(d, "#e8882a", "#9a4c12", "#fff8e6", "#ffe7b8", "#d8a060")
    return d


def popup():
    """Cool violet frame around a pale blue face: popups and dialogs."""
    d = Doc(256, 256)
    _frame(d, "#7a62f0", "#3a2894", "#f4f8ff", "#d8e6ff", "#9aa8e8")
    return d


def panel_inner():
    """Sunken box to hold a score or counters on top of a panel."""
    d = Doc(256, 256)
    d.rect(8, 8, 240, 240, 30, fill="#6a3a12", fill_opacity=0.35)
    d.rect(8, 8, 240, 240, 30, fill="none", stroke="#ffffff", stroke_opacity=0.7,
           stroke_width=3)
    d.rect(14, 12, 228, 16, 8, fill="#4a2408", fill_opacity=0.25)
    return d


def board_bg():
    """Deep blue glass behind the tiles, bright rim; nine-slice like the panels."""
    d = Doc(256, 256)
    d.rect(6, 12, 244, 240, 40, fill=SHADOW, fill_opacity=0.3)
    d.rect(4, 4, 248, 244, 40, fill="#ffffff", fill_opacity=0.85, stroke="#3a62c8",
           stroke_width=3)
    face = d.linear(0, 14, 0, 238, [(0, "#2a4aa8"), (1, "#1a2c78")])
    d.rect(12, 12, 232, 228, 32, fill=face, fill_opacity=0.78)
    d.rect(12, 12, 232, 228, 32, fill="none", stroke="#0e1a50", stroke_opacity=0.5,
           stroke_width=3)
    d.rect(44, 16, 168, 8, 4, fill="#ffffff", fill_opacity=0.18)
    return d


def board_cell():
    """One cell of the board's chequer; drawn under every other cell."""
    d = Doc(64, 64)
    d.rect(2, 2, 60, 60, 12, fill="#ffffff", fill_opacity=0.14)
    d.rect(4, 4, 56, 10, 5, fill="#ffffff", fill_opacity=0.08)
    return d


def ribbon():
    d = Doc(512, 140)
    red, dark = "#f0383a", "#a01422"
    d.path("M8 60 L96 60 L96 128 L8 128 L34 94 Z", fill=SHADOW, fill_opacity=0.25,
           transform="translate(0 6)")
    d.path("M504 60 L416 60 L416 128 L504 128 L478 94 Z", fill=SHADOW, fill_opacity=0.25,
           transform="translate(0 6)")
    tail = d.linear(0, 60, 0, 128, [(0, "#d82430"), (1, "#94101c")])
    d.path("M8 60 L96 60 L96 128 L8 128 L34 94 Z", fill=tail, stroke="#6a0a14", stroke_width=3,
           stroke_linejoin="round")
    d.path("M504 60 L416 60 L416 128 L504 128 L478 94 Z", fill=tail, stroke="#6a0a14",
           stroke_width=3, stroke_linejoin="round")
    d.path("M60 110 L96 128 L96 110 Z", fill="#5a0610")
    d.path("M452 110 L416 128 L416 110 Z", fill="#5a0610")
    d.rect(56, 28, 400, 86, 10, fill=SHADOW, fill_opacity=0.25, transform="translate(0 5)")
    band = d.linear(0, 24, 0, 112, [(0, "#ff8a7a"), (0.35, red), (1, dark)])
    d.rect(56, 24, 400, 86, 10, fill=band, stroke="#6a0a14", stroke_width=3)
    d.rect(66, 30, 380, 18, 9, fill="#ffffff", fill_opacity=0.35)
    for y in (34, 100):
        d.path(f"M70 {y} L442 {y}", stroke="#ffd0c8", stroke_opacity=0.7, stroke_width=2.5,
               stroke_dasharray="9 7", stroke_linecap="round")
    return d


def timebar_frame():
    """Track of the time bar; the fill picture lies exactly on its inner groove."""
    d = Doc(400, 40)
    d.rect(0, 2, 400, 38, 19, fill=SHADOW, fill_opacity=0.3)
    rim = d.linear(0, 0, 0, 38, [(0, "#8a7af0"), (0.5, "#4a38b0"), (1, "#2a1a70")])
    d.rect(0, 0, 400, 38, 19, fill=rim, stroke="#1a0e4a", stroke_width=2)
    d.rect(6, 6, 388, 26, 13, fill="#1a1040")
    d.rect(8, 8, 384, 8, 4, fill="#000000", fill_opacity=0.3)
    d.rect(14, 1.5, 372, 3, 1.5, fill="#ffffff", fill_opacity=0.45)
    return d


def timebar_fill():
    d = Doc(400, 40)
    g = d.linear(0, 6, 0, 32, [(0, "#d6ff7a"), (0.45, "#62d83a"), (1, "#2a9a2a")])
    d.rect(6, 6, 388, 26, 13, fill=g)
    d.rect(14, 9, 372, 7, 3.5, fill="#ffffff", fill_opacity=0.5)
    d.rect(14, 26, 372, 3, 1.5, fill="#1a6a1a", fill_opacity=0.35)
    return d


def all_panels():
    yield "ui/panel.svg", panel()
    yield "ui/popup.svg", popup()
    yield "ui/panel_inner.svg", panel_inner()
    yield "ui/board_bg.svg", board_bg()
    yield "ui/board_cell.svg", board_cell()
    yield "ui/ribbon.svg", ribbon()
    yield "ui/timebar_frame.svg", timebar_frame()
    yield "ui/timebar_fill.svg", timebar_fill()
