#!/usr/bin/env python3
"""Draws the palette icons of the program into resources/bitmaps/<NAME>.bmp.

Every icon is a 24 x 24 picture (NOICON_DSN: 20 x 20) in one flat style:
a dark outline, plain fills, a few fixed colours. The bottom-left pixel is
always the transparent colour (clFuchsia), which the drawing never uses, so
whoever shows an icon can take that pixel as the colour to leave out.

Plain Python 3, no third-party package: the files are written as 24-bit
uncompressed BMP files. The build does not run this script; the generated
bitmaps are committed and compiled in from resources/bitmaps/.

    python3 resources/tools/draw_icons.py            # writes every icon
    python3 resources/tools/draw_icons.py TBUTTON    # only the named ones
"""

import os
import struct
import sys

# ----------------------------------------------------------------- colours
BG = (255, 0, 255)  # transparent colour, clFuchsia
OUT = (40, 40, 48)  # outline
WHITE = (255, 255, 255)
FACE = (212, 208, 200)
HI = (248, 248, 248)
SHADOW = (128, 128, 128)
GREY = (170, 170, 170)
LGREY = (228, 228, 228)
DARK = (80, 80, 80)
INK = (24, 24, 24)
BLUE = (30, 90, 200)
LBLUE = (160, 196, 240)
NAVY = (20, 50, 130)
SEL = (50, 110, 215)
YEL = (255, 212, 64)
LYEL = (255, 238, 150)
DYEL = (190, 140, 20)
GREEN = (40, 160, 70)
LGREEN = (150, 215, 140)
DGREEN = (20, 105, 40)
RED = (215, 40, 40)
DRED = (140, 20, 20)
ORANGE = (245, 140, 30)
TEAL = (0, 140, 150)
LTEAL = (120, 210, 210)
BROWN = (150, 95, 40)
SKY = (150, 205, 250)
PURPLE = (130, 60, 170)

# 3 x 5 letters for short captions inside icons.
FONT = {
    "A": ["010", "101", "111", "101", "101"],
    "B": ["110", "101", "110", "101", "110"],
    "C": ["011", "100", "100", "100", "011"],
    "D": ["110", "101", "101", "101", "110"],
    "E": ["111", "100", "110", "100", "111"],
    "F": ["111", "100", "110", "100", "100"],
    "K": ["101", "101", "110", "101", "101"],
    "L": ["100", "100", "100", "100", "111"],
    "O": ["010", "101", "101", "101", "010"],
    "Q": ["010", "101", "101", "110", "011"],
    "S": ["011", "100", "010", "001", "110"],
    "T": ["111", "010", "010", "010", "010"],
    "X": ["101", "101", "010", "101", "101"],
    "a": ["000", "011", "101", "101", "011"],
    "b": ["100", "110", "101", "101", "110"],
    "c": ["000", "011", "100", "100", "011"],
    "1": ["010", "110", "010", "010", "111"],
    "2": ["110", "001", "010", "100", "111"],
    "3": ["110", "001", "010", "001", "110"],
    "#": ["101", "111", "101", "111", "101"],
    "-": ["000", "000", "111", "000", "000"],
    "+": ["000", "010", "111", "010", "000"],
    "?": ["110", "001", "010", "000", "010"],
    "!": ["1", "1", "1", "0", "1"],
    "_": ["000", "000", "000", "000", "111"],
    ">": ["100", "010", "001", "010", "100"],
    "=": ["000", "111", "000", "111", "000"],
}


class Icon:
    """A small raster with the drawing operations the icons need.

    Coordinates are inclusive pixel positions, (0, 0) at the top left."""

    def __init__(self, w=24, h=24):
        self.w, self.h = w, h
        self.p = [[BG] * w for _ in range(h)]

    def px(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.p[y][x] = c

    def get(self, x, y):
        return self.p[y][x]

    def hline(self, x0, x1, y, c):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.px(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.px(x, y, c)

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            self.hline(x0, x1, y, c)

    def rect(self, x0, y0, x1, y1, c):
        self.hline(x0, x1, y0, c)
        self.hline(x0, x1, y1, c)
        self.vline(x0, y0, y1, c)
        self.vline(x1, y0, y1, c)

    def box(self, x0, y0, x1, y1, fill, outline=OUT):
        self.fill(x0, y0, x1, y1, fill)
        self.rect(x0, y0, x1, y1, outline)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.px(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def dotted_rect(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            if (x - x0) % 2 == 0:
                self.px(x, y0, c)
                self.px(x, y1, c)
        for y in range(y0, y1 + 1):
            if (y - y0) % 2 == 0:
                self.px(x0, y, c)
                self.px(x1, y, c)

    def ellipse(self, x0, y0, x1, y1, fill=None, outline=OUT):
        """Ellipse inscribed in the box; pixel centres tested against it."""
        cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
        rx, ry = (x1 - x0 + 1) / 2.0, (y1 - y0 + 1) / 2.0

        def inside(x, y):
            return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0

        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if not inside(x, y):
                    continue
                edge = not (inside(x - 1, y) and inside(x + 1, y) and inside(x, y - 1) and inside(x, y + 1))
                if edge and outline is not None:
                    self.px(x, y, outline)
                elif fill is not None:
                    self.px(x, y, fill)

    def polygon(self, pts, fill, outline=OUT):
        """Fills a polygon by pixel centres, then outlines its edges."""
        ys = [p[1] for p in pts]
        for y in range(min(ys), max(ys) + 1):
            xs = []
            n = len(pts)
            for i in range(n):
                (ax, ay), (bx, by) = pts[i], pts[(i + 1) % n]
                if ay == by:
                    continue
                if min(ay, by) <= y < max(ay, by) or (y == max(ys) and max(ay, by) == y):
                    xs.append(ax + (y - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                self.hline(int(round(xs[i])), int(round(xs[i + 1])), y, fill)
        if outline is not None:
            for i in range(len(pts)):
                self.line(*pts[i], *pts[(i + 1) % len(pts)], outline)

    def art(self, x, y, rows, cmap):
        """Copies ASCII art; characters not in cmap (such as '.') are left out."""
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch in cmap:
                    self.px(x + i, y + j, cmap[ch])

    def text(self, x, y, s, c):
        for ch in s:
            g = FONT[ch]
            for j, row in enumerate(g):
                for i, bit in enumerate(row):
                    if bit == "1":
                        self.px(x + i, y + j, c)
            x += len(g[0]) + 1

    # ------------------------------------------------- control parts
    def raised(self, x0, y0, x1, y1, face=FACE):
        """A push-button face: outline, light top-left, shadow bottom-right."""
        self.box(x0, y0, x1, y1, face)
        self.hline(x0 + 1, x1 - 1, y0 + 1, HI)
        self.vline(x0 + 1, y0 + 1, y1 - 1, HI)
        self.hline(x0 + 1, x1 - 1, y1 - 1, SHADOW)
        self.vline(x1 - 1, y0 + 1, y1 - 1, SHADOW)

    def field(self, x0, y0, x1, y1, fill=WHITE):
        """A sunken white field (edit, list): shadow top-left inside the outline."""
        self.box(x0, y0, x1, y1, fill)
        self.hline(x0 + 1, x1 - 1, y0 + 1, GREY)
        self.vline(x0 + 1, y0 + 1, y1 - 1, GREY)

    def text_lines(self, x0, x1, ys, c=INK, seed=0):
        """Lines of 'text': runs of pixels with word gaps, varying lengths."""
        lens = [1.0, 0.75, 0.9, 0.6, 0.85, 0.7]
        for k, y in enumerate(ys):
            end = x0 + int((x1 - x0) * lens[(k + seed) % len(lens)])
            for x in range(x0, end + 1):
                gap = (x - x0 + k * 2 + seed) % 6 == 5
                if not gap:
                    self.px(x, y, c)

    def tri_down(self, cx, y, c=INK, size=3):
        for k in range(size):
            self.hline(cx - (size - 1 - k), cx + (size - 1 - k), y + k, c)

    def tri_up(self, cx, y, c=INK, size=3):
        for k in range(size):
            self.hline(cx - k, cx + k, y + k, c)

    def tri_right(self, x, cy, c=INK, size=3):
        for k in range(size):
            self.vline(x + k, cy - (size - 1 - k), cy + (size - 1 - k), c)

    def tri_left(self, x, cy, c=INK, size=3):
        for k in range(size):
            self.vline(x + k, cy - k, cy + k, c)

    def check_mark(self, x, y, c=INK):
        self.art(x, y, ["......#", ".....##", "#...##.", "##.##..", ".###...", "..#...."], {"#": c})

    def checkbox(self, x, y, checked=True):
        self.field(x, y, x + 8, y + 8)
        if checked:
            self.art(x + 2, y + 2, ["....#", "#..##", "##.#.", ".##..", "..#.."], {"#": INK})

    def radio(self, x, y, on=True):
        self.art(x, y, [".ooo.", "owwwo", "owwwo", "owwwo", ".ooo."], {"o": OUT, "w": WHITE})
        self.art(x, y, [".....", "..w..", ".www.", "..w..", "....."], {"w": WHITE})
        if on:
            self.art(x, y, [".....", ".....", "..#..", ".....", "....."], {"#": INK})

    def drop_button(self, x0, y0, x1, y1):
        """The drop-down button inside a combo's field: a face with a down arrow."""
        self.fill(x0, y0, x1, y1, FACE)
        self.vline(x0, y0, y1, GREY)
        self.tri_down((x0 + x1 + 1) // 2, (y0 + y1) // 2 - 1, INK, 3)

    def caret(self, x, y0, y1, c=INK):
        self.vline(x, y0, y1, c)
        self.px(x - 1, y0, c)
        self.px(x + 1, y0, c)
        self.px(x - 1, y1, c)
        self.px(x + 1, y1, c)

    def cylinder(self, x0, y0, x1, y1, body=YEL, top=LYEL, outline=OUT, cap=4):
        """A database cylinder: an elliptic cap of height cap over a body."""
        self.ellipse(x0, y1 - cap + 1, x1, y1, body, outline)
        self.fill(x0, y0 + cap // 2, x1, y1 - cap // 2, body)
        self.vline(x0, y0 + cap // 2, y1 - cap // 2, outline)
        self.vline(x1, y0 + cap // 2, y1 - cap // 2, outline)
        self.ellipse(x0, y0, x1, y0 + cap - 1, top, outline)

    def window(self, x0, y0, x1, y1, title=BLUE, body=FACE):
        self.box(x0, y0, x1, y1, body)
        self.fill(x0 + 1, y0 + 1, x1 - 1, y0 + 3, title)
        self.hline(x0 + 1, x1 - 1, y0 + 4, OUT)
        self.box(x1 - 4, y0 + 1, x1 - 2, y0 + 3, RED, RED)

    def grid(self, x0, y0, x1, y1, cols, rows, fixed=True, fill=WHITE, line=GREY):
        self.box(x0, y0, x1, y1, fill)
        if fixed:
            self.fill(x0 + 1, y0 + 1, x1 - 1, rows[0] - 1, FACE)
            self.fill(x0 + 1, y0 + 1, cols[0] - 1, y1 - 1, FACE)
        for x in cols:
            self.vline(x, y0 + 1, y1 - 1, line)
        for y in rows:
            self.hline(x0 + 1, x1 - 1, y, line)

    def db_badge(self):
        """The data-aware mark: a small yellow cylinder in the bottom-right corner."""
        self.fill(14, 13, 23, 23, BG)
        self.cylinder(15, 13, 22, 22, YEL, LYEL, OUT, 4)
        self.hline(16, 21, 17, DYEL)
        self.hline(16, 21, 19, DYEL)


# ---------------------------------------------------------- the icons
ICONS = {}


def icon(name, size=24):
    def register(fn):
        ICONS[name] = (fn, size)
        return fn

    return register


def big_a(c, x, y, col=INK):
    c.art(x, y, [
        "...##...",
        "...##...",
        "..####..",
        "..#..#..",
        "..#..#..",
        ".##..##.",
        ".######.",
        ".##..##.",
        "##....##",
        "##....##",
    ], {"#": col})


# ---- Standard


@icon("FRAMES")
def frames(c):
    # A frame: a dashed design area holding a few controls of its own.
    c.box(1, 2, 22, 21, LGREY, SHADOW)
    c.dotted_rect(1, 2, 22, 21, OUT)
    c.fill(3, 4, 20, 6, TEAL)
    c.field(4, 9, 19, 13)
    c.text_lines(6, 14, [11])
    c.raised(11, 15, 19, 19)


@icon("TMAINMENU")
def main_menu(c):
    c.box(1, 2, 22, 21, WHITE)
    c.fill(2, 3, 21, 7, FACE)
    c.hline(2, 21, 8, OUT)
    c.fill(3, 4, 9, 6, SEL)
    c.text(4, 4, "F", WHITE)
    c.text_lines(11, 14, [5])
    c.text_lines(16, 20, [5])
    c.box(3, 8, 14, 20, WHITE)
    c.text_lines(5, 12, [10, 13])
    c.fill(4, 15, 13, 17, LBLUE)
    c.text_lines(5, 11, [16])
    c.text_lines(5, 12, [19])


@icon("TPOPUPMENU")
def popup_menu(c):
    c.box(5, 3, 20, 21, WHITE)
    c.vline(6, 4, 20, LGREY)
    c.text_lines(8, 18, [6, 9])
    c.fill(6, 11, 19, 13, SEL)
    c.text_lines(8, 16, [12], WHITE)
    c.text_lines(8, 17, [16, 19])
    c.art(1, 1, ["#....", "##...", "#w#..", "#ww#.", "#www#", "#ww##", "#.#w#", "...##"],
          {"#": INK, "w": WHITE})


@icon("TLABEL")
def label(c):
    c.art(5, 4, [
        ".....##.....",
        ".....##.....",
        "....####....",
        "....####....",
        "...##..##...",
        "...##..##...",
        "...##..##...",
        "..##....##..",
        "..########..",
        "..########..",
        ".##......##.",
        ".##......##.",
        "##........##",
        "##........##",
    ], {"#": INK})


@icon("TEDIT")
def edit(c):
    c.field(1, 6, 22, 17)
    c.text(4, 9, "ab", INK)
    c.caret(12, 8, 15)


@icon("TMEMO")
def memo(c):
    c.field(1, 2, 22, 21)
    c.text_lines(4, 15, [5, 8, 11, 14, 17])
    c.fill(17, 3, 21, 20, LGREY)
    c.vline(17, 3, 20, GREY)
    c.fill(18, 5, 20, 9, FACE)
    c.tri_up(19, 3, INK, 2)
    c.tri_down(19, 19, INK, 2)


def ok_caption(c, x, y):
    c.art(x, y, [
        ".##..#..#",
        "#..#.#.#.",
        "#..#.##..",
        "#..#.##..",
        "#..#.#.#.",
        "#..#.#..#",
        ".##..#..#",
    ], {"#": INK})


@icon("TBUTTON")
def button(c):
    c.raised(1, 5, 22, 18)
    ok_caption(c, 7, 8)


@icon("TCHECKBOX")
def check_box(c):
    c.checkbox(1, 7, True)
    c.text_lines(12, 22, [9, 13])


@icon("TRADIOBUTTON")
def radio_button(c):
    c.ellipse(1, 7, 9, 15, WHITE, OUT)
    c.px(2, 10, GREY)
    c.px(3, 9, GREY)
    c.ellipse(3, 9, 7, 13, INK, INK)
    c.text_lines(12, 22, [9, 13])


@icon("TLISTBOX")
def list_box(c):
    c.field(1, 2, 22, 21)
    c.text_lines(4, 16, [5, 8])
    c.fill(2, 10, 21, 12, SEL)
    c.text_lines(4, 14, [11], WHITE)
    c.text_lines(4, 17, [14, 17])


@icon("TCOMBOBOX")
def combo_box(c):
    c.field(1, 2, 22, 10)
    c.text_lines(4, 12, [6])
    c.drop_button(15, 3, 21, 9)
    c.box(1, 10, 16, 21, WHITE)
    c.text_lines(3, 12, [13])
    c.fill(2, 15, 15, 17, SEL)
    c.text_lines(3, 11, [16], WHITE)
    c.text_lines(3, 13, [19])


@icon("TSCROLLBAR")
def scroll_bar(c):
    c.box(1, 7, 22, 16, LGREY)
    c.raised(1, 7, 7, 16)
    c.raised(16, 7, 22, 16)
    c.tri_left(3, 11, INK, 3)
    c.tri_right(18, 11, INK, 3)
    c.raised(9, 7, 13, 16)


@icon("TGROUPBOX")
def group_box(c):
    c.rect(1, 5, 22, 21, SHADOW)
    c.rect(2, 6, 21, 20, HI)
    c.fill(4, 2, 14, 8, BG)
    c.text(4, 3, "ab", INK)
    c.hline(11, 14, 5, BG)


@icon("TRADIOGROUP")
def radio_group(c):
    c.rect(1, 4, 22, 21, SHADOW)
    c.rect(2, 5, 21, 20, HI)
    c.fill(4, 1, 12, 7, BG)
    c.text(4, 2, "ab", INK)
    c.radio(4, 8, True)
    c.text_lines(11, 18, [10])
    c.radio(4, 14, False)
    c.text_lines(11, 17, [16])


@icon("TPANEL")
def panel(c):
    c.box(1, 3, 22, 20, FACE)
    c.hline(2, 21, 4, HI)
    c.vline(2, 4, 19, HI)
    c.hline(2, 21, 19, SHADOW)
    c.vline(21, 4, 19, SHADOW)
    c.hline(3, 20, 5, HI)
    c.vline(3, 5, 18, HI)
    c.hline(3, 20, 18, SHADOW)
    c.vline(20, 5, 18, SHADOW)
    c.text_lines(8, 15, [12])


@icon("TACTIONLIST")
def action_list(c):
    c.box(2, 1, 17, 21, WHITE)
    for y in (4, 8, 12, 16):
        c.fill(4, y - 1, 6, y + 1, ORANGE)
        c.text_lines(8, 15, [y], INK, y)
    lightning(c, 13, 9)


def lightning(c, x, y, col=YEL):
    c.art(x, y, [
        "...####",
        "..#yyy#",
        "..#yy#.",
        ".#yy#..",
        ".#yyy##",
        "#yyyyy#",
        "###yy#.",
        "..#y#..",
        "..##...",
        ".##....",
        ".#.....",
    ], {"#": OUT, "y": col})


# ---- Additional


@icon("TBITBTN")
def bit_btn(c):
    c.raised(1, 5, 22, 18)
    c.check_mark(3, 8, GREEN)
    c.check_mark(3, 9, GREEN)
    ok_caption(c, 12, 8)


@icon("TSPEEDBUTTON")
def speed_button(c):
    c.raised(3, 3, 20, 20)
    # a small open-folder glyph on a flat tool button
    c.polygon([(6, 8), (10, 8), (11, 9), (17, 9), (17, 17), (6, 17)], YEL, DYEL)
    c.polygon([(8, 12), (19, 12), (17, 17), (6, 17)], LYEL, DYEL)


@icon("TMASKEDIT")
def mask_edit(c):
    c.field(1, 6, 22, 17)
    c.text(3, 9, "1", INK)
    c.px(7, 13, INK)
    c.text(9, 9, "2", INK)
    c.text(13, 9, "-", INK)
    c.text(17, 9, "_", INK)
    c.hline(3, 20, 15, LBLUE)


@icon("TSTRINGGRID")
def string_grid(c):
    c.grid(1, 2, 22, 21, [7, 14], [7, 12, 17])
    for x0 in (8, 15):
        for y in (9, 14, 19):
            c.text_lines(x0 + 1, x0 + 5, [y], INK, x0 + y)


@icon("TDRAWGRID")
def draw_grid(c):
    c.grid(1, 2, 22, 21, [7, 14], [7, 12, 17])
    c.fill(9, 9, 12, 10, RED)
    c.ellipse(16, 8, 20, 11, GREEN, DGREEN)
    c.polygon([(10, 13), (13, 16), (8, 16)], BLUE, NAVY)
    c.fill(16, 14, 19, 15, ORANGE)
    c.ellipse(9, 18, 12, 20, YEL, DYEL)
    c.fill(16, 18, 20, 20, TEAL)


def picture(c, x0, y0, x1, y1):
    """A framed landscape: sky, sun, hills."""
    c.box(x0, y0, x1, y1, SKY)
    w, h = x1 - x0, y1 - y0
    c.ellipse(x1 - 6, y0 + 2, x1 - 3, y0 + 5, YEL, ORANGE)
    c.polygon([(x0 + 1, y1 - 1), (x0 + 1 + w * 3 // 10, y0 + h // 2 - 1), (x0 + w * 6 // 10, y1 - 1)],
              GREEN, DGREEN)
    c.polygon([(x0 + w * 4 // 10, y1 - 1), (x0 + w * 7 // 10, y0 + h * 6 // 10), (x1 - 1, y1 - 1)],
              LGREEN, DGREEN)
    c.rect(x0, y0, x1, y1, OUT)


@icon("TIMAGE")
def image(c):
    picture(c, 1, 3, 22, 20)


@icon("TSHAPE")
def shape(c):
    c.box(2, 2, 12, 12, BLUE, NAVY)
    c.ellipse(9, 8, 21, 20, YEL, DYEL)
    c.polygon([(6, 10), (12, 21), (1, 21)], RED, DRED)


@icon("TBEVEL")
def bevel(c):
    c.rect(2, 3, 21, 20, SHADOW)
    c.rect(3, 4, 22, 21, HI)
    c.rect(2, 3, 21, 20, SHADOW)
    c.hline(5, 19, 11, SHADOW)
    c.hline(5, 19, 12, HI)


@icon("TSCROLLBOX")
def scroll_box(c):
    c.box(1, 1, 22, 22, WHITE)
    c.fill(17, 2, 21, 16, LGREY)
    c.fill(2, 17, 16, 21, LGREY)
    c.vline(17, 2, 16, GREY)
    c.hline(2, 16, 17, GREY)
    c.fill(17, 17, 21, 21, FACE)
    c.fill(18, 5, 20, 9, SHADOW)
    c.fill(5, 18, 9, 20, SHADOW)
    c.raised(3, 3, 13, 8)
    c.field(3, 10, 15, 15)


@icon("TCHECKLISTBOX")
def check_list_box(c):
    c.field(1, 0, 22, 23)
    for k, y in enumerate((2, 9, 16)):
        c.box(3, y, 9, y + 6, WHITE)
        if k != 1:
            c.art(4, y + 1, ["....#", "#..##", "##.#.", ".##..", "..#.."], {"#": INK})
        c.text_lines(12, 20, [y + 3], INK, k)


@icon("TSPLITTER")
def splitter(c):
    c.box(1, 2, 9, 21, LBLUE)
    c.box(14, 2, 22, 21, LBLUE)
    c.box(10, 2, 13, 21, FACE)
    c.vline(11, 3, 20, SHADOW)
    c.tri_left(2, 11, INK, 4)
    c.hline(5, 8, 11, INK)
    c.tri_right(19, 11, INK, 4)
    c.hline(15, 18, 11, INK)


@icon("TSTATICTEXT")
def static_text(c):
    c.field(1, 3, 22, 20, FACE)
    c.hline(2, 21, 19, HI)
    c.vline(21, 2, 19, HI)
    big_a(c, 8, 6)


@icon("TCONTROLBAR")
def control_bar(c):
    c.box(1, 3, 22, 20, FACE)
    for y0 in (5, 12):
        c.vline(3, y0, y0 + 5, HI)
        c.vline(4, y0, y0 + 5, SHADOW)
        c.vline(5, y0, y0 + 5, HI)
        c.vline(6, y0, y0 + 5, SHADOW)
    c.raised(8, 5, 12, 10, BLUE)
    c.raised(13, 5, 17, 10, GREEN)
    c.raised(8, 12, 12, 17, RED)
    c.raised(13, 12, 17, 17, YEL)
    c.raised(18, 12, 21, 17, FACE)


@icon("TAPPLICATIONEVENTS")
def application_events(c):
    c.window(1, 2, 18, 19)
    c.fill(2, 7, 17, 18, WHITE)
    c.text_lines(4, 14, [10, 13, 16])
    lightning(c, 14, 10)


@icon("TVALUELISTEDITOR")
def value_list_editor(c):
    c.box(1, 2, 22, 21, WHITE)
    c.fill(2, 3, 21, 7, FACE)
    c.hline(2, 21, 8, GREY)
    c.vline(10, 3, 20, GREY)
    c.text(3, 3, "K", INK)
    c.text(12, 3, "=", INK)
    for y in (11, 14, 17):
        c.hline(2, 21, y + 2, LGREY)
        c.text_lines(3, 8, [y], NAVY, y)
        c.text_lines(12, 19, [y], INK, y + 1)


@icon("TLABELEDEDIT")
def labeled_edit(c):
    c.art(2, 2, ["..#..", ".#.#.", "#...#", "#####", "#...#", "#...#"], {"#": INK})
    c.text_lines(9, 16, [7])
    c.field(1, 10, 22, 20)
    c.text(4, 13, "ab", INK)
    c.caret(12, 12, 18)


@icon("TCOLORBOX")
def color_box(c):
    c.field(1, 1, 22, 9)
    c.box(3, 3, 9, 7, RED)
    c.text_lines(11, 13, [5])
    c.drop_button(15, 2, 21, 8)
    c.box(1, 9, 16, 22, WHITE)
    for k, col in enumerate((GREEN, BLUE, YEL)):
        y = 11 + k * 4
        if k == 1:
            c.fill(2, y - 1, 15, y + 3, SEL)
        c.box(3, y, 8, y + 2, col)
        c.text_lines(10, 13, [y + 1], WHITE if k == 1 else INK)


# ---- Win32


def tabs(c):
    """Three tabs along the top of a body; the first one is in front."""
    c.box(9, 4, 15, 8, GREY)
    c.box(15, 4, 21, 8, GREY)
    c.box(1, 8, 22, 21, FACE)
    c.box(1, 2, 9, 8, FACE)
    c.hline(2, 8, 8, FACE)
    c.hline(2, 8, 3, HI)
    c.vline(2, 3, 20, HI)
    c.hline(10, 14, 5, HI)
    c.hline(16, 20, 5, HI)


@icon("TTABCONTROL")
def tab_control(c):
    tabs(c)
    c.text_lines(5, 18, [12, 15, 18])


@icon("TPAGECONTROL")
def page_control(c):
    tabs(c)
    # the pages: sheets stacked in the body
    c.box(7, 10, 20, 19, WHITE, SHADOW)
    c.box(5, 11, 18, 20, WHITE)
    c.polygon([(15, 20), (18, 17), (15, 17)], LGREY)
    c.text_lines(7, 15, [13, 15, 17])


@icon("TIMAGELIST")
def image_list(c):
    c.box(1, 5, 22, 18, DARK)
    for x in range(2, 22, 3):
        c.px(x, 6, WHITE)
        c.px(x, 17, WHITE)
    c.box(2, 8, 7, 15, RED, OUT)
    c.box(9, 8, 14, 15, SKY, OUT)
    c.ellipse(10, 9, 13, 12, YEL, None)
    c.box(16, 8, 21, 15, LGREEN, OUT)
    c.polygon([(18, 9), (20, 14), (17, 14)], BLUE, None)
    c.box(3, 10, 5, 12, WHITE, WHITE)


@icon("TRICHEDIT")
def rich_edit(c):
    c.field(1, 2, 22, 21)
    c.text(4, 4, "A", RED)
    c.text(8, 4, "b", BLUE)
    c.text(12, 4, "c", GREEN)
    c.text_lines(4, 19, [11], INK)
    c.text_lines(4, 19, [12], INK)
    c.text_lines(4, 15, [15], BLUE, 2)
    c.text_lines(4, 18, [18], RED, 3)


@icon("TTRACKBAR")
def track_bar(c):
    c.box(2, 7, 21, 10, WHITE)
    c.hline(3, 20, 8, GREY)
    for x in range(3, 21, 3):
        c.vline(x, 17, 19, INK)
    c.art(11, 4, ["#####", "#hhh#", "#hfs#", "#hfs#", "#hfs#", "#hfs#", "#hfs#", "#hfs#", ".#f#.", "..#.."],
          {"#": OUT, "h": HI, "f": FACE, "s": SHADOW})


@icon("TPROGRESSBAR")
def progress_bar(c):
    c.field(1, 7, 22, 16, WHITE)
    for x in range(3, 15, 4):
        c.fill(x, 9, x + 2, 14, GREEN)


@icon("TUPDOWN")
def up_down(c):
    c.raised(6, 2, 17, 11)
    c.raised(6, 12, 17, 21)
    c.tri_up(11, 5, INK, 4)
    c.tri_down(11, 15, INK, 4)


@icon("THOTKEY")
def hot_key(c):
    def keycap(x0, y0, x1, y1, txt):
        c.box(x0, y0, x1, y1, SHADOW)
        c.box(x0, y0, x1, y1 - 2, LGREY)
        c.text(x0 + 2, y0 + 2, txt, INK)

    keycap(1, 6, 11, 17, "C")
    c.text(12, 9, "+", INK)
    keycap(16, 6, 22, 17, "K")


@icon("TANIMATE")
def animate(c):
    c.box(1, 3, 22, 20, DARK)
    for x in range(3, 22, 3):
        c.fill(x, 4, x, 5, WHITE)
        c.fill(x, 18, x, 19, WHITE)
    c.box(2, 7, 7, 16, SKY, WHITE)
    c.box(9, 7, 14, 16, SKY, WHITE)
    c.box(16, 7, 21, 16, SKY, WHITE)
    c.ellipse(3, 12, 5, 14, RED, None)
    c.ellipse(10, 10, 12, 12, RED, None)
    c.ellipse(17, 8, 19, 10, RED, None)


def calendar_page(c, x0, y0, x1, y1, rows_from):
    c.box(x0, y0, x1, y1, WHITE)
    c.fill(x0 + 1, y0 + 1, x1 - 1, rows_from - 2, RED)
    c.hline(x0 + 1, x1 - 1, rows_from - 1, OUT)
    for y in range(rows_from + 1, y1, 3):
        for x in range(x0 + 2, x1 - 1, 3):
            c.fill(x, y, x + 1, y + 1, DARK)
    return c


@icon("TDATETIMEPICKER")
def date_time_picker(c):
    c.field(1, 1, 22, 8)
    c.text_lines(3, 12, [4])
    c.drop_button(15, 2, 21, 7)
    calendar_page(c, 6, 9, 22, 22, 13)
    c.fill(14, 17, 15, 18, SEL)


@icon("TMONTHCALENDAR")
def month_calendar(c):
    calendar_page(c, 1, 2, 22, 21, 8)
    c.px(3, 4, WHITE)
    c.tri_left(3, 4, WHITE, 2)
    c.tri_right(19, 4, WHITE, 2)
    c.text_lines(8, 15, [4], WHITE)
    c.fill(12, 12, 13, 13, SEL)
    c.rect(11, 11, 14, 14, SEL)


@icon("TTREEVIEW")
def tree_view(c):
    c.box(1, 1, 22, 22, WHITE)
    # dotted lines
    for y in range(6, 19, 2):
        c.px(5, y, SHADOW)
    for x in range(6, 10, 2):
        c.px(x, 12, SHADOW)
        c.px(x, 18, SHADOW)
    for y in range(15, 19, 2):
        c.px(12, y, SHADOW)
    for x in range(12, 16, 2):
        c.px(x, 18, SHADOW)
    # root node with minus box
    c.box(3, 2, 7, 6, WHITE, SHADOW)
    c.hline(4, 6, 4, INK)
    c.box(9, 3, 13, 5, YEL, DYEL)
    c.text_lines(15, 20, [4])
    c.box(3, 10, 7, 14, WHITE, SHADOW)
    c.hline(4, 6, 12, INK)
    c.box(10, 11, 14, 13, YEL, DYEL)
    c.text_lines(16, 20, [12])
    c.box(15, 17, 18, 19, LBLUE, NAVY)
    c.text_lines(19, 21, [18])
    c.box(3, 16, 7, 20, WHITE, SHADOW)
    c.hline(4, 6, 18, INK)
    c.vline(5, 17, 19, INK)


@icon("TLISTVIEW")
def list_view(c):
    c.box(1, 1, 22, 22, WHITE)
    for (x, y, col) in ((4, 3, BLUE), (14, 3, GREEN), (4, 13, ORANGE), (14, 13, RED)):
        c.box(x, y, x + 5, y + 4, col)
        c.hline(x + 1, x + 4, y + 1, WHITE)
        c.text_lines(x - 1, x + 6, [y + 7], INK, x)


@icon("THEADERCONTROL")
def header_control(c):
    c.box(1, 7, 22, 15, FACE)
    c.hline(2, 21, 8, HI)
    c.hline(2, 21, 14, SHADOW)
    for x in (8, 16):
        c.vline(x - 1, 8, 14, SHADOW)
        c.vline(x, 8, 14, OUT)
        c.vline(x + 1, 8, 14, HI)
    c.text_lines(3, 5, [11])
    c.text_lines(10, 14, [11])
    c.text_lines(18, 20, [11])
    c.hline(1, 22, 17, LGREY)
    c.hline(1, 22, 20, LGREY)


@icon("TSTATUSBAR")
def status_bar(c):
    c.box(1, 2, 22, 21, WHITE)
    c.fill(2, 14, 21, 20, FACE)
    c.hline(2, 21, 14, OUT)
    c.field(3, 16, 10, 19, FACE)
    c.field(12, 16, 17, 19, FACE)
    for k in range(3):
        c.line(21 - k * 2, 20, 21, 20 - k * 2, SHADOW)
    c.text_lines(4, 16, [5, 8, 11])


@icon("TTOOLBAR")
def tool_bar(c):
    c.box(1, 6, 22, 17, FACE)
    c.hline(2, 21, 7, HI)
    c.vline(3, 8, 15, SHADOW)
    c.vline(4, 8, 15, HI)
    # new page, open folder, save disk
    c.box(6, 8, 9, 15, WHITE)
    c.polygon([(11, 9), (13, 9), (14, 10), (16, 10), (16, 15), (11, 15)], YEL, DYEL)
    c.box(18, 9, 21, 15, BLUE, NAVY)
    c.fill(19, 10, 20, 11, WHITE)


@icon("TCOOLBAR")
def cool_bar(c):
    for (y0, y1) in ((2, 10), (12, 21)):
        c.box(1, y0, 22, y1, FACE)
        c.hline(2, 21, y0 + 1, HI)
        c.vline(3, y0 + 2, y1 - 2, HI)
        c.vline(4, y0 + 2, y1 - 2, SHADOW)
        c.vline(6, y0 + 2, y1 - 2, HI)
        c.vline(7, y0 + 2, y1 - 2, SHADOW)
    c.field(9, 4, 21, 8)
    c.text_lines(11, 18, [6])
    c.raised(9, 14, 14, 19, BLUE)
    c.raised(15, 14, 20, 19, GREEN)


@icon("TPAGESCROLLER")
def page_scroller(c):
    c.box(1, 6, 22, 17, FACE)
    c.raised(1, 6, 5, 17)
    c.raised(18, 6, 22, 17)
    c.tri_left(2, 11, INK, 2)
    c.tri_right(20, 11, INK, 2)
    for x, col in ((6, BLUE), (10, GREEN), (14, RED)):
        c.raised(x, 8, x + 3, 15, col)


# ---- System


@icon("TTIMER")
def timer(c):
    c.fill(10, 1, 13, 2, DARK)
    c.ellipse(2, 3, 21, 22, WHITE, OUT)
    c.ellipse(3, 4, 20, 21, None, SHADOW)
    for (x, y) in ((11, 6), (12, 6), (11, 19), (12, 19), (5, 12), (5, 13), (18, 12), (18, 13)):
        c.px(x, y, INK)
    c.line(11, 13, 11, 8, INK)
    c.line(12, 13, 12, 8, INK)
    c.line(12, 13, 16, 15, RED)
    c.line(12, 12, 16, 14, RED)


@icon("TPAINTBOX")
def paint_box(c):
    c.box(1, 2, 22, 21, WHITE)
    c.dotted_rect(1, 2, 22, 21, OUT)
    c.line(3, 17, 7, 13, BLUE)
    c.line(7, 13, 11, 16, BLUE)
    c.line(3, 18, 7, 14, BLUE)
    c.line(7, 14, 11, 17, BLUE)
    # brush
    c.line(12, 12, 19, 5, BROWN)
    c.line(13, 12, 20, 5, BROWN)
    c.line(13, 13, 20, 6, BROWN)
    c.fill(10, 13, 12, 15, DARK)
    c.px(9, 16, RED)
    c.px(10, 16, RED)
    c.px(9, 15, RED)


@icon("TMEDIAPLAYER")
def media_player(c):
    c.box(1, 6, 22, 17, FACE)
    for x in (1, 8, 15):
        c.raised(x, 6, x + 7, 17)
    c.tri_right(4, 11, GREEN, 4)
    c.fill(11, 9, 13, 13, DARK)
    c.fill(18, 9, 18, 14, DARK)
    c.fill(20, 9, 20, 14, DARK)


@icon("TOLECONTAINER")
def ole_container(c):
    c.box(1, 1, 18, 22, WHITE)
    c.text_lines(3, 15, [4, 6])
    c.box(5, 9, 22, 19, LGREY, NAVY)
    c.dotted_rect(5, 9, 22, 19, NAVY)
    c.fill(8, 15, 10, 18, BLUE)
    c.fill(12, 12, 14, 18, RED)
    c.fill(16, 14, 18, 18, GREEN)
    c.text_lines(3, 12, [21])


def monitor(c, x, y):
    c.box(x, y, x + 11, y + 8, SKY, OUT)
    c.rect(x + 1, y + 1, x + 10, y + 7, NAVY)
    c.fill(x + 5, y + 9, x + 6, y + 10, DARK)
    c.hline(x + 3, x + 8, y + 11, DARK)


def server(c, x, y):
    c.box(x, y, x + 8, y + 14, GREY, OUT)
    for yy in (y + 2, y + 5, y + 8):
        c.box(x + 2, yy, x + 6, yy + 1, LGREY, DARK)
    c.px(x + 6, y + 12, GREEN)
    c.px(x + 5, y + 12, GREEN)


def link_arrows(c, x, y):
    c.hline(x, x + 5, y, RED)
    c.tri_right(x + 5, y, RED, 3)
    c.hline(x + 2, x + 7, y + 4, BLUE)
    c.tri_left(x, y + 4, BLUE, 3)


def dde_page(c, x, y):
    c.box(x, y, x + 7, y + 9, WHITE)
    c.text_lines(x + 2, x + 5, [y + 3, y + 5, y + 7])


@icon("TDDECLIENTCONV")
def dde_client_conv(c):
    monitor(c, 1, 1)
    link_arrows(c, 13, 15)
    c.hline(1, 11, 15, BG)


@icon("TDDECLIENTITEM")
def dde_client_item(c):
    monitor(c, 1, 1)
    dde_page(c, 13, 11)


@icon("TDDESERVERCONV")
def dde_server_conv(c):
    server(c, 2, 3)
    link_arrows(c, 13, 9)


@icon("TDDESERVERITEM")
def dde_server_item(c):
    server(c, 2, 3)
    dde_page(c, 13, 11)


# ---- Dialogs: a small dialog window with the subject's picture on it


def dialog(c):
    c.window(1, 1, 22, 22)
    c.fill(2, 6, 21, 21, FACE)


def folder_open(c, x, y):
    c.polygon([(x, y + 2), (x + 4, y + 2), (x + 5, y + 3), (x + 11, y + 3), (x + 11, y + 11), (x, y + 11)],
              YEL, DYEL)
    c.polygon([(x + 3, y + 6), (x + 14, y + 6), (x + 11, y + 11), (x, y + 11)], LYEL, DYEL)


def floppy(c, x, y):
    c.box(x, y, x + 11, y + 11, BLUE, NAVY)
    c.fill(x + 3, y + 1, x + 8, y + 4, LGREY)
    c.fill(x + 6, y + 2, x + 7, y + 3, NAVY)
    c.box(x + 2, y + 7, x + 9, y + 11, WHITE, NAVY)


@icon("TOPENDIALOG")
def open_dialog(c):
    dialog(c)
    folder_open(c, 4, 8)


@icon("TSAVEDIALOG")
def save_dialog(c):
    dialog(c)
    floppy(c, 6, 8)


@icon("TOPENPICTUREDIALOG")
def open_picture_dialog(c):
    dialog(c)
    folder_open(c, 3, 7)
    picture(c, 12, 12, 21, 21)


@icon("TSAVEPICTUREDIALOG")
def save_picture_dialog(c):
    dialog(c)
    floppy(c, 3, 7)
    picture(c, 12, 12, 21, 21)


@icon("TFONTDIALOG")
def font_dialog(c):
    dialog(c)
    c.art(3, 8, [
        "######.",
        ".##..#.",
        ".##....",
        ".####..",
        ".##....",
        ".##....",
        ".##....",
        "####...",
    ], {"#": INK})
    big_a(c, 11, 10, RED)


@icon("TCOLORDIALOG")
def color_dialog(c):
    dialog(c)
    cols = [RED, ORANGE, YEL, GREEN, TEAL, BLUE, PURPLE, BROWN, WHITE]
    for k, col in enumerate(cols):
        x, y = 4 + (k % 3) * 5, 8 + (k // 3) * 5
        c.box(x, y, x + 3, y + 3, col)


def printer(c, x, y):
    c.box(x + 3, y, x + 11, y + 5, WHITE)
    c.box(x, y + 4, x + 14, y + 10, FACE)
    c.hline(x + 1, x + 13, y + 5, HI)
    c.px(x + 12, y + 6, GREEN)
    c.box(x + 3, y + 8, x + 11, y + 12, WHITE)
    c.hline(x + 5, x + 9, y + 10, SHADOW)


@icon("TPRINTDIALOG")
def print_dialog(c):
    dialog(c)
    printer(c, 4, 7)


@icon("TPRINTERSETUPDIALOG")
def printer_setup_dialog(c):
    dialog(c)
    printer(c, 2, 7)
    gear(c, 13, 12)


def gear(c, x, y):
    c.art(x, y, [
        "...##...",
        ".#.##.#.",
        "..####..",
        "###..###",
        "###..###",
        "..####..",
        ".#.##.#.",
        "...##...",
    ], {"#": DARK})


def magnifier(c, x, y):
    c.ellipse(x, y, x + 8, y + 8, LBLUE, OUT)
    c.px(x + 2, y + 3, WHITE)
    c.px(x + 3, y + 2, WHITE)
    for k in range(4):
        c.fill(x + 7 + k, y + 7 + k, x + 8 + k, y + 8 + k, BROWN)


@icon("TFINDDIALOG")
def find_dialog(c):
    dialog(c)
    c.text(4, 15, "ab", INK)
    magnifier(c, 8, 8)


@icon("TREPLACEDIALOG")
def replace_dialog(c):
    dialog(c)
    c.text(4, 8, "A", INK)
    c.text(15, 15, "B", RED)
    c.line(6, 15, 12, 17, BLUE)
    c.hline(5, 9, 15, BLUE)
    c.line(10, 14, 12, 16, BLUE)
    c.hline(8, 13, 17, BLUE)
    c.tri_right(11, 17, BLUE, 3)


# ---- Data Controls: the plain control with the data-aware mark


def data_control(base):
    def draw(c):
        base(c)
        c.db_badge()

    return draw


@icon("TDBGRID")
def db_grid(c):
    c.grid(1, 2, 22, 21, [6, 13], [7, 12, 17])
    c.fill(2, 8, 5, 11, FACE)
    c.tri_right(3, 9, INK, 3)
    for x0 in (7, 14):
        for y in (9, 14, 19):
            c.text_lines(x0 + 1, x0 + 5, [y], INK, x0 + y)
    c.db_badge()


@icon("TDBNAVIGATOR")
def db_navigator(c):
    # prior and next over insert and delete
    c.raised(1, 2, 11, 11)
    c.raised(11, 2, 22, 11)
    c.tri_left(4, 6, INK, 4)
    c.tri_right(15, 6, INK, 4)
    c.raised(1, 12, 7, 21)
    c.raised(7, 12, 13, 21)
    c.hline(3, 5, 16, INK)
    c.vline(4, 15, 17, INK)
    c.hline(9, 11, 16, INK)
    c.db_badge()


@icon("TDBTEXT")
def db_text(c):
    c.art(1, 3, [
        ".....##.....",
        ".....##.....",
        "....####....",
        "....####....",
        "...##..##...",
        "...##..##...",
        "...##..##...",
        "..##....##..",
        "..########..",
        "..########..",
        ".##......##.",
        ".##......##.",
        "##........##",
        "##........##",
    ], {"#": INK})
    c.db_badge()


def db_edit_base(c):
    c.field(1, 3, 22, 12)
    c.text(4, 5, "ab", INK)
    c.caret(12, 5, 10)


def db_memo_base(c):
    c.field(1, 1, 22, 22)
    c.text_lines(4, 19, [4, 7, 10])
    c.text_lines(4, 11, [13, 16, 19])


def db_image_base(c):
    picture(c, 1, 1, 20, 18)


def db_list_base(c):
    c.field(1, 1, 22, 22)
    c.text_lines(4, 17, [4, 7])
    c.fill(2, 9, 21, 11, SEL)
    c.text_lines(4, 15, [10], WHITE)
    c.text_lines(4, 11, [14, 17, 20])


def db_combo_base(c):
    c.field(1, 1, 22, 9)
    c.text_lines(4, 12, [5])
    c.drop_button(15, 2, 21, 8)
    c.box(1, 9, 13, 21, WHITE)
    c.fill(2, 13, 12, 15, SEL)
    c.text_lines(3, 10, [11, 18])
    c.text_lines(3, 9, [14], WHITE)


def db_check_base(c):
    c.checkbox(1, 2, True)
    c.text_lines(12, 21, [4, 8])


def db_radio_group_base(c):
    c.rect(1, 4, 22, 21, SHADOW)
    c.rect(2, 5, 21, 20, HI)
    c.fill(4, 1, 12, 7, BG)
    c.text(4, 2, "ab", INK)
    c.radio(4, 8, True)
    c.text_lines(11, 19, [10])
    c.radio(4, 14, False)
    c.text_lines(11, 12, [16])


def key(c, x, y):
    """The lookup mark: a small golden key."""
    c.art(x, y, [
        ".###.......",
        "#yyy#######",
        "#y.y#yyyyy#",
        "#yyy###y#y#",
        ".###...#.#.",
    ], {"#": DYEL, "y": YEL})


def db_lookup_list_base(c):
    c.field(1, 1, 22, 22)
    c.text_lines(4, 9, [4, 7])
    c.fill(2, 9, 21, 11, SEL)
    c.text_lines(4, 11, [10], WHITE)
    c.text_lines(4, 11, [14, 17, 20])
    key(c, 10, 3)


def db_lookup_combo_base(c):
    db_combo_base(c)
    c.fill(2, 2, 14, 8, WHITE)
    key(c, 3, 3)


def db_rich_base(c):
    c.field(1, 1, 22, 22)
    c.text(4, 3, "A", RED)
    c.text(8, 3, "b", BLUE)
    c.text(12, 3, "c", GREEN)
    c.text_lines(4, 19, [10])
    c.text_lines(4, 11, [13], BLUE)
    c.text_lines(4, 10, [16], RED)
    c.text_lines(4, 11, [19])


def db_ctrl_grid_base(c):
    c.box(1, 1, 22, 22, WHITE)
    for y0 in (2, 12):
        c.box(2, y0, 21, y0 + 8, FACE, SHADOW)
        c.field(4, y0 + 2, 12, y0 + 6)
        c.checkbox(14, y0 + 1, y0 == 2)
    c.hline(2, 21, 11, OUT)


for _name, _base in (
    ("TDBEDIT", db_edit_base),
    ("TDBMEMO", db_memo_base),
    ("TDBIMAGE", db_image_base),
    ("TDBLISTBOX", db_list_base),
    ("TDBCOMBOBOX", db_combo_base),
    ("TDBCHECKBOX", db_check_base),
    ("TDBRADIOGROUP", db_radio_group_base),
    ("TDBLOOKUPLISTBOX", db_lookup_list_base),
    ("TDBLOOKUPCOMBOBOX", db_lookup_combo_base),
    ("TDBRICHEDIT", db_rich_base),
    ("TDBCTRLGRID", db_ctrl_grid_base),
):
    icon(_name)(data_control(_base))


# ---- Data Access


@icon("TDATASOURCE")
def data_source(c):
    c.cylinder(1, 2, 11, 15, YEL, LYEL)
    c.hline(2, 10, 8, DYEL)
    c.hline(2, 10, 11, DYEL)
    c.line(10, 13, 13, 16, RED)
    c.line(11, 13, 14, 16, RED)
    c.tri_right(14, 16, RED, 3)
    c.box(13, 10, 22, 21, WHITE)
    c.fill(14, 11, 21, 13, FACE)
    c.hline(14, 21, 14, GREY)
    c.vline(17, 11, 20, GREY)
    c.hline(14, 21, 17, GREY)
    c.line(10, 13, 13, 16, RED)
    c.line(11, 13, 14, 16, RED)
    c.tri_right(14, 16, RED, 3)


# ---- ADO: a teal database cylinder with the component's sign


def ado_cylinder(c, x0=1, y0=2, x1=14, y1=21):
    c.cylinder(x0, y0, x1, y1, TEAL, LTEAL)
    for y in range(y0 + 7, y1 - 2, 4):
        c.hline(x0 + 1, x1 - 1, y, (0, 105, 115))


@icon("TADOCONNECTION")
def ado_connection(c):
    ado_cylinder(c)
    # plug on a cable
    c.line(14, 13, 17, 13, OUT)
    c.box(16, 10, 20, 16, DARK, OUT)
    c.hline(21, 22, 11, OUT)
    c.hline(21, 22, 15, OUT)


@icon("TADOCOMMAND")
def ado_command(c):
    ado_cylinder(c)
    lightning(c, 14, 7)


@icon("TADODATASET")
def ado_data_set(c):
    ado_cylinder(c, 1, 1, 12, 14)
    c.grid(8, 11, 22, 22, [13, 18], [14, 18], True)


@icon("TADOTABLE")
def ado_table(c):
    c.cylinder(2, 1, 21, 22, TEAL, LTEAL, OUT, 6)
    for y in (9, 13, 17):
        c.hline(3, 20, y, WHITE)
    c.vline(11, 7, 20, WHITE)


@icon("TADOQUERY")
def ado_query(c):
    ado_cylinder(c)
    c.art(14, 6, [
        ".####.",
        "##..##",
        "....##",
        "...##.",
        "..##..",
        "..##..",
        "......",
        "..##..",
        "..##..",
    ], {"#": BLUE})
    magnifier(c, 11, 12)


@icon("TADOSTOREDPROC")
def ado_stored_proc(c):
    ado_cylinder(c)
    c.fill(14, 11, 21, 20, BG)
    gear(c, 14, 12)
    c.art(14, 12, [
        "...##...",
        ".#.##.#.",
        "..####..",
        "###..###",
        "###..###",
        "..####..",
        ".#.##.#.",
        "...##...",
    ], {"#": BROWN})


@icon("TRDSCONNECTION")
def rds_connection(c):
    ado_cylinder(c, 1, 8, 11, 22)
    # a globe for the remote side
    c.ellipse(10, 1, 22, 13, SKY, NAVY)
    c.vline(16, 2, 12, NAVY)
    c.hline(11, 21, 7, NAVY)
    c.ellipse(13, 2, 19, 12, None, NAVY)
    c.line(11, 16, 15, 16, OUT)
    c.line(15, 16, 15, 13, OUT)


# ---- fall-backs


def cube(c, x0, y0, s, front=LBLUE, top=WHITE, side=SHADOW):
    """A generic component: a cube seen from the front, top and right."""
    d = s // 3
    c.polygon([(x0, y0 + d), (x0 + d, y0), (x0 + d + s, y0), (x0 + s, y0 + d)], top)
    c.polygon([(x0 + s, y0 + d), (x0 + d + s, y0), (x0 + d + s, y0 + s), (x0 + s, y0 + d + s)], side)
    c.box(x0, y0 + d, x0 + s, y0 + d + s, front)


@icon("ARROWBTN")
def arrow_button(c):
    # The palette's arrow button (nothing armed): the mouse pointer.
    c.art(7, 2, [
        "#...........",
        "##..........",
        "#w#.........",
        "#ww#........",
        "#www#.......",
        "#wwww#......",
        "#wwwww#.....",
        "#wwwwww#....",
        "#wwwwwww#...",
        "#wwwwwwww#..",
        "#wwwwwwwww#.",
        "#wwwwww####.",
        "#ww#www#....",
        "#w#.#www#...",
        "##..#www#...",
        "#....#www#..",
        ".....#www#..",
        "......#www#.",
        ".......###..",
    ], {"#": INK, "w": WHITE})


@icon("NOICON")
def no_icon(c):
    cube(c, 2, 3, 15)
    c.text(8, 12, "?", NAVY)


@icon("NOICON_DSN", 20)
def no_icon_dsn(c):
    cube(c, 2, 2, 12)
    c.text(6, 9, "?", NAVY)


# ------------------------------------------------------------ writing


def bmp_bytes(ic):
    """A 24-bit uncompressed BMP file: rows bottom-up, each padded to 4 bytes."""
    row_size = (ic.w * 3 + 3) & ~3
    pixels = bytearray()
    for y in range(ic.h - 1, -1, -1):
        row = bytearray()
        for x in range(ic.w):
            r, g, b = ic.p[y][x]
            row += bytes((b, g, r))
        row += b"\0" * (row_size - len(row))
        pixels += row
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, ic.w, ic.h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + bytes(pixels)


def draw(name):
    fn, size = ICONS[name]
    ic = Icon(size, size)
    fn(ic)
    # The bottom-left pixel carries the transparent colour; the picture must
    # leave it alone (it is the colour every consumer keys out).
    if ic.get(0, size - 1) != BG:
        raise SystemExit("%s: the bottom-left pixel is part of the drawing" % name)
    return ic


def main(argv):
    out_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bitmaps")
    os.makedirs(out_dir, exist_ok=True)
    names = [a.upper() for a in argv] or sorted(ICONS)
    for name in names:
        if name not in ICONS:
            raise SystemExit("no drawing for %s" % name)
        with open(os.path.join(out_dir, name + ".bmp"), "wb") as f:
            f.write(bmp_bytes(draw(name)))
    print("wrote %d icon(s) to %s" % (len(names), os.path.normpath(out_dir)))


if __name__ == "__main__":
    main(sys.argv[1:])
