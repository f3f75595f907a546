"""The sample more-games catalogue served by scripts/content-server: six decoration pictures and twenty app
icons, made like the game's own pictures (byte-identical from run to run)."""
from assetgen import pictures as G
from assetgen.draw import Canvas
from assetgen.suits import suit

APP_COUNT = 20
# (top, bottom) colours of the icons, in turn
ICON_COLOURS = [
    ("#6fb6ff", "#2a6fd0"), ("#ff7a6a", "#d2332b"), ("#7ddc6a", "#2a9a3a"), ("#ffc35a", "#ec7c1c"),
    ("#c59bff", "#7a45d6"), ("#7fe0d8", "#1f8f88"),
]
APP_NAMES = ["Tarn", "Vale", "Moss", "Fern", "Reed", "Wren", "Dune", "Glen", "Hale", "Isle",
             "Kiln", "Loch", "Mire", "Nook", "Oast", "Peak", "Rill", "Spur", "Tor", "Weir"]


def background(w, h):
    c = Canvas(w, h)
    c.paint(c.rrect_mask(0, 0, w, h, 0), c.vgrad("#3f1f7e", "#140a2e", 0, h))
    for j in range(0, h // 70 + 1):
        for i in range(0, w // 70 + 1):
            suit(c, (i + j) % 4, i * 70 + (35 if j % 2 else 0), j * 70 + 20, 18, color=(255, 255, 255, 14))
    c.text(w / 2, 56, "MORE GAMES", 40, fill="#ffffff", kind="bold", stroke="#3f1f7e", sw=3)
    return c


def icon(index):
    w = h = 110
    c = Canvas(w, h)
    top, bottom = ICON_COLOURS[index % len(ICON_COLOURS)]
    m = c.rrect_mask(3, 3, w - 3, h - 3, 22)
    c.shadow(m, offset=(0, 1.5), blur=1.2, color=(0, 0, 0, 130))
    c.paint(m, c.vgrad(top, bottom, 3, h - 3))
    c.gloss(5, 5, w - 5, h - 5, 20, strength=50)
    suit(c, index % 4, w / 2, 38, 28, color=(255, 255, 255, 235))
    c.text(w / 2, 75, APP_NAMES[index], 20, fill="#ffffff", kind="bold", stroke="#202020", sw=1.5, max_w=w - 10)
    return c


def icon_back():
    return G.panel(140, 130, dark=False, r=16)


def catalogue():
    """[(name, width, height, draw)] for every picture of the sample catalogue."""
    out = [
        ("bg_col.png", 480, 800, lambda: background(480, 800)),
        ("bg_row.png", 800, 480, lambda: background(800, 480)),
        ("gotit.png", 100, 22, lambda: G.button(100, 22, "INSTALLED", "green", px=12)),
        ("iconback.png", 140, 130, icon_back),
        ("more.png", 150, 50, lambda: G.button(150, 50, "MORE GAMES", "purple", px=18)),
        ("start.png", 180, 60, lambda: G.button(180, 60, "PLAY SPIDER", "green", px=22)),
        ("x.png", 56, 56, lambda: G.icon_button(56, 56, G.ic_close, "red")),
    ]
    for i in range(APP_COUNT):
        out.append(("icon%02d.png" % (i + 1), 110, 110, lambda i=i: icon(i)))
    return out
