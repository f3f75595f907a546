"""Small nation flags (36 x 24), drawn from simple geometry: stripes, crosses, discs and stars.

The codes are the lower-case two-letter country codes a game-services profile reports: the main countries of the
game's 16 languages and the other large markets.
"""
import math

from assetgen.draw import Canvas, star_points

W, H = 36, 24

RED = "#d52b1e"
WHITE = "#ffffff"
BLUE = "#0a3a8c"
NAVY = "#012169"
GREEN = "#009b3a"
YELLOW = "#ffcd00"
BLACK = "#111111"

_STRIPES = {
    # code: (direction, colours[, weights])
    "de": ("h", (BLACK, "#dd0000", "#ffce00")),
    "fr": ("v", ("#002395", WHITE, "#ed2939")),
    "it": ("v", ("#009246", WHITE, "#ce2b37")),
    "ru": ("h", (WHITE, "#0039a6", "#d52b1e")),
    "nl": ("h", ("#ae1c28", WHITE, "#21468b")),
    "be": ("v", (BLACK, "#fae042", "#ed2939")),
    "at": ("h", ("#ed2939", WHITE, "#ed2939")),
    "id": ("h", ("#ce1126", WHITE)),
    "pl": ("h", (WHITE, "#dc143c")),
    "ua": ("h", ("#0057b7", "#ffd700")),
    "th": ("h", ("#a51931", WHITE, "#2d2a4a", WHITE, "#a51931"), (1, 1, 2, 1, 1)),
    "co": ("h", ("#fcd116", "#003893", "#ce1126"), (2, 1, 1)),
    "ie": ("v", ("#169b62", WHITE, "#ff883e")),
    "hu": ("h", ("#ce2939", WHITE, "#477050")),
    "ro": ("v", ("#002b7f", "#fcd116", "#ce1126")),
    "ng": ("v", ("#008751", WHITE, "#008751")),
    "pe": ("v", ("#d91023", WHITE, "#d91023")),
    "ee": ("h", ("#0072ce", BLACK, WHITE)),
    "lt": ("h", ("#fdb913", "#006a44", "#c1272d")),
    "bg": ("h", (WHITE, "#00966e", "#d62612")),
    "es": ("h", ("#aa151b", "#f1bf00", "#aa151b"), (1, 2, 1)),
    "ar": ("h", ("#74acdf", WHITE, "#74acdf")),
    "mx": ("v", ("#006847", WHITE, "#ce1126")),
    "in": ("h", ("#ff9933", WHITE, "#138808")),
    "eg": ("h", ("#ce1126", WHITE, BLACK)),
    "ae": ("h", ("#00732f", WHITE, BLACK)),
}
_NORDIC = {
    "se": ("#006aa7", "#fecc00", None),
    "no": ("#ba0c2f", WHITE, "#00205b"),
    "dk": ("#c8102e", WHITE, None),
    "fi": (WHITE, "#002f6c", None),
    "is": ("#02529c", WHITE, "#dc1e35"),
}

CODES = [
    # the languages' main countries
    "us", "gb", "kr", "jp", "tw", "hk", "es", "mx", "ru", "br", "pt", "de", "fr", "cn", "it", "th", "id", "vn",
    "in", "tr",
    # other large markets
    "ca", "au", "nz", "ar", "co", "cl", "pe", "nl", "be", "ch", "at", "se", "no", "dk", "fi", "is", "pl", "ua",
    "ie", "hu", "ro", "gr", "cz", "il", "sa", "ae", "eg", "ng", "za", "ph", "my", "sg", "pk", "bd", "ee", "lt",
    "bg",
]


def _stripes(c, direction, colors, weights=None):
    weights = weights or (1,) * len(colors)
    total = float(sum(weights))
    pos = 0.0
    for col, wgt in zip(colors, weights):
        if direction == "h":
            y0, y1 = H * pos / total, H * (pos + wgt) / total
            c.rrect(0, y0, W, y1 + (0.01 if y1 < H else 0), 0, col)
        else:
            x0, x1 = W * pos / total, W * (pos + wgt) / total
            c.rrect(x0, 0, x1, H, 0, col)
        pos += wgt


def _nordic(c, bg, cross, inner):
    c.rrect(0, 0, W, H, 0, bg)
    cx = W * 0.36
    c.rrect(cx - 3.2, 0, cx + 3.2, H, 0, cross)
    c.rrect(0, H / 2 - 3.2, W, H / 2 + 3.2, 0, cross)
    if inner:
        c.rrect(cx - 1.6, 0, cx + 1.6, H, 0, inner)
        c.rrect(0, H / 2 - 1.6, W, H / 2 + 1.6, 0, inner)


def _star(c, cx, cy, r, col, rot=-90.0):
    c.poly(star_points(cx, cy, r, r * 0.4, rot=rot), col)


def _crescent(c, cx, cy, r, col, bg, dx=0.3):
    c.ellipse(cx - r, cy - r, cx + r, cy + r, col)
    r2 = r * 0.8
    c.ellipse(cx - r2 + r * dx, cy - r2, cx + r2 + r * dx, cy + r2, bg)


def _union(c, x0, y0, w, h):
    """A small union flag in the rectangle."""
    sub = Canvas(int(round(w)), int(round(h)))
    sw, sh = sub.w, sub.h
    sub.rrect(0, 0, sw, sh, 0, NAVY)
    sub.line([(0, 0), (sw, sh)], WHITE, sh * 0.2)
    sub.line([(0, sh), (sw, 0)], WHITE, sh * 0.2)
    sub.line([(0, 0), (sw, sh)], "#c8102e", sh * 0.07)
    sub.line([(0, sh), (sw, 0)], "#c8102e", sh * 0.07)
    sub.rrect(sw / 2 - sh * 0.17, 0, sw / 2 + sh * 0.17, sh, 0, WHITE)
    sub.rrect(0, sh / 2 - sh * 0.17, sw, sh / 2 + sh * 0.17, 0, WHITE)
    sub.rrect(sw / 2 - sh * 0.1, 0, sw / 2 + sh * 0.1, sh, 0, "#c8102e")
    sub.rrect(0, sh / 2 - sh * 0.1, sw, sh / 2 + sh * 0.1, 0, "#c8102e")
    c.paste(sub, x0, y0)


def _special(c, code):
    if code == "us":
        for i in range(13):
            c.rrect(0, H * i / 13, W, H * (i + 1) / 13 + 0.01, 0, "#b22234" if i % 2 == 0 else WHITE)
        c.rrect(0, 0, W * 0.42, H * 7 / 13, 0, "#3c3b6e")
        for j in range(4):
            for i in range(5 - j % 2):
                x = 1.8 + i * 2.9 + (1.45 if j % 2 else 0)
                y = 1.6 + j * 2.9
                c.ellipse(x - 0.55, y - 0.55, x + 0.55, y + 0.55, WHITE)
    elif code == "gb":
        _union(c, 0, 0, W, H)
    elif code in ("au", "nz"):
        c.rrect(0, 0, W, H, 0, NAVY)
        _union(c, 0, 0, W / 2, H / 2)
        col = WHITE if code == "au" else "#c8102e"
        for x, y, r in ((27, 6, 1.8), (31, 11, 1.6), (26.5, 19, 2.0), (23, 11.5, 1.4)):
            if code == "nz":
                _star(c, x, y, r + 0.5, WHITE)
            _star(c, x, y, r, col)
        if code == "au":
            _star(c, 9, 18, 3.0, WHITE)
    elif code == "kr":
        c.rrect(0, 0, W, H, 0, WHITE)
        cx, cy, r = W / 2, H / 2, 6.0
        c.ellipse(cx - r, cy - r, cx + r, cy + r, "#0047a0")
        top = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))) for a in range(180, 361, 6)]
        c.poly(top, "#cd2e3a")
        c.ellipse(cx - r, cy - r / 2, cx, cy + r / 2, "#cd2e3a")
        c.ellipse(cx, cy - r / 2, cx + r, cy + r / 2, "#0047a0")
        for (x, y, ang) in ((6.5, 5, 34), (29.5, 5, -34), (6.5, 19, -34), (29.5, 19, 34)):
            for k in (-1.6, 0, 1.6):
                ca, sa = math.cos(math.radians(ang)), math.sin(math.radians(ang))
                px, py = x + k * ca, y + k * sa
                c.line([(px - 2.6 * sa, py + 2.6 * ca), (px + 2.6 * sa, py - 2.6 * ca)], BLACK, 1.0)
    elif code == "jp":
        c.rrect(0, 0, W, H, 0, WHITE)
        c.ellipse(W / 2 - 7, H / 2 - 7, W / 2 + 7, H / 2 + 7, "#bc002d")
    elif code == "bd":
        c.rrect(0, 0, W, H, 0, "#006a4e")
        c.ellipse(W * 0.45 - 6.5, H / 2 - 6.5, W * 0.45 + 6.5, H / 2 + 6.5, "#f42a41")
    elif code == "cn":
        c.rrect(0, 0, W, H, 0, "#ee1c25")
        _star(c, 6, 6, 3.6, YELLOW)
        for x, y in ((12, 2.4), (14.4, 4.8), (14.4, 8.4), (12, 10.8)):
            _star(c, x, y, 1.2, YELLOW)
    elif code == "vn":
        c.rrect(0, 0, W, H, 0, "#da251d")
        _star(c, W / 2, H / 2 + 0.5, 7.0, YELLOW)
    elif code == "tw":
        c.rrect(0, 0, W, H, 0, "#fe0000")
        c.rrect(0, 0, W / 2, H / 2, 0, "#000095")
        _star(c, W / 4, H / 4, 4.2, WHITE, rot=-90)
        c.poly(star_points(W / 4, H / 4, 4.6, 2.6, n=12), WHITE)
        c.ellipse(W / 4 - 2.2, H / 4 - 2.2, W / 4 + 2.2, H / 4 + 2.2, "#000095")
        c.ellipse(W / 4 - 1.7, H / 4 - 1.7, W / 4 + 1.7, H / 4 + 1.7, WHITE)
    elif code == "hk":
        c.rrect(0, 0, W, H, 0, "#de2910")
        for k in range(5):
            a = math.radians(k * 72 - 90)
            x, y = W / 2 + 4 * math.cos(a), H / 2 + 4 * math.sin(a)
            c.ellipse(x - 2.6, y - 2.6, x + 2.6, y + 2.6, WHITE)
    elif code == "tr":
        c.rrect(0, 0, W, H, 0, "#e30a17")
        _crescent(c, 13, 12, 6.5, WHITE, "#e30a17", dx=0.28)
        _star(c, 21, 12, 2.6, WHITE, rot=180)
    elif code == "br":
        c.rrect(0, 0, W, H, 0, "#009c3b")
        c.poly([(W / 2, 2.5), (W - 3, H / 2), (W / 2, H - 2.5), (3, H / 2)], "#ffdf00")
        c.ellipse(W / 2 - 5.5, H / 2 - 5.5, W / 2 + 5.5, H / 2 + 5.5, "#002776")
        c.line([(W / 2 - 5.3, H / 2 - 0.8), (W / 2 + 5.3, H / 2 + 1.2)], WHITE, 0.9)
    elif code == "pt":
        c.rrect(0, 0, W * 0.4, H, 0, "#006600")
        c.rrect(W * 0.4, 0, W, H, 0, "#ff0000")
        c.ellipse(W * 0.4 - 5, H / 2 - 5, W * 0.4 + 5, H / 2 + 5, YELLOW)
        c.rrect(W * 0.4 - 2.6, H / 2 - 3, W * 0.4 + 2.6, H / 2 + 3, 1.5, WHITE, border="#ff0000", bw=0.8)
    elif code == "ca":
        c.rrect(0, 0, W, H, 0, WHITE)
        c.rrect(0, 0, W / 4, H, 0, "#d80621")
        c.rrect(W * 3 / 4, 0, W, H, 0, "#d80621")
        cx, cy = W / 2, H / 2
        leaf = [(0, -7), (1.3, -4.4), (2.8, -5.2), (2.3, -1.6), (5.2, -3.2), (4.6, -1.2), (6, -0.8), (3.8, 1.6),
                (4.4, 2.8), (0.6, 2.4), (0.6, 6), (-0.6, 6), (-0.6, 2.4), (-4.4, 2.8), (-3.8, 1.6), (-6, -0.8),
                (-4.6, -1.2), (-5.2, -3.2), (-2.3, -1.6), (-2.8, -5.2), (-1.3, -4.4)]
        c.poly([(cx + x, cy + y) for x, y in leaf], "#d80621")
    elif code == "ch":
        c.rrect(0, 0, W, H, 0, "#da291c")
        c.rrect(W / 2 - 2, H / 2 - 7, W / 2 + 2, H / 2 + 7, 0, WHITE)
        c.rrect(W / 2 - 7, H / 2 - 2, W / 2 + 7, H / 2 + 2, 0, WHITE)
    elif code == "cl":
        c.rrect(0, 0, W, H / 2, 0, WHITE)
        c.rrect(0, H / 2, W, H, 0, "#d52b1e")
        c.rrect(0, 0, H / 2, H / 2, 0, "#0039a6")
        _star(c, H / 4, H / 4, 3.4, WHITE)
    elif code == "gr":
        for i in range(9):
            c.rrect(0, H * i / 9, W, H * (i + 1) / 9 + 0.01, 0, "#0d5eaf" if i % 2 == 0 else WHITE)
        c.rrect(0, 0, H * 5 / 9, H * 5 / 9, 0, "#0d5eaf")
        c.rrect(H * 5 / 18 - H / 18, 0, H * 5 / 18 + H / 18, H * 5 / 9, 0, WHITE)
        c.rrect(0, H * 5 / 18 - H / 18, H * 5 / 9, H * 5 / 18 + H / 18, 0, WHITE)
    elif code == "cz":
        c.rrect(0, 0, W, H / 2, 0, WHITE)
        c.rrect(0, H / 2, W, H, 0, "#d7141a")
        c.poly([(0, 0), (W / 2, H / 2), (0, H)], "#11457e")
    elif code == "il":
        c.rrect(0, 0, W, H, 0, WHITE)
        c.rrect(0, 2.5, W, 5.5, 0, "#0038b8")
        c.rrect(0, H - 5.5, W, H - 2.5, 0, "#0038b8")
        cx, cy, r = W / 2, H / 2, 5.0
        for rot in (-90, 90):
            pts = [(cx + r * math.cos(math.radians(rot + k * 120)), cy + r * math.sin(math.radians(rot + k * 120)))
                   for k in range(3)]
            c.line(pts + [pts[0]], "#0038b8", 1.0)
    elif code == "sa":
        c.rrect(0, 0, W, H, 0, "#006c35")
        c.rrect(8, 8, 28, 10.5, 1, WHITE)
        for k in range(6):
            c.rrect(9 + k * 3.2, 5, 10.4 + k * 3.2, 8.5, 0.4, WHITE)
        c.line([(9, 15), (27, 15)], WHITE, 1.2)
        c.poly([(27, 13.6), (30, 15), (27, 16.4)], WHITE)
    elif code == "ae":
        _stripes(c, "h", ("#00732f", WHITE, BLACK))
        c.rrect(0, 0, W / 4, H, 0, "#ff0000")
    elif code == "eg":
        _stripes(c, "h", ("#ce1126", WHITE, BLACK))
        c.ellipse(W / 2 - 2.4, H / 2 - 2.6, W / 2 + 2.4, H / 2 + 2.6, "#c09300")
    elif code == "za":
        c.rrect(0, 0, W, H / 2, 0, "#e03c31")
        c.rrect(0, H / 2, W, H, 0, "#001489")
        c.poly([(0, -1), (14, H / 2 - 3.6), (W, H / 2 - 3.6), (W, H / 2 + 3.6), (14, H / 2 + 3.6), (0, H + 1)],
               WHITE)
        c.poly([(0, 1.5), (12.8, H / 2 - 2.2), (W, H / 2 - 2.2), (W, H / 2 + 2.2), (12.8, H / 2 + 2.2), (0, H - 1.5)],
               "#007749")
        c.poly([(0, 4.2), (10.5, H / 2), (0, H - 4.2)], "#ffb81c")
        c.poly([(0, 5.6), (8.6, H / 2), (0, H - 5.6)], BLACK)
    elif code == "ph":
        c.rrect(0, 0, W, H / 2, 0, "#0038a8")
        c.rrect(0, H / 2, W, H, 0, "#ce1126")
        c.poly([(0, 0), (H * 0.87, H / 2), (0, H)], WHITE)
        c.ellipse(5.2, H / 2 - 2.6, 10.4, H / 2 + 2.6, "#fcd116")
    elif code == "my":
        for i in range(14):
            c.rrect(0, H * i / 14, W, H * (i + 1) / 14 + 0.01, 0, "#cc0001" if i % 2 == 0 else WHITE)
        c.rrect(0, 0, W / 2, H * 8 / 14, 0, "#010066")
        _crescent(c, 6.5, H * 4 / 14, 4.4, "#ffcc00", "#010066", dx=0.3)
        _star(c, 13, H * 4 / 14, 3.0, "#ffcc00")
    elif code == "sg":
        c.rrect(0, 0, W, H / 2, 0, "#ef3340")
        c.rrect(0, H / 2, W, H, 0, WHITE)
        _crescent(c, 7.5, 6, 4.2, WHITE, "#ef3340", dx=0.35)
        for k in range(5):
            a = math.radians(k * 72 - 90)
            _star(c, 12 + 2.4 * math.cos(a), 6 + 2.4 * math.sin(a), 0.9, WHITE)
    elif code == "pk":
        c.rrect(0, 0, W, H, 0, "#01411c")
        c.rrect(0, 0, W / 4, H, 0, WHITE)
        _crescent(c, W * 0.6, H / 2, 6.5, WHITE, "#01411c", dx=0.3)
        _star(c, W * 0.68, H / 2 - 2.5, 2.2, WHITE)
    else:
        return False
    return True


def draw(code):
    c = Canvas(W, H)
    if code in _NORDIC:
        _nordic(c, *_NORDIC[code])
    elif not _special(c, code):
        spec = _STRIPES[code]
        _stripes(c, spec[0], spec[1], spec[2] if len(spec) > 2 else None)
        if code == "ar":
            c.ellipse(W / 2 - 2.6, H / 2 - 2.6, W / 2 + 2.6, H / 2 + 2.6, "#f6b40e")
        elif code == "mx":
            c.ellipse(W / 2 - 3.4, H / 2 - 3.4, W / 2 + 3.4, H / 2 + 3.4, "#8c5a1b")
            c.ellipse(W / 2 - 2.0, H / 2 - 2.0, W / 2 + 2.0, H / 2 + 2.0, "#4f7d2a")
        elif code == "in":
            c.ellipse(W / 2 - 3.4, H / 2 - 3.4, W / 2 + 3.4, H / 2 + 3.4, "#000080")
            c.ellipse(W / 2 - 2.6, H / 2 - 2.6, W / 2 + 2.6, H / 2 + 2.6, WHITE)
            for k in range(12):
                a = math.radians(k * 30)
                c.line([(W / 2, H / 2), (W / 2 + 2.8 * math.cos(a), H / 2 + 2.8 * math.sin(a))], "#000080", 0.35)
        elif code == "es":
            c.rrect(8, 8.5, 12, 15.5, 1.2, "#aa151b", border="#ad8e28", bw=0.6)
        elif code == "pe":
            c.ellipse(W / 2 - 2.8, H / 2 - 3.2, W / 2 + 2.8, H / 2 + 3.2, "#1f7a3a")
    _frame(c)
    return c


def draw_none():
    """Unknown nation: a neutral grey flag with a globe."""
    c = Canvas(W, H)
    c.rrect(0, 0, W, H, 0, c.vgrad("#c7cdd1", "#8e979c"))
    cx, cy, r = W / 2, H / 2, 8.0
    c.ellipse(cx - r, cy - r, cx + r, cy + r, "#ffffff")
    c.ellipse(cx - r + 1.1, cy - r + 1.1, cx + r - 1.1, cy + r - 1.1, "#5d7fa3")
    c.ellipse(cx - 3.2, cy - r + 1.1, cx + 3.2, cy + r - 1.1, "#ffffff")
    c.ellipse(cx - 2.2, cy - r + 1.1, cx + 2.2, cy + r - 1.1, "#5d7fa3")
    c.rrect(cx - r + 1, cy - 0.5, cx + r - 1, cy + 0.5, 0, "#ffffff")
    c.rrect(cx - 0.5, cy - r + 1, cx + 0.5, cy + r - 1, 0, "#ffffff")
    _frame(c)
    return c


def _frame(c):
    c.rrect(0, 0, W, H, 0, (0, 0, 0, 0), border=(0, 0, 0, 90), bw=0.8)
