#!/usr/bin/python3
"""Places the generated pictures where the game's screens put them, so sizes can be checked before (and
independently of) the screens themselves. Writes one 480 x 800 PNG per screen into --out.

    tools/layout_preview.py [--assets DIR] [--out DIR]
"""
import argparse
import os

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
W, H = 480, 800
FONT = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"


class Screen:
    def __init__(self, assets):
        self.assets = assets
        self.img = Image.new("RGBA", (W, H), (0, 0, 0, 255))
        self._cache = {}

    def pic(self, name):
        if name not in self._cache:
            self._cache[name] = Image.open(os.path.join(self.assets, name)).convert("RGBA")
        return self._cache[name]

    def put(self, name, x, y, anchor=(0.5, 0.5), scale=1.0, alpha=255, flip=False):
        """Centre (or anchor) of the picture at design point (x, y), origin bottom left."""
        p = self.pic(name)
        if flip:
            p = p.transpose(Image.FLIP_LEFT_RIGHT)
        if scale != 1.0:
            p = p.resize((max(1, int(p.width * scale)), max(1, int(p.height * scale))), Image.LANCZOS)
        if alpha != 255:
            p = p.copy()
            p.putalpha(p.getchannel("A").point(lambda v: v * alpha // 255))
        left = int(round(x - p.width * anchor[0]))
        top = int(round((H - y) - p.height * (1 - anchor[1])))
        self.img.alpha_composite(p, (max(0, left), max(0, top)),
                                 (max(0, -left), max(0, -top)))
        return p.width, p.height

    def digits(self, name, cw, ch, text, x, y, anchor=(0.5, 0.5)):
        p = self.pic(name)
        total = cw * len(text)
        left = x - total * anchor[0]
        for i, chr_ in enumerate(text):
            k = ord(chr_) - ord("0")
            cell = p.crop((k * cw, 0, k * cw + cw, ch))
            top = int(round((H - y) - ch * (1 - anchor[1])))
            self.img.alpha_composite(cell, (int(round(left + i * cw)), top))

    def nine(self, name, w, h, x, y, border=18):
        p = self.pic(name)
        out = Image.new("RGBA", (w, h))
        b, pw, ph = border, p.width, p.height
        xs = [(0, b, 0, b), (b, pw - b, b, w - b), (pw - b, pw, w - b, w)]
        ys = [(0, b, 0, b), (b, ph - b, b, h - b), (ph - b, ph, h - b, h)]
        for sx0, sx1, dx0, dx1 in xs:
            for sy0, sy1, dy0, dy1 in ys:
                part = p.crop((sx0, sy0, sx1, sy1)).resize((dx1 - dx0, dy1 - dy0))
                out.alpha_composite(part, (dx0, dy0))
        self.img.alpha_composite(out, (int(x - w / 2), int((H - y) - h / 2)))

    def veil(self, alpha):
        self.img.alpha_composite(Image.new("RGBA", (W, H), (0, 0, 0, alpha)))

    def label(self, text, x, y, size, color=(255, 255, 255, 255), anchor="mm"):
        d = ImageDraw.Draw(self.img)
        d.text((x, H - y), text, font=ImageFont.truetype(FONT, size), fill=color, anchor=anchor)

    def save(self, path):
        self.img.convert("RGB").save(path)


def table(s, mode):
    s.put("global/global_img_mainbg.png", W / 2, H / 2)
    w = s.pic("card/card.png").width
    base = [(W / 2 + (i - 4.5) * w, H - 160) for i in range(10)]
    for x, y in base:
        s.put("game/game_img_emptycellbg.png", x, y)
    counts = [6, 6, 6, 6, 5, 5, 5, 5, 5, 5]
    import random
    rnd = random.Random(3)
    for i, (x, y) in enumerate(base[:9]):
        for j in range(counts[i]):
            s.put("card/card.png", x, y - 8 * j)
        yy = y - 8 * (counts[i] - 1)
        for k in range(rnd.randint(1, 4)):
            s.put("card/card_%d_%d.png" % (rnd.randint(0, 3), 12 - k - i % 3), x, yy - 26 * k)
    for p in range(5):
        s.put("card/card.png", W - (25 * p + 30), 0.1 * H)
    for h in range(2):
        s.put("card/card_%d_12.png" % h, 25 * h + 30, 0.1 * H)
    hint_h = s.pic("game/game_btn_hint.png").height
    hw = s.pic("game/game_btn_hint.png").width
    uw = s.pic("game/game_btn_undo.png").width
    total = hw + uw + 0.8 * W
    s.put("game/game_btn_hint.png", W / 2 - total / 2 + hw / 2, hint_h / 2 + 5)
    s.put("game/game_btn_undo.png", W / 2 + total / 2 - uw / 2, hint_h / 2 + 5)
    s.put("game/game_img_hintbg.png", base[2][0], base[2][1] - 8 * 5 - 26)
    y0 = H - 102
    s.put("game/game_img_topbarbg.png", W / 2, y0)
    if mode == "classic":
        s.put("game/game_text_time.png", 0.06 * W, y0)
        s.put("game/game_img_colon.png", 0.18 * W, y0)
        s.digits("game/game_fnt_topnum.png", 10, 14, "12", 0.18 * W - 16, y0)
        s.digits("game/game_fnt_topnum.png", 10, 14, "34", 0.18 * W + 16, y0)
        s.put("game/game_text_move.png", 0.4 * W, y0)
        s.digits("game/game_fnt_topnum.png", 10, 14, "1234", 0.4 * W + 30, y0, anchor=(0, 0.5))
        s.put("game/game_text_score.png", 0.66 * W, y0)
        s.digits("game/game_fnt_topnum.png", 10, 14, "234", 0.83 * W, y0 - 8, anchor=(1, 0))
        cw = s.pic("game/game_img_comma.png").width
        s.put("game/game_img_comma.png", 0.83 * W - 30, y0 - 8, anchor=(1, 0))
        s.digits("game/game_fnt_topnum.png", 10, 14, "1", 0.83 * W - 30 - cw, y0 - 8, anchor=(1, 0))
        s.put("game/game_btn_pause.png", 0.955 * W, y0)
    elif mode == "stage":
        s.put("game/game_text_stage.png", 0.07 * W, y0 - 5)
        s.digits("game/game_fnt_topnum.png", 10, 14, "042", 0.07 * W + 43, y0 - 5)
        px, py = 0.56 * W, H - 112
        gw = s.pic("game/game_img_gaugebg.png").width
        s.put("game/game_img_gaugebg.png", px, py)
        s.put("game/game_img_gauge.png", px, py)
        for k, rate in ((1, 0.0), (2, 0.2), (3, 0.4)):
            s.put("game/game_img_disstar%d.png" % k, px + gw * rate - gw / 2, py + 7)
            s.put("game/game_img_enstar%d.png" % k, px + gw * rate - gw / 2, py + 7)
        s.put("game/game_btn_pause.png", 0.955 * W, y0)
    else:
        s.label("Me", 0.05 * W, y0, 16)
        s.put("game/game_img_timemulti.png", W / 2, y0)
        s.digits("game/game_fnt_topnum.png", 10, 14, "300", W / 2 + 20, y0)
        sw = s.pic("game/game_img_multigaugebg.png").width
        for i in range(8):
            s.put("game/game_img_multigaugebg.png", 0.16 * W + (sw - 2) * i, y0)
            s.put("game/game_img_multigaugebg.png", 0.84 * W - (sw - 2) * i, y0)
            if i < 3:
                s.put("game/game_img_multigauge.png", 0.16 * W + (sw - 2) * i, y0)
            if i < 5:
                s.put("game/game_img_multigauge.png", 0.84 * W - (sw - 2) * i, y0)
        s.put("flag/kr.png", 0.12 * W - 3, 0.87 * H + 2, scale=0.7)
        s.put("flag/us.png", 0.88 * W + 3, 0.87 * H + 2, scale=0.7)
        s.label("Rival", 0.95 * W, y0 - 3, 11)


def level_choice(s):
    table(s, "classic")
    for i in range(3):
        s.put("game/game_btn_lv%d.png" % i, W / 2, 0.4 * H - 0.15 * H * (i - 1))


def pause(s, mode="classic"):
    table(s, mode)
    s.veil(120)
    s.nine("global/global_popup_bg.png", 400, 380, W / 2, H / 3 + 50 - 120)
    names = ["menu/option_btn_soundon.png", "game/gamepause_btn_menu.png", "game/gamepause_btn_newgame.png",
             "game/gamepause_btn_retry.png", "game/gamepause_btn_continue.png"]
    hs = [s.pic(n).height for n in names]
    total = sum(hs) + 7 * (len(names) - 1)
    y = 0.245 * H + total / 2
    for n, h in zip(names, hs):
        s.put(n, W / 2, y - h / 2)
        y -= h + 7


def row(s, names, gap, x, y):
    ws = [s.pic(n).width for n in names]
    total = sum(ws) + gap * (len(names) - 1)
    left = x - total / 2
    for n, w in zip(names, ws):
        s.put(n, left + w / 2, y)
        left += w + gap


def classic_result(s):
    table(s, "classic")
    s.veil(120)
    s.put("result/result_img_classicbg.png", W / 2, 0.55 * H)
    s.put("result/result_text_lv2.png", W / 2, 0.73 * H)
    for y, font, text in ((0.655, "w", "1234"), (0.615, "y", "987"), (0.4, "w", "156"), (0.36, "y", "140")):
        s.digits("result/result_text_classic%snum.png" % font, 11, 16, text, 0.89 * W, y * H, anchor=(1, 0))
    for y, font in ((0.515, "w"), (0.48, "y")):
        s.put("result/result_text_classic%scolon.png" % font, 0.83 * W, y * H)
        s.digits("result/result_text_classic%snum.png" % font, 11, 16, "05", 0.83 * W - 16.5, y * H)
        s.digits("result/result_text_classic%snum.png" % font, 11, 16, "42", 0.83 * W + 16.5, y * H)
    s.put("result/result_img_new.png", 0.56 * W, 0.662 * H)
    s.put("result/result_img_share.png", 0.89 * W, 0.825 * H)
    row(s, ["result/result_btn_menu.png", "result/result_btn_newgame.png", "result/result_btn_retry.png"], 8,
        W / 2, 0.23 * H)


def stage_result(s):
    table(s, "stage")
    s.veil(150)
    s.put("result/result_img_stagebg.png", W / 2, H / 2)
    s.put("result/result_text_stage.png", 0.43 * W, 0.67 * H)
    s.digits("result/result_text_stagewnum.png", 32, 41, "42", 0.43 * W + 100, 0.67 * H, anchor=(0, 0.5))
    for i, dx in enumerate((-100, 0, 100)):
        s.put("result/result_img_disstar.png", W / 2 + dx, 0.535 * H)
        if i < 2:
            s.put("result/result_img_enstar.png", W / 2 + dx, 0.535 * H)
    s.put("result/result_img_watch.png", 0.35 * W, 0.42 * H)
    s.put("result/result_text_stagewcolon.png", 0.62 * W, 0.42 * H)
    s.digits("result/result_text_stagewnum.png", 32, 41, "03", 0.62 * W - 48, 0.42 * H)
    s.digits("result/result_text_stagewnum.png", 32, 41, "27", 0.62 * W + 48, 0.42 * H)
    s.put("result/result_text_best.png", 0.38 * W, 0.32 * H)
    s.put("result/result_text_stageycolon.png", 0.38 * W + 120, 0.32 * H)
    s.digits("result/result_text_stageynum.png", 24, 31, "02", 0.38 * W + 120 - 36, 0.32 * H)
    s.digits("result/result_text_stageynum.png", 24, 31, "58", 0.38 * W + 120 + 36, 0.32 * H)
    s.put("result/result_img_new.png", 0.35 * W - 70, 0.42 * H)
    s.put("result/result_img_share.png", 0.89 * W, 0.78 * H)
    row(s, ["result/result_btn_menu.png", "result/result_btn_retry.png", "result/result_btn_next.png"], 8,
        W / 2, 0.2 * H)


def multi_result(s):
    table(s, "multi")
    s.veil(120)
    s.put("result/result_img_multibg.png", W / 2, 0.48 * H)
    s.put("result/result_text_vs.png", W / 2, 0.48 * H)
    for side, x in ((0, W / 2 - 105), (1, W / 2 + 105)):
        s.put("result/result_img_speechballoon.png", x, 0.555 * H, flip=side == 1)
        s.put("result/result_text_small%s.png" % ("win" if side == 0 else "lose"), x, 0.555 * H + 9)
        s.put("result/result_img_peopleshadow.png", x, 0.47 * H)
        s.label("Me" if side == 0 else "Rival", x, 0.47 * H - 30, 19 if side == 0 else 14)
        sw = s.pic("game/game_img_multigaugebg.png").width
        for k in range(8):
            s.put("game/game_img_multigaugebg.png", x + (sw + 1) * (k - 3) - 10, 0.47 * H - 68)
            if k < (8 if side == 0 else 5):
                s.put("game/game_img_multigauge.png", x + (sw + 1) * (k - 3) - 10, 0.47 * H - 68)
    s.put("result/result_text_win.png", W / 2, 0.7 * H)
    row(s, ["result/result_btn_menu.png", "result/result_btn_retry.png"], 160, W / 2, 0.26 * H)


def main_menu(s, sidebar=False):
    s.put("global/global_img_mainbg.png", W / 2, H / 2)
    s.put("menu/mainmenu_img_title.png", W / 2, 0.81 * H)
    s.put("menu/mainmenu_btn_classic.png", W / 2 - 113, 0.49 * H)
    s.put("menu/mainmenu_btn_stage.png", W / 2 + 113, 0.49 * H)
    s.put("menu/mainmenu_btn_achieve.webp", W / 2 - 113, 0.3 * H)
    s.put("menu/mainmenu_btn_leader.webp", W / 2 + 113, 0.3 * H)
    s.put("menu/mainmenu_btn_moregame.png", W / 2, 0.16 * H)
    bh = s.pic("menu/mainmenu_img_bottom.png").height
    s.put("menu/mainmenu_img_bottom.png", W / 2, 0.4 * bh)
    s.put("global/global_btn_back.png", 0.07 * W, H - 104)
    s.put("menu/mainmenu_btn_option.png", 0.93 * W, H - 104)
    s.put("more/more_480x800.webp", 0.1 * W, 25)
    s.put("menu/mainmenu_sidebar_share.png", 0.36 * W, 25)
    s.put("menu/mainmeu_btn_youtube_480x800.webp", 0.64 * W, 25)
    s.put("menu/mainmenu_sidebar_control.png", 0.9 * W, 25)
    if sidebar:
        s.veil(200)
        sw = s.pic("menu/mainmenu_img_sidebarbg.png").width
        s.put("menu/mainmenu_img_sidebarbg.png", W - sw / 2, H / 2 + 37)
        ah = s.pic("menu/mainmenu_slidebar_achieve_0.png").height
        s.put("menu/mainmenu_slidebar_achieve_0.png", 0.65 * W, 0.6 * H + (ah + 0.15 * W) / 2)
        s.put("menu/mainmenu_slidebar_leader_0.png", 0.65 * W, 0.6 * H - (ah + 0.15 * W) / 2)
        s.put("menu/mainmenu_sidebar_signin.png", 0.65 * W, 0.2 * H)


def options(s):
    main_menu(s)
    s.veil(200)
    s.nine("global/global_popup_bg.png", 400, 400, W / 2, H / 2 - 180)
    s.put("global/global_btn_cancle.png", 0.93 * W, 0.51 * H)
    s.put("menu/option_btn_soundon.png", W / 2, 0.45 * H + 8)
    row(s, ["menu/option_btn_homeleft.png", "menu/option_btn_homeright.png"], 0.07 * W, W / 2, 0.36 * H + 8)
    s.put("menu/option_btn_emptydealon.png", W / 2, 0.27 * H + 8)
    s.put("menu/option_btn_info.png", W / 2, 0.18 * H + 8)
    s.put("mainmenu/option_btn_gdpr.webp", W / 2, 0.09 * H + 8)
    s.label("Ver : 100", W / 2 - 140, 0.09 * H - 32, 16, color=(0, 0, 0, 255))


def dialogs(s):
    main_menu(s)
    s.veil(200)
    s.nine("global/global_popup_bg.png", 400, 240, W / 2, H / 3 - 45)
    s.put("global/global_btn_cancle.png", 0.93 * W, 0.43 * H)
    s.label("Do you want to", W / 2, 0.38 * H - 45 + 14, 23, color=(0, 0, 0, 255))
    s.label("forfeit the game?", W / 2, 0.38 * H - 45 - 14, 23, color=(0, 0, 0, 255))
    row(s, ["global/global_btn_smallyes.png", "global/global_btn_smallno.png"], 0.1 * W, W / 2, 0.26 * H - 45)
    s.nine("global/global_popup_bg.png", 450, 310, W / 2, H / 3 + 330)
    s.label("Would you like to quit the game?", W / 2, H / 3 + 380, 24, color=(0, 0, 0, 255))
    row(s, ["more/ani/gameexit_btn_yes.png", "more/ani/moregame.png", "more/ani/gameexit_btn_no.png"], 10,
        W / 2, H / 3 + 270)


def stage_select(s):
    s.put("global/global_img_mainbg.png", W / 2, H / 2)
    cell_h = 150
    card_h = s.pic("stageselect/stageselect_img_stagecardbg.png").height
    for a in range(5):
        xs = [f * W for f in ((0.14, 0.38, 0.62, 0.86) if a % 2 == 0 else (0.86, 0.62, 0.38, 0.14))]
        y = 10 + a * cell_h
        for x in (0.26 * W, 0.5 * W, 0.74 * W):
            s.put("stageselect/stageselect_img_horizontalline.png", x, y + card_h / 2)
        s.put("stageselect/stageselect_img_verticalityline.png", xs[3], y + card_h / 2 + 73)
        for i in range(4):
            n = a * 4 + i + 1
            if n <= 9:
                s.put("stageselect/stageselect_img_stagecardbg.png", xs[i], y + card_h / 2)
                if n <= 8:
                    for k, dx in enumerate((-27, 0, 27)):
                        if k < 1 + n % 3:
                            s.put("stageselect/stageselect_img_starenable.png", xs[i] + dx,
                                  y + card_h / 2 - 0.25 * card_h - 6)
                s.digits("stageselect/stageselect_text_rednum.png", 20, 25, str(n), xs[i], y + card_h / 2)
            else:
                s.put("stageselect/stageselect_img_lock.png", xs[i], y + card_h / 2)
    s.put("game/game_img_topbarbg.png", W / 2, H - 105)
    bw = s.pic("global/global_btn_back.png").width
    s.put("global/global_btn_back.png", bw / 2 + 5, H - 105)
    s.put("stageselect/stageselect_img_toppannelstar.png", W / 2 - 90, H - 105)
    s.put("stageselect/stageselect_img_numslash.png", W / 2, H - 105)
    s.digits("stageselect/stageselect_text_yellownum.png", 14, 17, "0017", W / 2 - 35, H - 105)
    s.digits("stageselect/stageselect_text_yellownum.png", 14, 17, "0360", W / 2 + 35, H - 105)


def agree(s):
    s.put("agree/Board.png", W / 2, H / 2)
    B = s.pic("agree/Board.png").size
    s.put("agree/InBoard.png", B[0] / 2, B[1] - 15, anchor=(0.5, 1))
    pw = s.pic("agree/CheckButton_Service.png").width
    L = (B[0] - pw) / 2
    lw = s.pic("agree/LinkButton.png").width
    for y in (B[1] / 2 + 75, B[1] / 2 - 15):
        s.put("agree/CheckButton_Service.png" if y > B[1] / 2 else "agree/CheckButton_Privacy.png", B[0] / 2, y)
        s.put("agree/LinkButton.png", (B[0] + pw) / 2 - 20 - lw / 2, y)
        s.put("agree/Check.png", L + 30, y)
    s.put("agree/OkButton.png", B[0] / 2, 10, anchor=(0.5, 0))


def gdpr(s, notice=False):
    main_menu(s)
    s.veil(200)
    P = s.pic("gdpr/gdpr_img_bg.webp").size
    cx, cy = W / 2, 0.3 * H if notice else H / 2
    ox, oy = cx - P[0] / 2, cy - P[1] / 2
    s.put("gdpr/gdpr_img_bg.webp", cx, cy)
    if notice:
        s.put("gdpr/gdpr_text_titlenotice.webp", ox + 0.5 * P[0], oy + 0.9 * P[1])
        s.put("gdpr/gdpr_text_notice.webp", ox + 0.5 * P[0], oy + 0.66 * P[1])
        s.put("gdpr/gdpr_btn_learnmore.webp", ox + 0.82 * P[0], oy + 0.41 * P[1])
        row(s, ["gdpr/gdpr_btn_yes.webp", "gdpr/gdpr_btn_no.webp"], 30, ox + 0.5 * P[0], oy + 0.19 * P[1])
    else:
        s.put("gdpr/gdpr_text_title.webp", ox + 0.37 * P[0], oy + 0.9 * P[1])
        s.put("gdpr/gdpr_text_content.webp", ox + 0.5 * P[0], oy + 0.66 * P[1])
        s.put("gdpr/gdpr_btn_learnmore.webp", ox + 0.82 * P[0], oy + 0.41 * P[1])
        s.put("gdpr/gdpr_btn_agreetext.webp", ox + 0.5 * P[0], oy + 0.19 * P[1])


def intro(s):
    s.img.paste((255, 255, 255, 255), (0, 0, W, H))
    s.put("intro/intro_img_ci.png", W / 2, H / 2)


SCREENS = {
    "intro": intro,
    "table_classic": lambda s: table(s, "classic"),
    "table_stage": lambda s: table(s, "stage"),
    "table_multi": lambda s: table(s, "multi"),
    "level_choice": level_choice,
    "pause": pause,
    "result_classic": classic_result,
    "result_stage": stage_result,
    "result_multi": multi_result,
    "main_menu": main_menu,
    "sidebar": lambda s: main_menu(s, sidebar=True),
    "options": options,
    "dialogs": dialogs,
    "stage_select": stage_select,
    "agree": agree,
    "gdpr": gdpr,
    "gdpr_notice": lambda s: gdpr(s, notice=True),
}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--out", default="layout_preview")
    ap.add_argument("--montage", help="also write all screens side by side into this file")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    shots = []
    for name, fn in SCREENS.items():
        s = Screen(a.assets)
        fn(s)
        path = os.path.join(a.out, name + ".png")
        s.save(path)
        shots.append((name, s.img))
    if a.montage:
        cols = 6
        rows = (len(shots) + cols - 1) // cols
        m = Image.new("RGB", (cols * (W // 2 + 8), rows * (H // 2 + 24)), (40, 40, 40))
        d = ImageDraw.Draw(m)
        for i, (name, img) in enumerate(shots):
            x, y = (i % cols) * (W // 2 + 8), (i // cols) * (H // 2 + 24)
            m.paste(img.convert("RGB").resize((W // 2, H // 2), Image.LANCZOS), (x, y))
            d.text((x + 4, y + H // 2 + 4), name, font=ImageFont.truetype(FONT, 14), fill=(255, 255, 255))
        m.save(a.montage)
    print("%d screens in %s" % (len(shots), a.out))


if __name__ == "__main__":
    main()
