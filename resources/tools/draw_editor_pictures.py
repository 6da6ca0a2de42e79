#!/usr/bin/env python3
"""Draws the pictures of the inspector's pictured enumerations into
resources/bitmaps/: CHECK_IMGS (two 16 x 13 pictures: False, True) and
ALIGN_ENUM (seven 15 x 16 pictures, one per TAlign value in order). The
bottom-left pixel is the transparent colour, as in every program picture.

    python3 resources/tools/draw_editor_pictures.py
"""

import os

from draw_icons import BG, INK, OUT, WHITE, LBLUE, BLUE, Icon, bmp_bytes


def check_imgs():
    c = Icon(32, 13)
    for i, checked in enumerate((False, True)):
        x = i * 16 + 2
        c.fill(x, 0, x + 12, 12, WHITE)
        c.rect(x, 0, x + 12, 12, OUT)
        if checked:
            c.art(x + 3, 3, ["......#", ".....##", "#...##.", "##.##..", ".###...", "..#...."], {"#": INK})
    c.px(0, 12, BG)
    return c


def align_enum():
    c = Icon(105, 16)
    # Filled part of the 13 x 12 parent frame for each alignment, relative to the frame.
    parts = [
        None,  # alNone: a free control in the middle
        (0, 0, 10, 3),  # alTop
        (0, 7, 10, 10),  # alBottom
        (0, 0, 3, 10),  # alLeft
        (7, 0, 10, 10),  # alRight
        (0, 0, 10, 10),  # alClient
        "custom",
    ]
    for i, part in enumerate(parts):
        x0, y0 = i * 15 + 1, 2
        c.fill(x0, y0, x0 + 12, y0 + 12, WHITE)
        c.rect(x0, y0, x0 + 12, y0 + 12, OUT)
        ix, iy = x0 + 1, y0 + 1
        if part is None:
            c.fill(ix + 3, iy + 3, ix + 7, iy + 7, LBLUE)
            c.rect(ix + 3, iy + 3, ix + 7, iy + 7, BLUE)
        elif part == "custom":
            c.fill(ix + 1, iy + 1, ix + 5, iy + 4, LBLUE)
            c.fill(ix + 5, iy + 6, ix + 9, iy + 9, LBLUE)
            c.rect(ix + 1, iy + 1, ix + 5, iy + 4, BLUE)
            c.rect(ix + 5, iy + 6, ix + 9, iy + 9, BLUE)
        else:
            a, b, r, d = part
            c.fill(ix + a, iy + b, ix + r, iy + d, LBLUE)
            c.rect(ix + a, iy + b, ix + r, iy + d, BLUE)
    c.px(0, 15, BG)
    return c


def main():
    out_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bitmaps")
    for name, draw in (("CHECK_IMGS", check_imgs), ("ALIGN_ENUM", align_enum)):
        with open(os.path.join(out_dir, name + ".bmp"), "wb") as f:
            f.write(bmp_bytes(draw()))


if __name__ == "__main__":
    main()
