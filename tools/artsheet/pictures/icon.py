"""The application icon, 128x128: the apple in front of the strawberry and the pineapple on a
board-coloured rounded square. Reuses the tiles' own drawings, so it always matches the game."""
import re

import fruits
from svg import Doc


def _inline(d, tile, transform):
    """Draws a tile's body into `d` under `transform`, its gradient ids made unique."""
    src = tile()
    prefix = f"{tile.__name__}_"
    rename = lambda text: re.sub(r'(id="|url\(#)(g\d+)', lambda m: m.group(1) + prefix + m.group(2),
                                 text)
    d.defs.extend(rename(x) for x in src.defs)
    d.group(transform=transform)
    for part in src.body:
        d.add(rename(part))
    d.end()


def app_icon():
    d = Doc(128, 128)
    bg = d.linear(0, 4, 0, 124, [(0, "#8a5cf0"), (1, "#3b2a8c")])
    d.rect(4, 4, 120, 120, rx=26, fill=bg, stroke="#2a1a66", stroke_width=3)
    shine = d.linear(0, 6, 0, 60, [(0, "#ffffff", 0.35), (1, "#ffffff", 0)])
    d.rect(10, 8, 108, 52, rx=22, fill=shine)
    _inline(d, fruits.dua, "translate(8 6) scale(0.6)")
    _inline(d, fruits.dau, "translate(44 12) scale(0.6)")
    _inline(d, fruits.tao, "translate(24 32) scale(0.66)")
    return d


if __name__ == "__main__":
    import sys
    with open(sys.argv[1], "w") as f:
        f.write(app_icon().text())
