"""Drawing helpers shared by every picture: supersampled shapes, gradients, outlined text.

Everything is drawn at SS times the final size and reduced once, which gives clean edges on the small
phone-sized pictures without any per-shape antialiasing code.
"""
import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SS = 4
# Final pixels per picture pixel: 1 for the pictures the layout is written in, 2 for the sharper set drawn on
# windows that show a design unit with two pixels or more. Coordinates stay in picture pixels either way.
RES = 1


def set_resolution(res):
    global RES
    RES = res

FONTS = {
    "bold": "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "regular": "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "condensed": "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf",
    "serif": "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf",
    # Hangul, for the pictures only Korean devices show (the terms agreement)
    "ko_bold": "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf",
    "ko_regular": "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
}
_font_cache = {}


def font(kind, px):
    """A font at px pixels of the supersampled canvas. BASIC layout keeps output independent of libraqm."""
    key = (kind, int(px))
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(FONTS[kind], int(px), layout_engine=ImageFont.Layout.BASIC)
    return _font_cache[key]


def rgba(c, a=None):
    if isinstance(c, str):
        c = c.lstrip("#")
        c = tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))
    if len(c) == 3:
        c = (*c, 255 if a is None else a)
    elif a is not None:
        c = (*c[:3], a)
    return tuple(int(v) for v in c)


def mix(a, b, t):
    a, b = rgba(a), rgba(b)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


class Canvas:
    """A supersampled RGBA canvas; coordinates are in final pixels (floats are fine)."""

    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SS * RES, h * SS * RES), rgba(bg))

    # --- low level -------------------------------------------------------------------------------------------
    @staticmethod
    def s(v):
        return int(round(v * SS * RES))

    def box(self, x0, y0, x1, y1):
        return [self.s(x0), self.s(y0), self.s(x1) - 1, self.s(y1) - 1]

    def mask(self):
        return Image.new("L", self.img.size, 0)

    def paint(self, mask, fill):
        """Composite fill (a colour or an RGBA image of the canvas size) through mask."""
        if isinstance(fill, Image.Image):
            layer = fill.copy()
        else:
            layer = Image.new("RGBA", self.img.size, rgba(fill))
        layer.putalpha(ImageChops.multiply(mask, layer.getchannel("A")))
        self.img = Image.alpha_composite(self.img, layer)

    # --- shapes --------------------------------------------------------------------------------------------
    def rrect_mask(self, x0, y0, x1, y1, r):
        m = self.mask()
        ImageDraw.Draw(m).rounded_rectangle(self.box(x0, y0, x1, y1), radius=self.s(r), fill=255)
        return m

    def ellipse_mask(self, x0, y0, x1, y1):
        m = self.mask()
        ImageDraw.Draw(m).ellipse(self.box(x0, y0, x1, y1), fill=255)
        return m

    def poly_mask(self, pts):
        m = self.mask()
        ImageDraw.Draw(m).polygon([(self.s(x), self.s(y)) for x, y in pts], fill=255)
        return m

    def vgrad(self, top, bottom, y0=0, y1=None):
        """A vertical gradient image of the canvas size from y0 to y1 (final pixels)."""
        y1 = self.h if y1 is None else y1
        g = Image.new("RGBA", (1, self.img.size[1]))
        top, bottom = rgba(top), rgba(bottom)
        for y in range(self.img.size[1]):
            t = min(1.0, max(0.0, (y / SS - y0) / max(1e-6, (y1 - y0))))
            g.putpixel((0, y), mix(top, bottom, t))
        return g.resize(self.img.size)

    def rrect(self, x0, y0, x1, y1, r, fill, border=None, bw=0.0):
        """A rounded rectangle; the border is a ring, so a transparent fill leaves the inside untouched."""
        inner = self.rrect_mask(x0 + bw, y0 + bw, x1 - bw, y1 - bw, max(0.0, r - bw)) if bw > 0 else None
        if border is not None and bw > 0:
            self.paint(ImageChops.subtract(self.rrect_mask(x0, y0, x1, y1, r), inner), border)
        self.paint(inner if inner is not None else self.rrect_mask(x0, y0, x1, y1, r), fill)

    def ellipse(self, x0, y0, x1, y1, fill, border=None, bw=0.0):
        inner = self.ellipse_mask(x0 + bw, y0 + bw, x1 - bw, y1 - bw) if bw > 0 else None
        if border is not None and bw > 0:
            self.paint(ImageChops.subtract(self.ellipse_mask(x0, y0, x1, y1), inner), border)
        self.paint(inner if inner is not None else self.ellipse_mask(x0, y0, x1, y1), fill)

    def poly(self, pts, fill):
        self.paint(self.poly_mask(pts), fill)

    def line(self, pts, fill, width):
        m = self.mask()
        ImageDraw.Draw(m).line([(self.s(x), self.s(y)) for x, y in pts], fill=255, width=self.s(width),
                               joint="curve")
        self.paint(m, fill)

    def shadow(self, mask, offset=(0, 1.5), blur=2.0, color=(0, 0, 0, 110)):
        sh = mask.filter(ImageFilter.GaussianBlur(self.s(blur))) if blur > 0 else mask
        sh = sh.transform(sh.size, Image.AFFINE, (1, 0, -self.s(offset[0]), 0, 1, -self.s(offset[1])))
        self.paint(sh, color)

    def gloss(self, x0, y0, x1, y1, r, strength=70):
        """A soft light band on the upper half of a rounded shape."""
        m = self.rrect_mask(x0, y0, x1, y1, r)
        g = Image.new("L", m.size, 0)
        d = ImageDraw.Draw(g)
        hy = self.s(y0 + (y1 - y0) * 0.5)
        for y in range(self.s(y0), hy):
            t = (y - self.s(y0)) / max(1, hy - self.s(y0))
            d.line([(0, y), (m.size[0], y)], fill=int(strength * (1 - t)))
        self.paint(ImageChops.multiply(m, g), (255, 255, 255, 255))

    # --- text ----------------------------------------------------------------------------------------------
    def text(self, cx, cy, s, px, fill="#ffffff", kind="bold", stroke=None, sw=0.0, anchor="mm", shadow=None,
             spacing=0.0, max_w=None):
        """Text centred (by anchor) at (cx, cy); px is the cap-ish size in final pixels."""
        size = px
        f = font(kind, self.s(size))
        if max_w is not None:
            while size > 4 and self._text_w(s, f, spacing) > self.s(max_w):
                size -= 0.5
                f = font(kind, self.s(size))
        if shadow is not None:
            m = self.mask()
            self._draw_text(ImageDraw.Draw(m), cx + shadow[0], cy + shadow[1], s, f, 255, anchor, spacing,
                            self.s(sw))
            self.paint(m.filter(ImageFilter.GaussianBlur(self.s(0.6))), shadow[2])
        m = self.mask()
        if stroke is not None and sw > 0:
            self._draw_text(ImageDraw.Draw(m), cx, cy, s, f, 255, anchor, spacing, self.s(sw))
            self.paint(m, stroke)
            m = self.mask()
        self._draw_text(ImageDraw.Draw(m), cx, cy, s, f, 255, anchor, spacing, 0)
        if isinstance(fill, tuple) and len(fill) == 2 and not isinstance(fill[0], int):
            self.paint(m, self.vgrad(fill[0], fill[1], cy - px * 0.6, cy + px * 0.6))
        else:
            self.paint(m, fill)

    @staticmethod
    def _text_w(s, f, spacing):
        if spacing == 0:
            return f.getlength(s)
        return sum(f.getlength(ch) for ch in s) + spacing * SS * RES * (len(s) - 1)

    def _draw_text(self, d, cx, cy, s, f, fill, anchor, spacing, sw):
        if spacing == 0:
            d.text((self.s(cx), self.s(cy)), s, font=f, fill=fill, anchor=anchor, stroke_width=sw,
                   stroke_fill=fill)
            return
        total = self._text_w(s, f, spacing)
        x = self.s(cx) - total / 2 if anchor[0] == "m" else self.s(cx)
        for ch in s:
            d.text((x, self.s(cy)), ch, font=f, fill=fill, anchor="l" + anchor[1], stroke_width=sw,
                   stroke_fill=fill)
            x += f.getlength(ch) + spacing * SS * RES

    def text_lines(self, x, y, lines, px, fill, kind="regular", line_h=None, anchor="la", max_w=None):
        line_h = px * 1.3 if line_h is None else line_h
        for i, s in enumerate(lines):
            self.text(x, y + i * line_h, s, px, fill=fill, kind=kind, anchor=anchor, max_w=max_w)

    # --- output --------------------------------------------------------------------------------------------
    def paste(self, other, x, y):
        """Composite another Canvas at final-pixel offset (x, y)."""
        self.img.alpha_composite(other.img, (self.s(x), self.s(y)))

    def final(self):
        return self.img.resize((self.w * RES, self.h * RES), Image.LANCZOS)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90.0):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts
