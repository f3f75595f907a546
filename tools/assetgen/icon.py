"""The program's icon for the desktop's menus, in every size of the hicolor theme.

Each size is drawn from the same shapes at that size (not scaled down from the largest), so the small ones stay
crisp: a felt tile with a gold rim, a card back and an ace of spades fanned over it.
"""
import os

from PIL import Image

from assetgen import palette as P
from assetgen.draw import SS, Canvas
from assetgen.suits import SPADE, suit

APP_ID = "org.tencolumns.Spider"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)


def _card(s, x0, y0, x1, y1, back):
    c = Canvas(s, s)
    w = x1 - x0
    r = w * 0.12
    c.shadow(c.rrect_mask(x0, y0, x1, y1, r), offset=(0, s * 0.012), blur=s * 0.015, color=(0, 0, 0, 120))
    c.rrect(x0, y0, x1, y1, r, fill="#fdfdfb", border="#7a8580", bw=max(0.5, w * 0.02))
    if back:
        inset = w * 0.07
        c.rrect(x0 + inset, y0 + inset, x1 - inset, y1 - inset, r * 0.7,
                fill=c.vgrad(P.BACK_TOP, P.BACK_BOTTOM, y0, y1))
        if s >= 32:
            cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
            suit(c, SPADE, cx, cy, w * 0.32, color=P.GOLD_LIGHT)
    else:
        suit(c, SPADE, (x0 + x1) / 2, (y0 + y1) / 2 + w * 0.04, w * 0.62)
        if s >= 48:
            c.text(x0 + w * 0.1, y0 + w * 0.06, "A", w * 0.26, fill="#1b1b1f", kind="condensed", anchor="lt")
    return c


def _rotated(c, degrees, s):
    """The card canvas turned about the tile's lower middle, as a hand fans its cards."""
    centre = (c.s(s * 0.5), c.s(s * 0.9))
    c.img = c.img.rotate(degrees, resample=Image.BICUBIC, center=centre)
    return c


def draw(s):
    c = Canvas(s, s)
    m = 0.04 * s
    c.rrect(m, m, s - m, s - m, s * 0.2, fill=c.vgrad(P.FELT_CENTER, P.FELT_EDGE), border=P.GOLD_DARK,
            bw=max(1.0, s * 0.035))
    w, h = s * 0.42, s * 0.58
    x0, y0 = (s - w) / 2, s * 0.19
    for degrees, back in ((14, True), (-10, False)):
        card = _rotated(_card(s, x0, y0, x0 + w, y0 + h, back), degrees, s)
        c.img = Image.alpha_composite(c.img, card.img)
    return c.final()


def write_all(out):
    """Writes <out>/<N>x<N>/apps/<APP_ID>.png for every size; returns how many."""
    assert SS > 0
    for s in SIZES:
        folder = os.path.join(out, "%dx%d" % (s, s), "apps")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, APP_ID + ".png")
        tmp = path + ".tmp"
        draw(s).save(tmp, "PNG", optimize=False, compress_level=9)
        os.replace(tmp, path)
    return len(SIZES)
