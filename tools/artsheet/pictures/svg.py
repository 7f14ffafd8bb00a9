"""Small SVG writer kept to what SDL2_image's nanosvg draws: shapes, paths, fills, strokes and
userSpaceOnUse gradients. No filters, masks, clips, text, CSS or <use>."""
import math


DIGITS = [1]


def n(v):
    """Compact number: DIGITS[0] decimals (one by default), no trailing zero."""
    s = f"{v:.{DIGITS[0]}f}"
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def frac(v):
    """Opacities and gradient offsets keep two decimals whatever DIGITS says."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return s or "0"


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None or (k.endswith("opacity") and v == 1):
            continue
        if isinstance(v, float):
            v = frac(v) if k.endswith("opacity") else n(v)
        out.append(f'{k.rstrip("_").replace("_", "-")}="{v}"')
    return " ".join(out)


class Doc:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.ids = 0

    def _id(self):
        self.ids += 1
        return f"g{self.ids}"

    def linear(self, x1, y1, x2, y2, stops):
        gid = self._id()
        self.defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" '
                         f'x1="{n(x1)}" y1="{n(y1)}" x2="{n(x2)}" y2="{n(y2)}">'
                         + _stops(stops) + "</linearGradient>")
        return f"url(#{gid})"

    def radial(self, cx, cy, r, stops, fx=None, fy=None):
        gid = self._id()
        focus = "" if fx is None else f' fx="{n(fx)}" fy="{n(fy)}"'
        self.defs.append(f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" '
                         f'cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}"{focus}>'
                         + _stops(stops) + "</radialGradient>")
        return f"url(#{gid})"

    def add(self, text):
        self.body.append(text)

    def path(self, d, **kw):
        self.add(f'<path d="{d}" {attrs(**kw)}/>')

    def circle(self, cx, cy, r, **kw):
        self.add(f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}" {attrs(**kw)}/>')

    def ellipse(self, cx, cy, rx, ry, **kw):
        self.add(f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}" {attrs(**kw)}/>')

    def rect(self, x, y, w, h, rx=0, **kw):
        self.add(f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}" rx="{n(rx)}" '
                 f'{attrs(**kw)}/>')

    def group(self, transform=None, **kw):
        self.add(f'<g {attrs(transform=transform, **kw)}>')

    def end(self):
        self.add("</g>")

    def text(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">')
        defs = "<defs>" + "".join(self.defs) + "</defs>" if self.defs else ""
        return head + defs + "\n".join(self.body) + "</svg>\n"


def _stops(stops):
    out = []
    for s in stops:
        off, col = s[0], s[1]
        op = f' stop-opacity="{frac(s[2])}"' if len(s) > 2 and s[2] != 1 else ""
        out.append(f'<stop offset="{frac(off)}" stop-color="{col}"{op}/>')
    return "".join(out)


def poly(points, closed=True):
    """Path data through points with straight segments."""
    d = "M" + " L".join(f"{n(x)} {n(y)}" for x, y in points)
    return d + (" Z" if closed else "")


def smooth(points, closed=True):
    """Catmull-Rom spline through points, written as cubic Beziers."""
    pts = list(points)
    m = len(pts)
    d = f"M{n(pts[0][0])} {n(pts[0][1])}"
    last = m if closed else m - 1
    for i in range(last):
        p0 = pts[(i - 1) % m] if closed or i > 0 else pts[0]
        p1, p2 = pts[i], pts[(i + 1) % m]
        p3 = pts[(i + 2) % m] if closed or i + 2 < m else pts[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{n(c1[0])} {n(c1[1])} {n(c2[0])} {n(c2[1])} {n(p2[0])} {n(p2[1])}"
    return d + (" Z" if closed else "")


def leaf(cx, cy, angle_deg, length, width, bend=0.0):
    """Almond leaf from (cx, cy) toward angle; bend curves the tip sideways."""
    a = math.radians(angle_deg)
    ux, uy = math.cos(a), math.sin(a)
    px, py = -uy, ux
    tx = cx + ux * length + px * bend
    ty = cy + uy * length + py * bend
    mx, my = cx + ux * length * 0.5, cy + uy * length * 0.5
    w = width
    c1 = (mx + px * w, my + py * w)
    c2 = (mx - px * w + px * bend * 0.5, my - py * w + py * bend * 0.5)
    return (f"M{n(cx)} {n(cy)} Q{n(c1[0])} {n(c1[1])} {n(tx)} {n(ty)} "
            f"Q{n(c2[0])} {n(c2[1])} {n(cx)} {n(cy)} Z")


def star(cx, cy, r_out, r_in, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def shade(hex_col, f):
    """Mix a colour toward black (f < 0) or white (f > 0)."""
    r, g, b = (int(hex_col[i:i + 2], 16) for i in (1, 3, 5))
    t = (0, 0, 0) if f < 0 else (255, 255, 255)
    k = abs(f)
    r, g, b = (round(c + (tc - c) * k) for c, tc in zip((r, g, b), t))
    return f"#{r:02x}{g:02x}{b:02x}"


def grey(hex_col, keep=0.0):
    r, g, b = (int(hex_col[i:i + 2], 16) for i in (1, 3, 5))
    l = 0.299 * r + 0.587 * g + 0.114 * b
    r, g, b = (round(l + (c - l) * keep) for c in (r, g, b))
    return f"#{r:02x}{g:02x}{b:02x}"
