"""Suit symbols and small icons, drawn as masks on a Canvas so they scale to any size."""
import math

from PIL import ImageDraw

from assetgen.draw import Canvas

SPADE, HEART, CLUB, DIAMOND = 0, 1, 2, 3
RED = "#d0202e"
BLACK = "#1b1b1f"


def suit_color(suit):
    return RED if suit in (HEART, DIAMOND) else BLACK


def _heart_pts(cx, cy, size, flip=False):
    """Outline of a heart of height size centred on (cx, cy); flip turns it upside down (spade body)."""
    pts = []
    n = 120
    for i in range(n):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((x, y))
    ys = [p[1] for p in pts]
    sc = size / (max(ys) - min(ys))
    midy = (max(ys) + min(ys)) / 2
    out = []
    for x, y in pts:
        yy = (y - midy) * sc
        out.append((cx + x * sc, cy + (yy if flip else -yy)))
    return out


def suit_mask(c: Canvas, suit, cx, cy, size):
    """Mask of a suit symbol about size final pixels tall centred at (cx, cy)."""
    m = c.mask()
    d = ImageDraw.Draw(m)
    S = c.s

    def poly(pts):
        d.polygon([(S(x), S(y)) for x, y in pts], fill=255)

    def ell(x0, y0, x1, y1):
        d.ellipse([S(x0), S(y0), S(x1), S(y1)], fill=255)

    h = size
    if suit == HEART:
        poly(_heart_pts(cx, cy + h * 0.02, h * 0.95))
    elif suit == DIAMOND:
        poly([(cx, cy - h / 2), (cx + h * 0.36, cy), (cx, cy + h / 2), (cx - h * 0.36, cy)])
    elif suit == SPADE:
        body = _heart_pts(cx, cy - h * 0.1, h * 0.78, flip=True)
        poly(body)
        poly([(cx, cy + h * 0.08), (cx + h * 0.2, cy + h * 0.5), (cx - h * 0.2, cy + h * 0.5)])
    elif suit == CLUB:
        r = h * 0.22
        ell(cx - r, cy - h / 2, cx + r, cy - h / 2 + 2 * r)
        ell(cx - h * 0.46, cy - h * 0.12, cx - h * 0.46 + 2 * r, cy - h * 0.12 + 2 * r)
        ell(cx + h * 0.46 - 2 * r, cy - h * 0.12, cx + h * 0.46, cy - h * 0.12 + 2 * r)
        poly([(cx - h * 0.1, cy - h * 0.1), (cx + h * 0.1, cy - h * 0.1), (cx + h * 0.06, cy + h * 0.1),
              (cx - h * 0.06, cy + h * 0.1)])
        poly([(cx, cy + h * 0.02), (cx + h * 0.2, cy + h * 0.5), (cx - h * 0.2, cy + h * 0.5)])
    return m


def suit(c: Canvas, s, cx, cy, size, color=None):
    c.paint(suit_mask(c, s, cx, cy, size), color or suit_color(s))
