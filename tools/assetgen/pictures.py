"""Every picture the game loads by name, with its size and how it is drawn.

Sizes follow the 480 x 800 layout: a card is 48 wide so the ten columns touch, digit pictures are fixed grids of
'0'..'9' with the cell sizes the screens use, and buttons and panels fit the places the screens put them.
"""
import math

from PIL import Image, ImageDraw, ImageFilter

from assetgen import flags, palette as P
from assetgen.draw import Canvas, rgba, star_points
from assetgen.suits import SPADE, HEART, CLUB, DIAMOND, suit, suit_color

RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]
CARD_W, CARD_H = 48, 66


# ----------------------------------------------------------------------------------------------------------------
# building blocks

def button(w, h, label, style="green", px=None, icon=None, radius=None, kind="bold"):
    """A rounded, glossy button with its word baked in."""
    c = Canvas(w, h)
    top, bottom, edge = P.BUTTONS[style]
    r = h * 0.32 if radius is None else radius
    m = c.rrect_mask(1, 1, w - 1, h - 1.5, r)
    c.shadow(m, offset=(0, 1.2), blur=0.8, color=(0, 0, 0, 120))
    c.paint(c.rrect_mask(1, 1, w - 1, h - 2, r), edge)
    c.paint(c.rrect_mask(2.5, 2.5, w - 2.5, h - 3.5, r - 1.5), c.vgrad(top, bottom, 2.5, h - 3.5))
    c.gloss(3.5, 3, w - 3.5, h - 4, r - 2, strength=60)
    px = px or h * 0.42
    tx = w / 2
    if icon is not None:
        isz = h * 0.52
        ix = 6 + isz / 2 + h * 0.12
        icon(c, ix, h / 2 - 1, isz)
        tx = (ix + isz / 2 + w - 4) / 2
        c.text(tx, h / 2 - 1, label, px, fill="#ffffff", kind=kind, stroke=edge, sw=max(1.0, px * 0.1),
               max_w=w - ix - isz / 2 - 12)
    elif label:
        c.text(tx, h / 2 - 1, label, px, fill="#ffffff", kind=kind, stroke=edge, sw=max(1.0, px * 0.1),
               max_w=w - 16)
    return c


def icon_button(w, h, icon, style="green", round_=True):
    c = Canvas(w, h)
    top, bottom, edge = P.BUTTONS[style]
    if round_:
        m = c.ellipse_mask(1, 1, w - 1, h - 1.5)
        c.shadow(m, offset=(0, 1), blur=0.8, color=(0, 0, 0, 120))
        c.paint(c.ellipse_mask(1, 1, w - 1, h - 2), edge)
        c.paint(c.ellipse_mask(2.5, 2.5, w - 2.5, h - 3.5), c.vgrad(top, bottom, 2.5, h - 3.5))
    else:
        r = min(w, h) * 0.28
        m = c.rrect_mask(1, 1, w - 1, h - 1.5, r)
        c.shadow(m, offset=(0, 1), blur=0.8, color=(0, 0, 0, 120))
        c.paint(c.rrect_mask(1, 1, w - 1, h - 2, r), edge)
        c.paint(c.rrect_mask(2.5, 2.5, w - 2.5, h - 3.5, r - 1.5), c.vgrad(top, bottom, 2.5, h - 3.5))
    c.gloss(4, 3, w - 4, h - 4, min(w, h) * 0.3, strength=55)
    icon(c, w / 2, h / 2 - 1, min(w, h) * 0.5)
    return c


def text_picture(w, h, s, px=None, fill=P.WHITE_TEXT, stroke=P.OUTLINE, sw=None, kind="bold", spacing=0.0):
    c = Canvas(w, h)
    px = px or h * 0.78
    sw = max(1.0, px * 0.09) if sw is None else sw
    c.text(w / 2, h / 2, s, px, fill=fill, kind=kind, stroke=stroke, sw=sw, max_w=w - 2 * sw - 1,
           shadow=(0, px * 0.06, (0, 0, 0, 110)), spacing=spacing)
    return c


def digits(cw, ch, fill, stroke=P.OUTLINE, kind="bold", px=None, sw=None):
    """A fixed grid of '0'..'9', one digit centred in each cw x ch cell."""
    c = Canvas(cw * 10, ch)
    px = px or ch * 0.92
    sw = max(0.8, px * 0.08) if sw is None else sw
    for i in range(10):
        c.text(cw * i + cw / 2, ch / 2 + 0.3, str(i), px, fill=fill, kind=kind, stroke=stroke, sw=sw,
               max_w=cw - 2 * sw)
    return c


def separator(w, h, fill, stroke=P.OUTLINE, sw=None, comma=False):
    """A colon (centred) or a comma (sitting on the baseline) matching a digit picture of height h."""
    c = Canvas(w, h)
    sw = max(0.6, h * 0.06) if sw is None else sw
    r = max(1.1, min(w * 0.32, h * 0.085))
    if comma:
        # a round head on the baseline with a tail hooking down to the left
        r = max(1.3, w * 0.3)
        y = h * 0.84 - r * 0.5
        tail = [(w / 2 + r * 0.95, y + r * 0.1), (w / 2 - r * 0.9, h - 0.1), (w / 2 - r * 0.1, y + r * 0.2)]
        c.ellipse(w / 2 - r - sw, y - r - sw, w / 2 + r + sw, y + r + sw, stroke)
        c.line(tail[:2], stroke, sw * 2 + r * 0.8)
        c.ellipse(w / 2 - r, y - r, w / 2 + r, y + r, fill)
        c.line(tail[:2], fill, r * 0.8)
    else:
        for y in (h * 0.34, h * 0.70):
            c.ellipse(w / 2 - r - sw, y - r - sw, w / 2 + r + sw, y + r + sw, stroke)
            c.ellipse(w / 2 - r, y - r, w / 2 + r, y + r, fill)
    return c


def star(c, cx, cy, r, lit=True, outline=True):
    pts = star_points(cx, cy, r, r * 0.46)
    if lit:
        if outline:
            c.poly(star_points(cx, cy + r * 0.06, r * 1.08, r * 0.54), P.STAR_EDGE)
        c.paint(c.poly_mask(pts), c.vgrad(P.STAR_TOP, P.STAR_BOTTOM, cy - r, cy + r))
        c.poly(star_points(cx - r * 0.05, cy - r * 0.12, r * 0.45, r * 0.2), (255, 255, 230, 150))
    else:
        if outline:
            c.poly(star_points(cx, cy + r * 0.06, r * 1.08, r * 0.54), (20, 30, 25, 200))
        c.paint(c.poly_mask(pts), c.vgrad("#59655f", "#39433e", cy - r, cy + r))


def panel(w, h, dark=True, r=18.0):
    """A framed panel: dark felt with a gold rim for results, cream paper for dialogs."""
    c = Canvas(w, h)
    m = c.rrect_mask(3, 3, w - 3, h - 3, r)
    c.shadow(m, offset=(0, 2), blur=2.5, color=(0, 0, 0, 140))
    c.paint(c.rrect_mask(2, 2, w - 2, h - 3, r), c.vgrad(P.GOLD_LIGHT, P.GOLD_DARK, 2, h - 3))
    if dark:
        c.paint(c.rrect_mask(6, 6, w - 6, h - 7, r - 4), c.vgrad(P.PANEL_TOP, P.PANEL_BOTTOM, 6, h - 7))
        c.paint(c.rrect_mask(9, 9, w - 9, h - 10, r - 7), (255, 255, 255, 14))
        c.paint(c.rrect_mask(10, 10, w - 10, h - 11, r - 8), c.vgrad(P.PANEL_TOP, P.PANEL_BOTTOM, 6, h - 7))
    else:
        c.paint(c.rrect_mask(6, 6, w - 6, h - 7, r - 4), c.vgrad(P.PAPER_TOP, P.PAPER_BOTTOM, 6, h - 7))
    return c


def _felt(w, h, seed, center=P.FELT_CENTER, edge=P.FELT_EDGE):
    """Felt table: radial light falloff plus a fine fixed-seed grain."""
    import numpy as np
    # The grain is the picture's own: at twice the resolution it is finer, as cloth is when looked at closer.
    from assetgen.draw import RES
    w0, h0 = w, h
    w, h = w * RES, h * RES
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    d = np.sqrt(((xx - w / 2) / (w * 0.75)) ** 2 + ((yy - h * 0.42) / (h * 0.7)) ** 2)
    t = np.clip(d, 0, 1) ** 1.6
    c0 = np.array(rgba(center)[:3], np.float32)
    c1 = np.array(rgba(edge)[:3], np.float32)
    img = c0[None, None, :] * (1 - t[..., None]) + c1[None, None, :] * t[..., None]
    rng = np.random.default_rng(seed)
    grain = rng.normal(0, 2.5, (h, w)).astype(np.float32)
    img = img + grain[..., None]
    img = np.clip(img, 0, 255).astype(np.uint8)
    out = Image.fromarray(img, "RGB").convert("RGBA")
    assert out.size == (w0 * RES, h0 * RES)
    return out


# ----------------------------------------------------------------------------------------------------------------
# cards

def card_face(s, r):
    c = Canvas(CARD_W, CARD_H)
    c.rrect(0, 0, CARD_W, CARD_H, 4.5, fill="#fdfdfb", border="#8d9490", bw=0.7)
    col = suit_color(s)
    label = RANKS[r]
    # Only the top strip shows when cards overlap: rank at the left, suit at the right, both large.
    if label == "10":
        c.text(2.0, 1.0, "10", 15.5, fill=col, kind="condensed", anchor="lt", spacing=-1.6)
    else:
        c.text(3.0, 1.2, label, 15.5, fill=col, kind="condensed", anchor="lt")
    suit(c, s, CARD_W - 10.5, 9.0, 12.5)
    if r >= 10:
        # Court cards: a tinted portrait frame with the letter, so they stand out in a column.
        # (starts below the 24-unit strip that shows when the card is covered)
        c.rrect(6, 25, CARD_W - 6, CARD_H - 4, 3, fill=P.COURT_FILL[s % 2], border=col, bw=1.0)
        c.rrect(8.5, 27.5, CARD_W - 8.5, CARD_H - 6.5, 2, fill=(255, 255, 255, 0), border=P.GOLD_DARK, bw=0.6)
        c.text(CARD_W / 2, 39.5, label, 19, fill=col, kind="serif", anchor="mm")
        suit(c, s, CARD_W / 2, 54.5, 10)
    elif r == 0:
        suit(c, s, CARD_W / 2, 42.5, 30)
    else:
        suit(c, s, CARD_W / 2, 42.5, 25)
    return c


def card_back():
    c = Canvas(CARD_W, CARD_H)
    c.rrect(0, 0, CARD_W, CARD_H, 4.5, fill="#fdfdfb", border="#7a8580", bw=0.7)
    c.rrect(2.6, 2.6, CARD_W - 2.6, CARD_H - 2.6, 3.0, fill=c.vgrad(P.BACK_TOP, P.BACK_BOTTOM))
    # diamond lattice
    m = c.mask()
    d = ImageDraw.Draw(m)
    step = 6.0
    for k in range(-20, 20):
        x = k * step
        d.line([(c.s(x), c.s(0)), (c.s(x + CARD_H), c.s(CARD_H))], fill=255, width=c.s(0.55))
        d.line([(c.s(x + CARD_H), c.s(0)), (c.s(x), c.s(CARD_H))], fill=255, width=c.s(0.55))
    inner = c.rrect_mask(4.6, 4.6, CARD_W - 4.6, CARD_H - 4.6, 2.2)
    from PIL import ImageChops
    c.paint(ImageChops.multiply(m, inner), (255, 220, 150, 90))
    c.rrect(4.4, 4.4, CARD_W - 4.4, CARD_H - 4.4, 2.4, fill=(0, 0, 0, 0), border=(255, 214, 120, 200), bw=0.6)
    # centre medallion: a spade on a gold disc
    c.ellipse(CARD_W / 2 - 11, CARD_H / 2 - 11, CARD_W / 2 + 11, CARD_H / 2 + 11, fill=P.BACK_BOTTOM,
              border=P.GOLD_LIGHT, bw=1.2)
    suit(c, SPADE, CARD_W / 2, CARD_H / 2 + 0.5, 13, color=P.GOLD_LIGHT)
    return c


def empty_cell():
    c = Canvas(CARD_W, CARD_H)
    c.rrect(1, 1, CARD_W - 1, CARD_H - 1, 4.5, fill=(0, 0, 0, 60), border=(255, 255, 255, 90), bw=1.2)
    suit(c, SPADE, CARD_W / 2, CARD_H / 2, 20, color=(255, 255, 255, 45))
    return c


def hint_glow(w, h):
    """A warm halo a little larger than a card; the card copy lies on top, so mostly the rim shows."""
    c = Canvas(w, h)
    m = c.rrect_mask(3.5, 3.5, w - 3.5, h - 3.5, 7)
    c.paint(m.filter(ImageFilter.GaussianBlur(c.s(1.8))), (255, 214, 60, 255))
    c.rrect(3, 3, w - 3, h - 3, 7, fill=(255, 240, 150, 90), border=(255, 250, 210, 255), bw=1.6)
    return c


# ----------------------------------------------------------------------------------------------------------------
# icons (drawn inside buttons)

def ic_pause(c, cx, cy, s):
    c.rrect(cx - s * 0.36, cy - s * 0.4, cx - s * 0.1, cy + s * 0.4, s * 0.06, "#ffffff")
    c.rrect(cx + s * 0.1, cy - s * 0.4, cx + s * 0.36, cy + s * 0.4, s * 0.06, "#ffffff")


def ic_bulb(c, cx, cy, s):
    c.ellipse(cx - s * 0.34, cy - s * 0.5, cx + s * 0.34, cy + s * 0.18, "#fff7c2")
    c.rrect(cx - s * 0.18, cy + s * 0.08, cx + s * 0.18, cy + s * 0.32, s * 0.04, "#fff7c2")
    c.rrect(cx - s * 0.16, cy + s * 0.34, cx + s * 0.16, cy + s * 0.46, s * 0.05, "#f1f1f1")


def ic_undo(c, cx, cy, s):
    """A hooked arrow turning back to the left."""
    r = s * 0.26
    ox, oy = cx + s * 0.12, cy + s * 0.02
    pts = [(cx - s * 0.12, oy - r)]
    for a in range(-90, 91, 10):
        pts.append((ox + r * math.cos(math.radians(a)), oy + r * math.sin(math.radians(a))))
    pts.append((cx - s * 0.22, oy + r))
    c.line(pts, "#ffffff", s * 0.16)
    c.poly([(cx - s * 0.46, oy - r), (cx - s * 0.1, oy - r - s * 0.26), (cx - s * 0.1, oy - r + s * 0.26)],
           "#ffffff")


def ic_back(c, cx, cy, s):
    c.poly([(cx - s * 0.45, cy), (cx - s * 0.02, cy - s * 0.42), (cx - s * 0.02, cy - s * 0.16),
            (cx + s * 0.45, cy - s * 0.16), (cx + s * 0.45, cy + s * 0.16), (cx - s * 0.02, cy + s * 0.16),
            (cx - s * 0.02, cy + s * 0.42)], "#ffffff")


def ic_close(c, cx, cy, s):
    k = s * 0.36
    c.line([(cx - k, cy - k), (cx + k, cy + k)], "#ffffff", s * 0.2)
    c.line([(cx - k, cy + k), (cx + k, cy - k)], "#ffffff", s * 0.2)


def ic_gear(c, cx, cy, s):
    pts = []
    for i in range(16):
        r = s * (0.5 if i % 2 == 0 else 0.38)
        for da in (-8, 8):
            a = math.radians(i * 22.5 + da)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    c.poly(pts, "#ffffff")
    c.ellipse(cx - s * 0.17, cy - s * 0.17, cx + s * 0.17, cy + s * 0.17, P.BUTTONS["blue"][2])


def ic_share(c, cx, cy, s):
    pts = [(cx + s * 0.3, cy - s * 0.32), (cx - s * 0.3, cy), (cx + s * 0.3, cy + s * 0.32)]
    c.line([pts[0], pts[1], pts[2]], "#ffffff", s * 0.11)
    for x, y in pts:
        c.ellipse(x - s * 0.15, y - s * 0.15, x + s * 0.15, y + s * 0.15, "#ffffff")


def ic_play(c, cx, cy, s):
    c.poly([(cx - s * 0.28, cy - s * 0.38), (cx + s * 0.4, cy), (cx - s * 0.28, cy + s * 0.38)], "#ffffff")


def ic_people(c, cx, cy, s):
    """Two friends side by side."""
    for dx, k, col in ((0.2, 0.8, (255, 255, 255, 170)), (-0.1, 1.0, "#ffffff")):
        x = cx + dx * s
        c.ellipse(x - s * 0.17 * k, cy - s * 0.46 * k, x + s * 0.17 * k, cy - s * 0.12 * k, col)
        c.paint(c.rrect_mask(x - s * 0.3 * k, cy - s * 0.04 * k, x + s * 0.3 * k, cy + s * 0.46, s * 0.26 * k),
                col)


def ic_menu(c, cx, cy, s):
    for dy in (-0.3, 0, 0.3):
        c.rrect(cx - s * 0.4, cy + dy * s - s * 0.07, cx + s * 0.4, cy + dy * s + s * 0.07, s * 0.07, "#ffffff")


def ic_grid(c, cx, cy, s):
    for dx in (-0.22, 0.22):
        for dy in (-0.22, 0.22):
            c.rrect(cx + dx * s - s * 0.17, cy + dy * s - s * 0.17, cx + dx * s + s * 0.17, cy + dy * s + s * 0.17,
                    s * 0.06, "#ffffff")


def ic_trophy(c, cx, cy, s):
    c.poly([(cx - s * 0.36, cy - s * 0.42), (cx + s * 0.36, cy - s * 0.42), (cx + s * 0.26, cy - s * 0.02),
            (cx + s * 0.08, cy + s * 0.12), (cx - s * 0.08, cy + s * 0.12), (cx - s * 0.26, cy - s * 0.02)],
           "#ffffff")
    c.rrect(cx - s * 0.06, cy + s * 0.08, cx + s * 0.06, cy + s * 0.3, 0.5, "#ffffff")
    c.rrect(cx - s * 0.26, cy + s * 0.28, cx + s * 0.26, cy + s * 0.42, s * 0.05, "#ffffff")
    for sx in (-1, 1):
        c.line([(cx + sx * s * 0.34, cy - s * 0.36), (cx + sx * s * 0.5, cy - s * 0.3),
                (cx + sx * s * 0.4, cy - s * 0.08), (cx + sx * s * 0.24, cy - s * 0.04)], "#ffffff", s * 0.07)


def ic_bars(c, cx, cy, s):
    for i, hgt in enumerate((0.45, 0.8, 0.6)):
        x = cx + (i - 1) * s * 0.3
        c.rrect(x - s * 0.12, cy + s * 0.42 - hgt * s, x + s * 0.12, cy + s * 0.42, s * 0.04, "#ffffff")


def ic_speaker(c, cx, cy, s, on=True):
    c.poly([(cx - s * 0.45, cy - s * 0.16), (cx - s * 0.25, cy - s * 0.16), (cx + s * 0.02, cy - s * 0.42),
            (cx + s * 0.02, cy + s * 0.42), (cx - s * 0.25, cy + s * 0.16), (cx - s * 0.45, cy + s * 0.16)],
           "#ffffff")
    if on:
        for r in (0.22, 0.4):
            pts = [(cx + s * 0.05 + s * r * math.cos(math.radians(a)), cy + s * r * math.sin(math.radians(a)))
                   for a in range(-50, 51, 10)]
            c.line(pts, "#ffffff", s * 0.08)
    else:
        k = s * 0.16
        x = cx + s * 0.28
        c.line([(x - k, cy - k), (x + k, cy + k)], "#ffffff", s * 0.09)
        c.line([(x - k, cy + k), (x + k, cy - k)], "#ffffff", s * 0.09)


def ic_info(c, cx, cy, s):
    c.ellipse(cx - s * 0.46, cy - s * 0.46, cx + s * 0.46, cy + s * 0.46, "#ffffff")
    c.text(cx, cy + s * 0.02, "i", s * 0.7, fill=P.BUTTONS["blue"][2], kind="serif")


def ic_shield(c, cx, cy, s):
    c.poly([(cx, cy - s * 0.48), (cx + s * 0.4, cy - s * 0.32), (cx + s * 0.34, cy + s * 0.12), (cx, cy + s * 0.48),
            (cx - s * 0.34, cy + s * 0.12), (cx - s * 0.4, cy - s * 0.32)], "#ffffff")
    c.line([(cx - s * 0.18, cy), (cx - s * 0.03, cy + s * 0.15), (cx + s * 0.2, cy - s * 0.16)],
           P.BUTTONS["blue"][2], s * 0.1)


def ic_cards(c, cx, cy, s):
    for k, a in ((-1, -14), (0, 0), (1, 14)):
        w, h = s * 0.42, s * 0.6
        x, y = cx + k * s * 0.2, cy + abs(k) * s * 0.04
        ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
        pts = [(x + ca * dx - sa * dy, y + sa * dx + ca * dy) for dx, dy in
               ((-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2))]
        c.poly(pts, "#ffffff")
        c.poly([(x + (px - x) * 0.8, y + (py - y) * 0.8) for px, py in pts], "#f4e7c4")


def ic_home(c, cx, cy, s, left=True):
    # a stack of cards drawn at one side of a tiny table
    x = cx - s * 0.25 if left else cx + s * 0.25
    c.rrect(cx - s * 0.5, cy + s * 0.3, cx + s * 0.5, cy + s * 0.4, s * 0.04, (255, 255, 255, 160))
    c.rrect(x - s * 0.18, cy - s * 0.35, x + s * 0.18, cy + s * 0.2, s * 0.05, "#ffffff")
    c.rrect(x - s * 0.14, cy - s * 0.31, x + s * 0.14, cy + s * 0.16, s * 0.04, "#d9e8ff")


# ----------------------------------------------------------------------------------------------------------------
# screens' backgrounds, bars and panels

def main_bg():
    w, h = 480, 800
    img = _felt(w, h, seed=11)
    c = Canvas(w, h)
    c.img = img.resize(c.img.size, Image.BICUBIC)
    # faint suit pattern woven into the felt
    for j in range(0, 12):
        for i in range(0, 7):
            x = i * 80 + (40 if j % 2 else 0) - 20
            y = j * 80 - 20
            suit(c, (i + j) % 4, x, y, 22, color=(255, 255, 255, 9))
    return c


def table_cloth(w=320, h=320):
    """The wide table's cloth: a seamless tile of the felt, its colour a little inside the portrait background's
    centre, with the same faint suit pattern; repeated across a surface wider than the design."""
    import numpy as np
    from assetgen.draw import RES
    pw, ph = w * RES, h * RES
    c0 = np.array(rgba(P.FELT_CENTER)[:3], np.float32)
    c1 = np.array(rgba(P.FELT_EDGE)[:3], np.float32)
    tone = c0 * 0.78 + c1 * 0.22
    rng = np.random.default_rng(23)
    grain = rng.normal(0, 2.5, (ph, pw)).astype(np.float32)
    img = np.clip(tone[None, None, :] + grain[..., None], 0, 255).astype(np.uint8)
    c = Canvas(w, h)
    c.img = Image.fromarray(img, "RGB").convert("RGBA").resize(c.img.size, Image.NEAREST)
    # The pattern's period (four symbols across, four rows down) is the tile's: symbols cut at an edge go on
    # at the other.
    for j in range(-1, 5):
        for i in range(-1, 5):
            x = i * 80 + (40 if j % 2 else 0) - 20
            y = j * 80 - 20
            suit(c, (i + j) % 4, x, y, 22, color=(255, 255, 255, 9))
    return c


def top_bar(w=480, h=50):
    c = Canvas(w, h)
    c.paint(c.rrect_mask(0, 0, w, h - 3, 0), c.vgrad("#0e2a1d", "#05140d", 0, h - 3))
    c.paint(c.rrect_mask(0, 0, w, h - 3, 0), (255, 255, 255, 0))
    c.rrect(0, h - 3.5, w, h - 1.5, 0, c.vgrad(P.GOLD_LIGHT, P.GOLD_DARK, h - 3.5, h - 1.5))
    c.rrect(0, h - 1.5, w, h, 0, (0, 0, 0, 90))
    c.rrect(0, 0, w, 1.0, 0, (255, 255, 255, 30))
    return c


def gauge_bg(w, h):
    c = Canvas(w, h)
    c.rrect(0, 0, w, h, h / 2, fill="#0a1f15", border="#000000", bw=0)
    c.rrect(0.5, 0.5, w - 0.5, h - 0.5, h / 2, fill=c.vgrad("#050d09", "#1b3a2a"), border=(255, 214, 120, 130),
            bw=1.0)
    return c


def gauge_fill(w, h):
    c = Canvas(w, h)
    c.rrect(2, 2, w - 2, h - 2, (h - 4) / 2, fill=c.vgrad("#aef06d", "#2f9b2b", 2, h - 2))
    c.gloss(3, 2.3, w - 3, h - 3, (h - 5) / 2, strength=110)
    return c


def multi_segment(w, h, lit):
    c = Canvas(w, h)
    if lit:
        c.rrect(1, 1, w - 1, h - 1, 3, fill=c.vgrad("#ffe680", "#f08a17", 1, h - 1), border="#7a3b00", bw=1.0)
        c.gloss(2, 2, w - 2, h - 2, 2.5, strength=90)
    else:
        c.rrect(1, 1, w - 1, h - 1, 3, fill=c.vgrad("#15241c", "#26392f", 1, h - 1), border="#000000", bw=1.0)
    return c


def time_multi():
    w, h = 90, 30
    c = Canvas(w, h)
    c.rrect(1, 1, w - 1, h - 1, h / 2 - 1, fill=(0, 0, 0, 120), border=(255, 214, 120, 200), bw=1.2)
    c.ellipse(5, 4, 27, 26, fill="#ffffff", border=P.GOLD_DARK, bw=1.5)
    c.line([(16, 15), (16, 8.5)], "#333333", 1.6)
    c.line([(16, 15), (21, 17)], "#333333", 1.6)
    return c


def loading():
    c = Canvas(32, 32)
    for i in range(12):
        a = math.radians(i * 30 - 90)
        alpha = int(40 + 215 * (i / 11))
        x0, y0 = 16 + 7 * math.cos(a), 16 + 7 * math.sin(a)
        x1, y1 = 16 + 14 * math.cos(a), 16 + 14 * math.sin(a)
        c.line([(x0, y0), (x1, y1)], (255, 255, 255, alpha), 3.0)
    return c


def popup_frame():
    """The 48 x 48 nine-slice: an 18-unit rim with rounded corners and a flat, stretchable centre."""
    c = Canvas(48, 48)
    c.paint(c.rrect_mask(0, 0, 48, 48, 16), c.vgrad(P.GOLD_LIGHT, P.GOLD_DARK, 0, 48))
    c.paint(c.rrect_mask(4, 4, 44, 44, 12), P.PAPER_TOP)
    c.rrect(7, 7, 41, 41, 9, fill=P.PAPER_TOP, border=(201, 154, 60, 110), bw=1.0)
    return c


def title_logo():
    w, h = 380, 150
    c = Canvas(w, h)
    # fanned cards behind the word
    for k, (s, ang) in enumerate(((SPADE, -24), (HEART, -8), (CLUB, 8), (DIAMOND, 24))):
        cw, ch = 46, 64
        cx, cy = w / 2 + (k - 1.5) * 26, 44
        ca, sa = math.cos(math.radians(ang)), math.sin(math.radians(ang))
        pts = [(cx + ca * dx - sa * dy, cy + sa * dx + ca * dy) for dx, dy in
               ((-cw / 2, -ch / 2), (cw / 2, -ch / 2), (cw / 2, ch / 2), (-cw / 2, ch / 2))]
        m = c.poly_mask(pts)
        c.shadow(m, offset=(0, 2), blur=2, color=(0, 0, 0, 120))
        c.paint(m, "#8d9490")
        c.poly([(cx + (x - cx) * 0.96, cy + (y - cy) * 0.97) for x, y in pts], "#fdfdfb")
        suit(c, s, cx + sa * -6, cy - 8 + ca * 0, 22)
    c.text(w / 2, 96, "SPIDER", 50, fill=(P.GOLD_LIGHT, "#f0a020"), kind="bold", stroke="#3b2206", sw=4.0,
           shadow=(0, 3, (0, 0, 0, 150)), spacing=3)
    c.text(w / 2, 134, "SOLITAIRE", 24, fill="#ffffff", kind="bold", stroke="#0b2a1a", sw=3.0, spacing=6,
           shadow=(0, 2, (0, 0, 0, 140)))
    return c


def intro_logo():
    w, h = 320, 160
    c = Canvas(w, h)
    c.ellipse(w / 2 - 40, 8, w / 2 + 40, 88, fill=c.vgrad("#2e9b59", "#11552e", 8, 88), border="#0b3a20", bw=2)
    suit(c, SPADE, w / 2, 50, 44, color="#ffffff")
    c.text(w / 2, 114, "TARNWELL", 34, fill="#16402a", kind="bold", spacing=4)
    c.text(w / 2, 145, "GAMES", 16, fill="#2e8b57", kind="bold", spacing=8)
    return c


def bottom_bar():
    w, h = 480, 60
    c = Canvas(w, h)
    c.rrect(0, 0, w, 2.5, 0, c.vgrad(P.GOLD_LIGHT, P.GOLD_DARK, 0, 2.5))
    c.paint(c.rrect_mask(0, 2.5, w, h, 0), c.vgrad("#0e2a1d", "#05140d", 2.5, h))
    return c


def sidebar_bg():
    w, h = 300, 640
    c = Canvas(w, h)
    m = c.rrect_mask(0, 0, w + 30, h, 22)
    c.paint(m, c.vgrad(P.GOLD_LIGHT, P.GOLD_DARK))
    c.paint(c.rrect_mask(4, 4, w + 30, h - 4, 18), c.vgrad("#173f2b", "#0a2216"))
    c.text(w / 2 + 12, 40, "GAME SERVICES", 20, fill=P.GOLD_LIGHT, kind="bold", stroke="#000000", sw=1.5,
           spacing=1.5)
    c.rrect(40, 62, w - 16, 64, 1, (255, 214, 120, 120))
    for j in range(4):
        suit(c, j, 60 + j * 60, h - 50, 26, color=(255, 255, 255, 26))
    return c


def menu_tile(w, h, label, icon, style):
    """Big main-menu tile: an icon above its word."""
    c = Canvas(w, h)
    top, bottom, edge = P.BUTTONS[style]
    r = 20
    m = c.rrect_mask(2, 2, w - 2, h - 3, r)
    c.shadow(m, offset=(0, 2), blur=1.5, color=(0, 0, 0, 140))
    c.paint(c.rrect_mask(2, 2, w - 2, h - 4, r), edge)
    c.paint(c.rrect_mask(4.5, 4.5, w - 4.5, h - 6.5, r - 2.5), c.vgrad(top, bottom, 4.5, h - 6.5))
    c.gloss(6, 5, w - 6, h - 7, r - 4, strength=55)
    icon(c, w / 2, h * 0.4, h * 0.42)
    c.text(w / 2, h * 0.78, label, h * 0.19, fill="#ffffff", kind="bold", stroke=edge, sw=2.2, max_w=w - 20)
    return c


# ----------------------------------------------------------------------------------------------------------------
# result screens

def classic_result_bg():
    w, h = 440, 420
    c = panel(w, h)
    # the score layer sits on its row line (bottom-aligned), the time layer is centred on it
    rows = (("SCORE", 126 - 8, False), ("BEST", 158 - 8, True), ("TIME", 238, False), ("BEST", 266, True),
            ("MOVES", 330 - 8, False), ("BEST", 362 - 8, True))
    for label, y, best in rows:
        if best:
            c.text(48, y, label, 15, fill=P.YELLOW_TEXT, kind="bold", anchor="lm", stroke="#000000", sw=1.0)
        else:
            c.text(36, y, label, 20, fill="#ffffff", kind="bold", anchor="lm", stroke="#000000", sw=1.2)
    for y in (192, 298):
        c.rrect(30, y, w - 30, y + 1.5, 0.7, (255, 214, 120, 90))
    c.rrect(60, 92, w - 60, 93.5, 0.7, (255, 214, 120, 140))
    return c


def stage_result_bg():
    w, h = 440, 420
    c = panel(w, h)
    c.rrect(60, 130, w - 60, 131.5, 0.7, (255, 214, 120, 140))
    c.rrect(40, 300, w - 40, 301.5, 0.7, (255, 214, 120, 90))
    return c


def multi_result_bg():
    w, h = 440, 400
    c = panel(w, h)
    # the divider stops around the VS in the middle
    for y0, y1 in ((100, 168), (232, h - 40)):
        c.rrect(w / 2 - 0.75, y0, w / 2 + 0.75, y1, 0.7, (255, 214, 120, 90))
    return c


def balloon():
    w, h = 150, 80
    c = Canvas(w, h)
    body = c.rrect_mask(3, 3, w - 3, h - 18, 16)
    tail = c.poly_mask([(w * 0.38, h - 20), (w * 0.56, h - 20), (w * 0.44, h - 3)])
    from PIL import ImageChops
    m = ImageChops.lighter(body, tail)
    c.shadow(m, offset=(0, 1.5), blur=1.5, color=(0, 0, 0, 120))
    c.paint(m, P.GOLD_DARK)
    inner = ImageChops.lighter(c.rrect_mask(5, 5, w - 5, h - 20, 14),
                               c.poly_mask([(w * 0.4, h - 22), (w * 0.54, h - 22), (w * 0.445, h - 7)]))
    c.paint(inner, c.vgrad("#ffffff", "#f1e6c8", 5, h - 7))
    return c


def people():
    w, h = 64, 56
    c = Canvas(w, h)
    from PIL import ImageChops
    # the name label sits just under the figure, so the shoulders end 12 units above the bottom
    head = c.ellipse_mask(w / 2 - 12, 1, w / 2 + 12, 25)
    body = ImageChops.multiply(c.rrect_mask(w / 2 - 24, 27, w / 2 + 24, h + 18, 22), c.rrect_mask(0, 0, w, h - 12, 0))
    fig = ImageChops.lighter(head, body)
    c.paint(fig, c.vgrad("#e9f2ea", "#9fb8a8", 0, h))
    c.paint(ImageChops.subtract(fig, fig.filter(ImageFilter.MinFilter(c.s(1.5) | 1))), (10, 30, 20, 160))
    return c


def new_badge():
    w, h = 56, 28
    c = Canvas(w, h)
    c.rrect(1, 1, w - 1, h - 1, 10, fill=c.vgrad("#ff6b5e", "#c3201a", 1, h - 1), border="#ffffff", bw=1.6)
    c.text(w / 2, h / 2, "NEW", 15, fill="#ffffff", kind="bold", stroke="#7a0e0a", sw=1.0)
    return c


def watch():
    w, h = 56, 60
    c = Canvas(w, h)
    c.rrect(w / 2 - 7, 1, w / 2 + 7, 9, 2, P.GOLD_DARK)
    c.ellipse(4, 6, w - 4, h - 2, fill=c.vgrad(P.GOLD_LIGHT, P.GOLD_DARK, 6, h - 2), border="#5a3b08", bw=1.5)
    c.ellipse(9, 11, w - 9, h - 7, fill="#fffdf4")
    cx, cy = w / 2, (6 + h - 2) / 2
    for i in range(12):
        a = math.radians(i * 30)
        c.line([(cx + 17 * math.sin(a), cy - 17 * math.cos(a)), (cx + 19.5 * math.sin(a), cy - 19.5 * math.cos(a))],
               "#555555", 1.2)
    c.line([(cx, cy), (cx, cy - 14)], "#222222", 2.0)
    c.line([(cx, cy), (cx + 10, cy + 4)], "#222222", 2.0)
    c.ellipse(cx - 2, cy - 2, cx + 2, cy + 2, "#c3201a")
    return c


def big_star(w, lit):
    c = Canvas(w, w)
    if not lit:
        c.poly(star_points(w / 2, w / 2 + 2, w * 0.48, w * 0.24), (0, 0, 0, 90))
    star(c, w / 2, w / 2 + 1, w * 0.44, lit=lit)
    return c


def small_star(w, lit=True):
    c = Canvas(w, w)
    star(c, w / 2, w / 2 + 0.5, w * 0.46, lit=lit)
    return c


# ----------------------------------------------------------------------------------------------------------------
# stage selection

def stage_card(locked):
    w, h = 90, 100
    c = Canvas(w, h)
    m = c.rrect_mask(2, 2, w - 2, h - 3, 12)
    c.shadow(m, offset=(0, 2), blur=1.2, color=(0, 0, 0, 140))
    if locked:
        c.paint(c.rrect_mask(2, 2, w - 2, h - 4, 12), "#3a4540")
        c.paint(c.rrect_mask(4.5, 4.5, w - 4.5, h - 6.5, 10), c.vgrad("#7d8a84", "#55615b", 4.5, h - 6.5))
        cx, cy = w / 2, h / 2
        c.line([(cx - 11, cy - 2), (cx - 11, cy - 12)] +
               [(cx + 11 * math.cos(math.radians(a)), cy - 12 - 11 * math.sin(math.radians(a)))
                for a in range(180, -1, -15)] + [(cx + 11, cy - 2)], "#2e3532", 4.6)
        c.rrect(cx - 18, cy - 4, cx + 18, cy + 22, 4, fill=c.vgrad(P.GOLD_LIGHT, P.GOLD_DARK, cy - 4, cy + 22),
                border="#5a3b08", bw=1.2)
        c.ellipse(cx - 4, cy + 3, cx + 4, cy + 11, "#4a3206")
        c.rrect(cx - 1.6, cy + 8, cx + 1.6, cy + 17, 1, "#4a3206")
    else:
        c.paint(c.rrect_mask(2, 2, w - 2, h - 4, 12), c.vgrad(P.GOLD_LIGHT, P.GOLD_DARK, 2, h - 4))
        c.paint(c.rrect_mask(5, 5, w - 5, h - 7, 9.5), c.vgrad("#fffaf0", "#f1e2bd", 5, h - 7))
        suit(c, HEART, 14, 14, 10, color=(208, 32, 46, 70))
        suit(c, SPADE, w - 14, 14, 10, color=(27, 27, 31, 60))
        # a soft well under the three stars
        c.rrect(12, h * 0.75 + 6 - 11, w - 12, h * 0.75 + 6 + 11, 10, (120, 80, 20, 40))
    return c


def h_line():
    c = Canvas(40, 10)
    c.rrect(0, 2, 40, 8, 3, fill=c.vgrad(P.GOLD_LIGHT, P.GOLD_DARK, 2, 8), border="#5a3b08", bw=0.8)
    return c


def v_line():
    c = Canvas(10, 60)
    c.rrect(2, 0, 8, 60, 3, fill=P.GOLD_DARK, border="#5a3b08", bw=0.8)
    c.rrect(3.2, 0, 5.5, 60, 1, (255, 240, 190, 120))
    return c


def slash():
    c = Canvas(12, 20)
    c.line([(9, 2), (3, 18)], "#000000", 4.2)
    c.line([(9, 2), (3, 18)], P.YELLOW_TEXT, 2.4)
    return c


# ----------------------------------------------------------------------------------------------------------------
# consent

def agree_board():
    w, h = 480, 800
    img = _felt(w, h, seed=23)
    c = Canvas(w, h)
    c.img = img.resize(c.img.size, Image.BICUBIC)
    # the free band between the privacy row and the OK button (board y 74..350)
    c.ellipse(w / 2 - 30, 478, w / 2 + 30, 538, fill=c.vgrad("#2e9b59", "#11552e", 478, 538), border=P.GOLD_LIGHT,
              bw=2.0)
    suit(c, SPADE, w / 2, 508, 32, color="#ffffff")
    # Only Korean devices are asked to agree: the screen speaks Korean.
    c.text(w / 2, 580, "게임을 하려면 두 가지 모두 동의해 주세요.", 18, fill="#ffffff", kind="ko_bold",
           stroke="#0b2a1a", sw=1.5)
    c.text(w / 2, 610, "각 항목을 체크한 뒤 [동의하고 시작]을 누르세요.", 16, fill="#e8f3ea", kind="ko_regular")
    c.text(w / 2, 638, "[보기]를 누르면 전문을 읽을 수 있습니다.", 16, fill="#e8f3ea", kind="ko_regular")
    return c


AGREE_TEXT = [
    "환영합니다! 게임을 시작하기 전에 서비스",
    "이용약관과 개인정보 처리방침을 읽고",
    "동의해 주세요.",
    "",
    "서비스 이용약관은 게임과 멀티플레이, 리더보드,",
    "클라우드 저장 같은 온라인 기능을 이용하는",
    "규칙을 설명합니다.",
    "",
    "개인정보 처리방침은 어떤 정보(예: 게임 서비스",
    "프로필과 게임 기록)를 왜 수집하는지, 얼마나",
    "보관하는지, 삭제를 어떻게 요청하는지 설명합니다.",
    "",
    "저희는 개인정보를 절대 판매하지 않습니다.",
]


def agree_inboard():
    w, h = 440, 260
    c = panel(w, h, dark=False, r=14)
    c.text(w / 2, 28, "이용약관 및 개인정보 처리방침", 21, fill="#3b2a10", kind="ko_bold")
    c.rrect(40, 44, w - 40, 45.2, 0.6, (150, 110, 40, 160))
    c.text_lines(24, 54, AGREE_TEXT, 12.5, "#3b2a10", kind="ko_regular", line_h=14.6, max_w=w - 44)
    return c


def agree_check_row(text):
    w, h = 440, 70
    c = Canvas(w, h)
    c.rrect(1, 4, w - 1, h - 4, 12, fill=(255, 250, 235, 235), border=P.GOLD_DARK, bw=1.5)
    # check box at L + 30 (L is the left edge)
    c.rrect(30 - 13, h / 2 - 13, 30 + 13, h / 2 + 13, 4, fill="#ffffff", border="#6b5427", bw=1.8)
    c.text(56, h / 2 - 8, text[0], 15, fill="#2b1e08", kind="ko_bold", anchor="lm", max_w=250)
    c.text(56, h / 2 + 11, text[1], 12, fill="#6b5427", kind="ko_regular", anchor="lm", max_w=250)
    return c


def check_mark():
    c = Canvas(32, 32)
    c.line([(6, 16), (13, 24), (27, 6)], "#ffffff", 6.0)
    c.line([(6, 16), (13, 24), (27, 6)], "#1f9a3c", 3.6)
    return c


GDPR_CONTENT = [
    "We and our partners use your device's advertising",
    "identifier and game data to show ads that fit your",
    "interests and to measure how the game is used.",
    "You can withdraw your consent at any time in",
    "Options. Tap Learn more for details.",
]
GDPR_NOTICE = [
    "If you withdraw your consent, ads will no longer",
    "be personalised for you and the game will close",
    "now. When you start it again you can decide anew.",
    "",
    "Do you want to withdraw your consent?",
]


def gdpr_bg():
    w, h = 440, 440
    c = panel(w, h, dark=False, r=20)
    # under the title, which the screens place at 0.9 of the height from the bottom
    c.rrect(30, 0.18 * h - 1, w - 30, 0.18 * h + 0.5, 0.7, (150, 110, 40, 150))
    return c


def gdpr_text(lines, w=400, h=150):
    c = Canvas(w, h)
    lh = 22
    y0 = (h - lh * len(lines)) / 2 + lh / 2
    for i, s in enumerate(lines):
        c.text(w / 2, y0 + i * lh, s, 14.5, fill="#3b2a10", kind="regular", max_w=w - 8)
    return c


def gdpr_title(s, w, h):
    c = Canvas(w, h)
    c.text(w / 2, h / 2, s, 24, fill="#3b2a10", kind="bold", max_w=w - 4)
    return c


# ----------------------------------------------------------------------------------------------------------------
# effects

def stardust():
    c = Canvas(32, 32)
    m = c.poly_mask(star_points(16, 16.5, 14, 5.5, n=4, rot=-90))
    c.paint(m.filter(ImageFilter.GaussianBlur(c.s(1.6))), (255, 255, 255, 255))
    c.paint(m, (255, 255, 255, 255))
    c.ellipse(11, 11.5, 21, 21.5, (255, 255, 255, 255))
    return c


# ----------------------------------------------------------------------------------------------------------------
# catalogue

# The pictures a wide table draws enlarged, which also come at four times their size under 4x/.
FINEST = ("game/game_img_emptycellbg.png", "game/game_img_hintbg.png")


def finest(name):
    return name.startswith("card/") or name in FINEST


def catalogue():
    """[(name, width, height, draw)] for every picture, in a stable order."""
    out = []

    def add(name, w, h, fn):
        out.append((name, w, h, fn))

    # cards
    for s in range(4):
        for r in range(13):
            add("card/card_%d_%d.png" % (s, r), CARD_W, CARD_H, lambda s=s, r=r: card_face(s, r))
    add("card/card.png", CARD_W, CARD_H, card_back)

    # table and its bars
    add("global/global_img_mainbg.png", 480, 800, main_bg)
    add("global/global_img_tablecloth.png", 320, 320, table_cloth)
    add("game/game_img_emptycellbg.png", CARD_W, CARD_H, empty_cell)
    add("game/game_img_hintbg.png", 56, 74, lambda: hint_glow(56, 74))
    add("game/game_img_topbarbg.png", 480, 50, top_bar)
    add("game/game_btn_hint.png", 48, 40, lambda: icon_button(48, 40, ic_bulb, "orange", round_=False))
    add("game/game_btn_undo.png", 48, 40, lambda: icon_button(48, 40, ic_undo, "blue", round_=False))
    add("game/game_btn_pause.png", 40, 40, lambda: icon_button(40, 40, ic_pause, "green"))
    for i, (a, b) in enumerate((("1 SUIT", "EASY"), ("2 SUITS", "NORMAL"), ("4 SUITS", "HARD"))):
        add("game/game_btn_lv%d.png" % i, 300, 96, lambda i=i, a=a, b=b: level_button(i, a, b))
    add("game/game_fnt_topnum.png", 100, 14, lambda: digits(10, 14, "#ffffff", px=13.5, sw=0.9))
    add("game/game_img_colon.png", 6, 14, lambda: separator(6, 14, "#ffffff", sw=0.8))
    add("game/game_img_comma.png", 5, 14, lambda: separator(5, 14, "#ffffff", sw=0.7, comma=True))
    add("game/game_text_time.png", 44, 16, lambda: text_picture(44, 16, "TIME", px=13, fill=P.YELLOW_TEXT))
    add("game/game_text_move.png", 48, 16, lambda: text_picture(48, 16, "MOVE", px=13, fill=P.YELLOW_TEXT))
    add("game/game_text_score.png", 56, 16, lambda: text_picture(56, 16, "SCORE", px=13, fill=P.YELLOW_TEXT))
    add("game/game_text_stage.png", 50, 16, lambda: text_picture(50, 16, "STAGE", px=13, fill=P.YELLOW_TEXT))
    add("game/game_img_gaugebg.png", 300, 14, lambda: gauge_bg(300, 14))
    add("game/game_img_gauge.png", 300, 14, lambda: gauge_fill(300, 14))
    for k in (1, 2, 3):
        add("game/game_img_disstar%d.png" % k, 22, 22, lambda: small_star(22, lit=False))
        add("game/game_img_enstar%d.png" % k, 22, 22, lambda: small_star(22, lit=True))
    add("game/game_img_multigaugebg.png", 16, 22, lambda: multi_segment(16, 22, False))
    add("game/game_img_multigauge.png", 16, 22, lambda: multi_segment(16, 22, True))
    add("game/game_img_timemulti.png", 90, 30, time_multi)
    add("game/game_img_loading.png", 32, 32, loading)

    # pause popup and options
    add("global/global_popup_bg.png", 48, 48, popup_frame)
    add("game/gamepause_btn_continue.png", 300, 56, lambda: button(300, 56, "CONTINUE", "green", icon=ic_play))
    add("game/gamepause_btn_menu.png", 300, 56, lambda: button(300, 56, "MAIN MENU", "blue", icon=ic_menu))
    add("game/gamepause_btn_newgame.png", 300, 56, lambda: button(300, 56, "NEW GAME", "orange", icon=ic_cards))
    add("game/gamepause_btn_retry.png", 300, 56, lambda: button(300, 56, "RESTART", "orange", icon=ic_undo))
    add("game/gamepause_btn_stageselect.png", 300, 56,
        lambda: button(300, 56, "STAGE SELECT", "blue", icon=ic_grid))
    add("menu/option_btn_soundon.png", 300, 56,
        lambda: button(300, 56, "SOUND ON", "green", icon=lambda c, x, y, s: ic_speaker(c, x, y, s, True)))
    add("menu/option_btn_soundoff.png", 300, 56,
        lambda: button(300, 56, "SOUND OFF", "grey", icon=lambda c, x, y, s: ic_speaker(c, x, y, s, False)))
    add("menu/option_btn_emptydealon.png", 300, 56,
        lambda: button(300, 56, "DEAL ON EMPTY: ON", "green", icon=ic_cards, px=19))
    add("menu/option_btn_emptydealoff.png", 300, 56,
        lambda: button(300, 56, "DEAL ON EMPTY: OFF", "grey", icon=ic_cards, px=19))
    add("menu/option_btn_homeleft.png", 150, 56,
        lambda: button(150, 56, "LEFT", "blue", icon=lambda c, x, y, s: ic_home(c, x, y, s, True)))
    add("menu/option_btn_homeright.png", 150, 56,
        lambda: button(150, 56, "RIGHT", "blue", icon=lambda c, x, y, s: ic_home(c, x, y, s, False)))
    add("menu/option_btn_info.png", 300, 56, lambda: button(300, 56, "INFORMATION", "blue", icon=ic_info))
    add("mainmenu/option_btn_gdpr.webp", 300, 56, lambda: button(300, 56, "PRIVACY CONSENT", "blue",
                                                                  icon=ic_shield, px=21))
    add("global/global_btn_cancle.png", 44, 44, lambda: icon_button(44, 44, ic_close, "red"))
    add("global/global_btn_back.png", 52, 40, lambda: icon_button(52, 40, ic_back, "green", round_=False))
    add("global/global_btn_smallok.png", 130, 52, lambda: button(130, 52, "OK", "green"))
    add("global/global_btn_smallyes.png", 130, 52, lambda: button(130, 52, "YES", "green"))
    add("global/global_btn_smallno.png", 130, 52, lambda: button(130, 52, "NO", "red"))

    # intro and main menu
    add("intro/intro_img_ci.png", 320, 160, intro_logo)
    add("menu/mainmenu_img_title.png", 380, 150, title_logo)
    add("menu/mainmenu_btn_classic.png", 210, 130, lambda: menu_tile(210, 130, "CLASSIC", ic_cards, "orange"))
    add("menu/mainmenu_btn_stage.png", 210, 130, lambda: menu_tile(210, 130, "STAGE", ic_grid, "green"))
    add("menu/mainmenu_btn_achieve.webp", 210, 110, lambda: menu_tile(210, 110, "ACHIEVEMENTS", ic_trophy, "blue"))
    add("menu/mainmenu_btn_leader.webp", 210, 110, lambda: menu_tile(210, 110, "LEADERBOARDS", ic_bars, "blue"))
    add("menu/mainmenu_btn_moregame.png", 240, 60, lambda: button(240, 60, "MORE GAMES", "purple", icon=ic_grid))
    add("menu/mainmenu_btn_option.png", 44, 44, lambda: icon_button(44, 44, ic_gear, "blue"))
    add("menu/mainmenu_img_bottom.png", 480, 60, bottom_bar)
    add("more/more_480x800.webp", 44, 44, lambda: icon_button(44, 44, ic_grid, "purple"))
    add("menu/mainmenu_sidebar_share.png", 44, 44, lambda: icon_button(44, 44, ic_share, "green"))
    add("menu/mainmeu_btn_youtube_480x800.webp", 44, 44, lambda: icon_button(44, 44, ic_play, "orange"))
    add("menu/mainmenu_btn_facebook.png", 44, 44, lambda: icon_button(44, 44, ic_people, "blue"))
    add("menu/mainmenu_sidebar_control.png", 44, 44, lambda: icon_button(44, 44, ic_menu, "orange"))
    add("menu/mainmenu_img_sidebarbg.png", 300, 640, sidebar_bg)
    add("menu/mainmenu_slidebar_achieve_0.png", 220, 80,
        lambda: button(220, 80, "ACHIEVEMENTS", "blue", icon=ic_trophy, px=19))
    add("menu/mainmenu_slidebar_leader_0.png", 220, 80,
        lambda: button(220, 80, "LEADERBOARDS", "blue", icon=ic_bars, px=19))
    add("menu/mainmenu_sidebar_signin.png", 220, 64, lambda: button(220, 64, "SIGN IN", "green", icon=ic_people))
    add("menu/mainmenu_sidebar_signout.png", 220, 64, lambda: button(220, 64, "SIGN OUT", "grey", icon=ic_people))
    add("more/ani/gameexit_btn_yes.png", 120, 56, lambda: button(120, 56, "YES", "green"))
    add("more/ani/moregame.png", 150, 56, lambda: button(150, 56, "MORE GAMES", "purple", px=18))
    add("more/ani/gameexit_btn_no.png", 120, 56, lambda: button(120, 56, "NO", "red"))

    # results
    add("result/result_img_classicbg.png", 440, 420, classic_result_bg)
    add("result/result_img_stagebg.png", 440, 420, stage_result_bg)
    add("result/result_img_multibg.png", 440, 400, multi_result_bg)
    for lv, s in ((1, "1 SUIT"), (2, "2 SUITS"), (3, "4 SUITS")):
        add("result/result_text_lv%d.png" % lv, 240, 40,
            lambda s=s: text_picture(240, 40, s, px=30, fill=(P.GOLD_LIGHT, "#f0a020"), stroke="#3b2206"))
    add("result/result_text_classicwnum.png", 110, 16, lambda: digits(11, 16, "#ffffff", px=15.5, sw=1.0))
    add("result/result_text_classicynum.png", 110, 16, lambda: digits(11, 16, P.YELLOW_TEXT, px=15.5, sw=1.0))
    add("result/result_text_wcomma.png", 6, 16, lambda: separator(6, 16, "#ffffff", sw=0.8, comma=True))
    add("result/result_text_ycomma.png", 6, 16, lambda: separator(6, 16, P.YELLOW_TEXT, sw=0.8, comma=True))
    add("result/result_text_classicwcolon.png", 6, 16, lambda: separator(6, 16, "#ffffff", sw=0.8))
    add("result/result_text_classicycolon.png", 6, 16, lambda: separator(6, 16, P.YELLOW_TEXT, sw=0.8))
    add("result/result_text_stagewnum.png", 320, 41, lambda: digits(32, 41, "#ffffff", px=40, sw=2.2))
    add("result/result_text_stagewcolon.png", 14, 41, lambda: separator(14, 41, "#ffffff", sw=2.0))
    add("result/result_text_stageynum.png", 240, 31, lambda: digits(24, 31, P.YELLOW_TEXT, px=30, sw=1.8))
    add("result/result_text_stageycolon.png", 10, 31, lambda: separator(10, 31, P.YELLOW_TEXT, sw=1.6))
    add("result/result_img_new.png", 56, 28, new_badge)
    add("result/result_img_share.png", 56, 56, lambda: icon_button(56, 56, ic_share, "orange"))
    add("result/result_btn_menu.png", 136, 56, lambda: button(136, 56, "MENU", "blue"))
    add("result/result_btn_newgame.png", 136, 56, lambda: button(136, 56, "NEW GAME", "orange", px=20))
    add("result/result_btn_retry.png", 136, 56, lambda: button(136, 56, "RETRY", "green"))
    add("result/result_btn_next.png", 136, 56, lambda: button(136, 56, "NEXT", "orange"))
    add("result/result_text_stage.png", 150, 40,
        lambda: text_picture(150, 40, "STAGE", px=34, fill=(P.GOLD_LIGHT, "#f0a020"), stroke="#3b2206"))
    add("result/result_img_disstar.png", 80, 80, lambda: big_star(80, False))
    add("result/result_img_enstar.png", 80, 80, lambda: big_star(80, True))
    add("result/result_img_watch.png", 56, 60, watch)
    add("result/result_text_best.png", 96, 32, lambda: text_picture(96, 32, "BEST", px=26, fill=P.YELLOW_TEXT))
    add("result/result_text_vs.png", 80, 50,
        lambda: text_picture(80, 50, "VS", px=42, fill=("#ffef9a", "#f08a17"), stroke="#4a1c00", sw=3))
    add("result/result_img_speechballoon.png", 150, 80, balloon)
    add("result/result_img_peopleshadow.png", 64, 56, people)
    add("result/result_text_win.png", 260, 70,
        lambda: text_picture(260, 70, "YOU WIN!", px=52, fill=("#fff6a0", "#f5a623"), stroke="#4a1c00", sw=4))
    add("result/result_text_lose.png", 260, 70,
        lambda: text_picture(260, 70, "YOU LOSE", px=52, fill=("#d8e4ff", "#7d93c8"), stroke="#16213d", sw=4))
    add("result/result_text_draw.png", 260, 70,
        lambda: text_picture(260, 70, "DRAW", px=52, fill=("#f2f2f2", "#b5b5b5"), stroke="#2d2d2d", sw=4))
    add("result/result_text_smallwin.png", 110, 36,
        lambda: text_picture(110, 36, "WIN", px=28, fill="#f5a623", stroke="#4a1c00", sw=2))
    add("result/result_text_smalllose.png", 110, 36,
        lambda: text_picture(110, 36, "LOSE", px=28, fill="#6f86bf", stroke="#16213d", sw=2))
    add("result/result_text_smalldraw.png", 110, 36,
        lambda: text_picture(110, 36, "DRAW", px=28, fill="#9a9a9a", stroke="#2d2d2d", sw=2))

    # stage selection
    add("stageselect/stageselect_img_stagecardbg.png", 90, 100, lambda: stage_card(False))
    add("stageselect/stageselect_img_lock.png", 90, 100, lambda: stage_card(True))
    add("stageselect/stageselect_img_starenable.png", 24, 24, lambda: small_star(24))
    add("stageselect/stageselect_img_horizontalline.png", 40, 10, h_line)
    add("stageselect/stageselect_img_verticalityline.png", 10, 60, v_line)
    add("stageselect/stageselect_img_toppannelstar.png", 32, 32, lambda: small_star(32))
    add("stageselect/stageselect_img_numslash.png", 12, 20, slash)
    add("stageselect/stageselect_text_yellownum.png", 140, 17,
        lambda: digits(14, 17, P.YELLOW_TEXT, px=16.5, sw=1.0))
    add("stageselect/stageselect_text_rednum.png", 200, 25,
        lambda: digits(20, 25, "#d0202e", stroke="#ffffff", px=24, sw=1.6))

    # consent
    add("agree/Board.png", 480, 800, agree_board)
    add("agree/InBoard.png", 440, 260, agree_inboard)
    add("agree/CheckButton_Service.png", 440, 70,
        lambda: agree_check_row(("서비스 이용약관에 동의합니다", "(필수)")))
    add("agree/CheckButton_Privacy.png", 440, 70,
        lambda: agree_check_row(("개인정보 처리방침에 동의합니다", "개인정보 수집 및 이용 동의 (필수)")))
    add("agree/LinkButton.png", 90, 40, lambda: button(90, 40, "보기", "blue", px=17, kind="ko_bold"))
    add("agree/OkButton.png", 280, 64, lambda: button(280, 64, "동의하고 시작", "green", px=23, kind="ko_bold"))
    add("agree/Check.png", 32, 32, check_mark)
    add("gdpr/gdpr_img_bg.webp", 440, 440, gdpr_bg)
    add("gdpr/gdpr_text_title.webp", 280, 40, lambda: gdpr_title("Your privacy choices", 280, 40))
    add("gdpr/gdpr_text_content.webp", 400, 150, lambda: gdpr_text(GDPR_CONTENT))
    add("gdpr/gdpr_text_titlenotice.webp", 400, 40, lambda: gdpr_title("Withdraw your consent?", 400, 40))
    add("gdpr/gdpr_text_notice.webp", 400, 150, lambda: gdpr_text(GDPR_NOTICE))
    add("gdpr/gdpr_btn_learnmore.webp", 120, 36, lambda: button(120, 36, "LEARN MORE", "blue", px=14))
    add("gdpr/gdpr_btn_agreetext.webp", 240, 56, lambda: button(240, 56, "I AGREE", "green"))
    add("gdpr/gdpr_btn_readagree.webp", 180, 52, lambda: button(180, 52, "KEEP CONSENT", "green", px=18))
    add("gdpr/gdpr_btn_disagree.webp", 180, 52, lambda: button(180, 52, "WITHDRAW", "red", px=19))
    add("gdpr/gdpr_btn_yes.webp", 150, 52, lambda: button(150, 52, "YES", "red"))
    add("gdpr/gdpr_btn_no.webp", 150, 52, lambda: button(150, 52, "NO", "green"))

    # flags
    for code in flags.CODES:
        add("flag/%s.png" % code, flags.W, flags.H, lambda code=code: flags.draw(code))
    add("flag/none.png", flags.W, flags.H, flags.draw_none)

    # effects
    add("effect/stardust.png", 32, 32, stardust)
    return out


def level_button(i, a, b):
    w, h = 300, 96
    style = ("green", "blue", "red")[i]
    c = button(w, h, "", style, radius=26)
    edge = P.BUTTONS[style][2]
    # suit badges: as many suits as the level plays
    suits_shown = ((SPADE,), (SPADE, HEART), (SPADE, HEART, CLUB, DIAMOND))[i]
    n = len(suits_shown)
    r = (19, 17, 14)[i]
    zone = (18, 118)
    step = min(2 * r + 2, (zone[1] - zone[0] - 2 * r) / max(1, n - 1)) if n > 1 else 0
    x0 = (zone[0] + zone[1]) / 2 - step * (n - 1) / 2
    for k, s in enumerate(suits_shown):
        x = x0 + k * step
        c.ellipse(x - r, h / 2 - r - 1, x + r, h / 2 + r - 1, "#ffffff", border=edge, bw=1.4)
        suit(c, s, x, h / 2 - 1, r * 1.15)
    tx = (zone[1] + w - 10) / 2
    c.text(tx, h / 2 - 12, a, 32, fill="#ffffff", kind="bold", stroke=edge, sw=2.4)
    c.text(tx, h / 2 + 21, b, 17, fill="#fff3c4", kind="bold", stroke=edge, sw=1.6, spacing=2)
    return c


