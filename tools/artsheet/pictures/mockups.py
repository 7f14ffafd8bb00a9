"""Player's-eye check: composes whole 480x800 screens from the generated pictures into an SVG
folder (default /tmp/fc-mockups) for fc_artsheet. Not game content."""
import json
import math
import os
import random
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PICS = os.path.join(HERE, "..", "..", "..", "content", "pictures")
OUT = sys.argv[1] if len(sys.argv) > 1 else "/tmp/fc-mockups"
FRUITS = ["Dau", "Dua", "Ot", "Tao", "Hanh", "Ngo"]


class Screen:
    def __init__(self, w=480, h=800):
        self.w, self.h, self.parts, self.k = w, h, [], 0

    def put(self, rel, x, y, w, h=None):
        """Places a picture with its top-left at (x, y), scaled to width w (and height h)."""
        text = open(os.path.join(PICS, rel)).read()
        vw, vh = (float(v) for v in re.search(r'viewBox="0 0 (\S+) (\S+)"', text).groups())
        sx = w / vw
        sy = sx if h is None else h / vh
        body = text[text.index(">") + 1: text.rindex("</svg>")]
        self.k += 1
        body = re.sub(r'(id="|url\(#)g(\d+)', lambda m: f"{m.group(1)}m{self.k}_{m.group(2)}", body)
        self.parts.append(f'<g transform="translate({x:.1f} {y:.1f}) scale({sx:.4f} {sy:.4f})">'
                          f'{body}</g>')

    def raw(self, s):
        self.parts.append(s)

    def save(self, name):
        os.makedirs(OUT, exist_ok=True)
        with open(os.path.join(OUT, name), "w") as f:
            f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                    f'viewBox="0 0 {self.w} {self.h}">' + "".join(self.parts) + "</svg>\n")


def level_screen():
    s = Screen()
    s.put("ui/loading_bg.svg", 0, 0, 480)
    s.put("ui/ribbon.svg", 100, 8, 280)
    s.put("ui/timebar_frame.svg", 40, 92, 400)
    s.put("ui/timebar_fill.svg", 40, 92, 400)
    s.put("ui/icon_clock.svg", 22, 84, 52)
    s.put("ui/btn_pause.svg", 410, 12, 60)
    s.put("ui/board_bg.svg", 18, 150, 444, 570)
    rnd = random.Random(3)
    for r in range(9):
        for c in range(7):
            if (r + c) % 2 == 0:
                s.put("ui/board_cell.svg", 30 + c * 60, 160 + r * 60, 60)
            if (r, c) == (4, 3):
                continue
            s.put(f"{rnd.choice(FRUITS)}.svg", 30 + c * 60, 160 + r * 60, 60)
    s.put("EF/explosionPink_1.svg", 30 + 3 * 60 - 20, 160 + 4 * 60 - 20, 100)
    s.put("ui/hand.svg", 300, 430, 90)
    s.put("ui/panel.svg", 30, 730, 200, 64)
    s.put("ui/coin.svg", 250, 736, 50)
    s.save("level.svg")


def result_screen():
    s = Screen()
    s.put("ui/loading_bg.svg", 0, 0, 480)
    s.raw('<rect x="0" y="0" width="480" height="800" fill="#000000" fill-opacity="0.75"/>')
    s.put("ui/panel.svg", 40, 200, 400)
    s.put("ui/ribbon.svg", 20, 150, 440)
    for i, (x, y, w) in enumerate(((90, 290, 90), (185, 260, 110), (300, 290, 90))):
        s.put("ui/star.svg" if i < 2 else "ui/star_off.svg", x, y, w)
    s.put("ui/panel_inner.svg", 90, 410, 300, 90)
    s.put("Tao.svg", 110, 420, 70)
    s.put("Hanh.svg", 250, 420, 70)
    for i, b in enumerate(("btn_replay", "btn_next", "btn_home")):
        s.put(f"ui/{b}.svg", 100 + i * 100, 520, 88)
    s.save("result.svg")


def map_screen():
    s = Screen()
    pts = json.load(open(os.path.join(PICS, "map_path.json")))
    top = 2400 - 800
    s.raw(f'<g transform="translate(0 {-top})">')
    s.put("map/world_map.svg", 0, 0, 480)
    for i, (x, y) in enumerate(pts):
        s.put("map/level_node.svg" if i < 6 else "map/level_node_locked.svg", x - 30, y - 32, 60)
    s.raw("</g>")
    s.put("ui/btn_back.svg", 10, 10, 64)
    s.put("ui/panel.svg", 300, 14, 170, 56)
    s.put("ui/coin.svg", 306, 18, 46)
    s.raw('<rect x="0" y="0" width="480" height="800" fill="#000000" fill-opacity="0.5"/>')
    s.put("ui/popup.svg", 40, 220, 400, 420)
    s.put("ui/ribbon.svg", 40, 180, 400)
    s.put("ui/booster_x2.svg", 90, 330, 120)
    s.put("ui/booster_time_bought.svg", 270, 330, 120)
    s.put("ui/btn_play.svg", 120, 520, 240)
    s.put("ui/btn_close.svg", 392, 196, 64)
    s.save("map_shop.svg")


def menu_screen():
    s = Screen()
    s.put("ui/loading_bg.svg", 0, 0, 480)
    s.put("ui/logo.svg", 20, 120, 440)
    s.put("ui/btn_play.svg", 110, 520, 260)
    for i, b in enumerate(("btn_sound_on", "btn_free_gold", "btn_watch_video", "btn_share")):
        s.put(f"ui/{b}.svg", 50 + i * 100, 680, 80)
    for i in range(8):
        s.put("ui/loading_dot.svg", 222 + 40 * math.cos(i * 0.785),
              440 + 40 * math.sin(i * 0.785), 14 + i)
    s.save("menu.svg")


if __name__ == "__main__":
    level_screen()
    result_screen()
    map_screen()
    menu_screen()
