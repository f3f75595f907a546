"""The colours of the game's look: felt green, warm gold rims, cream paper, glossy buttons."""

FELT_CENTER = "#23874a"
FELT_EDGE = "#0b3d21"

GOLD_LIGHT = "#ffd76a"
GOLD_DARK = "#b97d1c"

PANEL_TOP = "#1c4a35"
PANEL_BOTTOM = "#0d2a1c"
PAPER_TOP = "#fff8e6"
PAPER_BOTTOM = "#f3e3bd"

WHITE_TEXT = "#ffffff"
YELLOW_TEXT = "#ffd23f"
OUTLINE = "#0b1f14"

STAR_TOP = "#fff07a"
STAR_BOTTOM = "#f3a614"
STAR_EDGE = "#7a4a00"

BACK_TOP = "#c22a36"
BACK_BOTTOM = "#7d1020"

COURT_FILL = ("#eef3ff", "#fff0f0")

# (top, bottom, rim) of each button colour
BUTTONS = {
    "green": ("#7ddc6a", "#2a9a3a", "#155c22"),
    "orange": ("#ffc35a", "#ec7c1c", "#8a3e05"),
    "blue": ("#6fb6ff", "#2a6fd0", "#173d7a"),
    "red": ("#ff7a6a", "#d2332b", "#7a1410"),
    "grey": ("#b9c2bd", "#7b8681", "#3e4743"),
    "purple": ("#c59bff", "#7a45d6", "#3f1f7e"),
}
