#!/usr/bin/python3
"""Writes one PNG showing every picture of assets/manifest.txt with its name and size, for review.

    tools/contact_sheet.py [--assets DIR] [--out FILE] [--only PREFIX]
"""
import argparse
import os

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONT = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"


def checker(w, h, k=8):
    img = Image.new("RGBA", (w, h), (200, 200, 200, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, h, k):
        for x in range(0, w, k):
            if (x // k + y // k) % 2:
                d.rectangle([x, y, x + k - 1, y + k - 1], fill=(160, 160, 160, 255))
    return img


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--out", default="contact_sheet.png")
    ap.add_argument("--only", default="", help="show only names starting with this")
    ap.add_argument("--width", type=int, default=1600)
    a = ap.parse_args()
    entries = []
    with open(os.path.join(a.assets, "manifest.txt")) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            name, w, h = line.split()
            if name.startswith(a.only):
                entries.append((name, int(w), int(h)))
    font = ImageFont.truetype(FONT, 11)
    pad, label_h = 10, 28
    # shelf packing, biggest first so the sheet stays compact
    placed = []
    x = y = pad
    shelf = 0
    for name, w, h in sorted(entries, key=lambda e: (-e[2], e[0])):
        cw = max(w, int(font.getlength(name)) + 4, 60)
        if x + cw + pad > a.width:
            x, y, shelf = pad, y + shelf + label_h + pad, 0
        placed.append((name, w, h, x, y))
        x += cw + pad
        shelf = max(shelf, h)
    total_h = y + shelf + label_h + pad
    sheet = Image.new("RGBA", (a.width, total_h), (48, 52, 56, 255))
    d = ImageDraw.Draw(sheet)
    for name, w, h, px, py in placed:
        path = os.path.join(a.assets, name)
        sheet.paste(checker(w, h), (px, py))
        if os.path.exists(path):
            img = Image.open(path).convert("RGBA")
            sheet.alpha_composite(img, (px, py))
            size = "%dx%d" % img.size
            bad = img.size != (w, h)
        else:
            size, bad = "MISSING", True
        d.text((px, py + h + 2), name, font=font, fill=(255, 255, 255, 255))
        d.text((px, py + h + 14), size, font=font, fill=(255, 120, 120, 255) if bad else (170, 220, 170, 255))
    sheet.convert("RGB").save(a.out, "PNG", optimize=True)
    print("%s: %d pictures, %dx%d" % (a.out, len(placed), a.width, total_h))


if __name__ == "__main__":
    main()
