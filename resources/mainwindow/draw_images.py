#!/usr/bin/env python3
"""Draws the main window's action images into MAINIMAGES.bmp (this folder).

One strip of 24 pictures, 16 x 16 each, in the order of the main window's
image indices (0 align to grid ... 23 ungroup). The bottom-left pixel of
every picture is the transparent colour (clFuchsia), which the drawings
never use. Plain Python 3, no third-party package; the build does not run
this script, the bitmap is committed and compiled in.

    python3 resources/mainwindow/draw_images.py
"""

import os
import struct

BG = (255, 0, 255)
OUT = (40, 40, 48)
WHITE = (255, 255, 255)
FACE = (212, 208, 200)
GREY = (150, 150, 150)
LGREY = (225, 225, 225)
BLUE = (30, 90, 200)
LBLUE = (160, 196, 240)
NAVY = (20, 50, 130)
YEL = (255, 212, 64)
DYEL = (190, 140, 20)
GREEN = (40, 160, 70)
DGREEN = (20, 105, 40)
RED = (215, 40, 40)
DRED = (140, 20, 20)
ORANGE = (245, 140, 30)
PURPLE = (130, 60, 170)

S = 16


class Pic:
    def __init__(self):
        self.px = [[BG] * S for _ in range(S)]

    def put(self, x, y, c):
        if 0 <= x < S and 0 <= y < S and not (x == 0 and y == S - 1):
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, fill, line=OUT):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if line is not None and edge:
                    self.put(x, y, line)
                elif fill is not None:
                    self.put(x, y, fill)

    def hline(self, x0, x1, y, c):
        for x in range(x0, x1 + 1):
            self.put(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(y0, y1 + 1):
            self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.put(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def tri_right(self, x, y, h, c):
        # A filled triangle pointing right, its back at column x.
        for i in range(h):
            self.vline(x + i, y + i, y + 2 * h - 2 - i, c)

    def art(self, rows, colours, mirror=False):
        # Pixel art: one string per row, "." transparent, other letters
        # looked up in colours.
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                if ch != ".":
                    self.put(S - 1 - x if mirror else x, y, colours[ch])


# A bent arrow pointing left (undo); mirrored it points right (redo).
UNDO_ART = [
    "................",
    "................",
    "....b...........",
    "...bb...........",
    "..bBbbbbbbb.....",
    ".bBBBBBBBBBbb...",
    "..bBbbbbbbBBBb..",
    "...bb.....bbBBb.",
    "....b.......bBb.",
    "............bBb.",
    "...........bBBb.",
    "......bbbbbBBb..",
    "......bBBBBBb...",
    "......bbbbbb....",
    "................",
    "................",
]


def page(p, x0=3, y0=1, x1=12, y1=14, fill=WHITE):
    p.rect(x0, y0, x1, y1, fill)
    for y in range(y0 + 3, y1 - 1, 2):
        p.hline(x0 + 2, x1 - 2, y, GREY)


def ctl(p, x0, y0, x1, y1, fill):
    p.rect(x0, y0, x1, y1, fill)


def img_align_grid(p):
    for y in range(1, 16, 3):
        for x in range(1, 16, 3):
            p.put(x, y, GREY)
    ctl(p, 4, 4, 11, 10, LBLUE)


def img_bring_front(p):
    ctl(p, 1, 1, 9, 8, FACE)
    ctl(p, 5, 5, 14, 13, LBLUE)


def img_send_back(p):
    ctl(p, 5, 5, 14, 13, FACE)
    ctl(p, 1, 1, 9, 8, LBLUE)
    p.rect(5, 5, 14, 13, None)
    ctl(p, 1, 1, 9, 8, LBLUE)


def img_align(p):
    p.vline(2, 1, 14, RED)
    ctl(p, 3, 2, 12, 5, LBLUE)
    ctl(p, 3, 7, 8, 9, LBLUE)
    ctl(p, 3, 11, 14, 13, LBLUE)


def img_size(p):
    ctl(p, 1, 4, 9, 12, LBLUE)
    p.line(9, 4, 14, 1, NAVY)
    p.hline(11, 14, 1, NAVY)
    p.vline(14, 1, 4, NAVY)
    p.line(9, 12, 14, 14, NAVY)


def img_scale(p):
    ctl(p, 1, 7, 6, 12, LBLUE)
    ctl(p, 6, 2, 14, 12, None)
    p.line(6, 7, 13, 3, NAVY)
    p.hline(10, 13, 3, NAVY)
    p.vline(13, 3, 6, NAVY)


def img_tab_order(p):
    ctl(p, 1, 1, 14, 14, FACE)
    for i, y in enumerate((3, 7, 11)):
        p.rect(3, y, 4, y + 1, YEL, DYEL)
        p.hline(6, 12, y, GREY)
        p.hline(6, 10, y + 1, GREY)


def img_creation_order(p):
    for i, y in enumerate((2, 6, 10)):
        p.rect(2 + i * 3, y, 7 + i * 3, y + 3, LBLUE)
    p.line(9, 3, 13, 3, GREEN)


def img_copy(p):
    page(p, 1, 1, 9, 11)
    page(p, 6, 4, 14, 14)


def img_cut(p):
    p.line(4, 1, 9, 9, OUT)
    p.line(11, 1, 6, 9, OUT)
    p.rect(2, 9, 6, 13, None, RED)
    p.rect(9, 9, 13, 13, None, RED)


def img_delete(p):
    p.line(2, 2, 13, 13, RED)
    p.line(3, 2, 14, 13, RED)
    p.line(13, 2, 2, 13, RED)
    p.line(14, 2, 3, 13, RED)


def img_paste(p):
    p.rect(2, 2, 11, 14, ORANGE)
    p.rect(5, 1, 8, 3, FACE)
    page(p, 7, 6, 14, 14)


def img_design_mode(p):
    p.rect(1, 1, 14, 14, FACE)
    p.hline(2, 13, 2, NAVY)
    p.hline(2, 13, 3, NAVY)
    p.tri_right(6, 5, 4, GREEN)


def img_lock(p):
    p.rect(5, 2, 10, 8, None)
    p.rect(6, 3, 9, 8, None, None)
    p.rect(3, 7, 12, 14, YEL, DYEL)
    p.vline(7, 9, 12, OUT)
    p.vline(8, 9, 12, OUT)


def img_save(p):
    p.rect(1, 1, 14, 14, BLUE, NAVY)
    p.rect(4, 1, 11, 6, WHITE)
    p.rect(4, 9, 11, 14, FACE)
    p.vline(9, 2, 4, OUT)


def img_merge(p):
    page(p, 1, 1, 7, 10)
    page(p, 8, 1, 14, 10)
    p.line(4, 11, 7, 14, GREEN)
    p.line(11, 11, 8, 14, GREEN)


def img_exit(p):
    p.rect(2, 1, 9, 14, FACE)
    p.rect(3, 2, 8, 13, DYEL, DYEL)
    p.hline(7, 14, 8, RED)
    p.hline(7, 14, 7, RED)
    p.line(14, 7, 11, 4, RED)
    p.line(14, 8, 11, 11, RED)


def img_open(p):
    p.rect(1, 4, 12, 13, YEL, DYEL)
    p.rect(1, 2, 6, 4, YEL, DYEL)
    for i in range(6):
        p.hline(3 + i, 14 - i // 2, 13 - i, DYEL)


def img_new(p):
    page(p, 3, 1, 12, 14)
    p.put(13, 1, YEL)
    p.put(14, 0, YEL)
    p.put(14, 2, YEL)


def img_undo(p):
    p.art(UNDO_ART, {"b": NAVY, "B": LBLUE})


def img_redo(p):
    p.art(UNDO_ART, {"b": NAVY, "B": LBLUE}, mirror=True)


def img_edit_text(p):
    p.rect(1, 4, 14, 11, WHITE)
    p.vline(4, 3, 12, OUT)
    p.hline(3, 5, 3, OUT)
    p.hline(3, 5, 12, OUT)
    for x in (6, 8, 10, 12):
        p.vline(x, 6, 9, GREY)


def img_group(p):
    p.rect(1, 1, 14, 14, None, PURPLE)
    ctl(p, 3, 3, 8, 7, LBLUE)
    ctl(p, 7, 9, 12, 12, LBLUE)


def img_ungroup(p):
    for x in range(1, 15, 2):
        p.put(x, 1, PURPLE)
        p.put(x, 14, PURPLE)
    for y in range(1, 15, 2):
        p.put(1, y, PURPLE)
        p.put(14, y, PURPLE)
    ctl(p, 3, 3, 8, 7, LBLUE)
    ctl(p, 7, 9, 12, 12, LBLUE)


IMAGES = [img_align_grid, img_bring_front, img_send_back, img_align, img_size, img_scale,
          img_tab_order, img_creation_order, img_copy, img_cut, img_delete, img_paste,
          img_design_mode, img_lock, img_save, img_merge, img_exit, img_open, img_new,
          img_undo, img_redo, img_edit_text, img_group, img_ungroup]


def write_bmp(path, rows):
    h = len(rows)
    w = len(rows[0])
    stride = (w * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def main():
    pics = []
    for draw in IMAGES:
        p = Pic()
        draw(p)
        pics.append(p)
    rows = [sum((p.px[y] for p in pics), []) for y in range(S)]
    write_bmp(os.path.join(os.path.dirname(os.path.abspath(__file__)), "MAINIMAGES.bmp"), rows)


if __name__ == "__main__":
    main()
