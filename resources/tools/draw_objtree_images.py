#!/usr/bin/env python3
"""Draws the object tree's image strips into resources/bitmaps/.

OBJTREEIL.bmp: ten 16 x 16 node pictures in a row (0 no item, 1 unused,
2 persistent object, 3 collection, 4 non-visual component, 5 data module,
6 control, 7 windowed control, 8 windowed control that takes controls,
9 form). OBJTREEACTIONS.bmp: the tool buttons' pictures (0 add, 1 delete,
2 move up, 3 move down). clFuchsia is the transparent colour. Uses the
drawing helpers of draw_icons.py; the build does not run this script.

    python3 resources/tools/draw_objtree_images.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import draw_icons as d  # noqa: E402


def strip(cells):
    out = d.Icon(16 * len(cells), 16)
    for i, fn in enumerate(cells):
        cell = d.Icon(16, 16)
        if fn:
            fn(cell)
        for y in range(16):
            for x in range(16):
                out.p[y][16 * i + x] = cell.p[y][x]
    return out


def no_item(c):
    c.dotted_rect(3, 3, 12, 12, d.DARK)


def persistent(c):
    c.box(3, 3, 12, 12, d.LBLUE)
    c.hline(5, 10, 6, d.NAVY)
    c.hline(5, 10, 9, d.NAVY)


def collection(c):
    for i, y in enumerate((2, 6, 10)):
        c.box(3 + i, y, 11 + i, y + 3, d.LYEL)


def component(c):
    c.box(2, 2, 13, 13, d.FACE)
    c.box(5, 5, 10, 10, d.GREEN)


def data_module(c):
    c.box(1, 2, 14, 13, d.WHITE)
    c.box(1, 2, 14, 4, d.BLUE)
    c.cylinder(5, 6, 10, 12)


def control(c):
    c.box(2, 4, 13, 11, d.FACE)
    c.hline(4, 11, 8, d.INK)


def windowed(c):
    c.box(1, 3, 14, 12, d.WHITE)
    c.box(3, 6, 12, 9, d.FACE)


def container(c):
    c.box(1, 2, 14, 13, d.FACE)
    c.box(3, 5, 7, 8, d.WHITE)
    c.box(8, 9, 12, 11, d.WHITE)


def form(c):
    c.window(1, 1, 14, 14)


def add(c):
    c.fill(7, 3, 8, 12, d.GREEN)
    c.fill(3, 7, 12, 8, d.GREEN)


def delete(c):
    for i in range(9):
        c.px(3 + i, 3 + i, d.RED)
        c.px(4 + i, 3 + i, d.RED)
        c.px(12 - i, 3 + i, d.RED)
        c.px(11 - i, 3 + i, d.RED)


def up(c):
    c.tri_up(7, 3, d.NAVY, 5)
    c.fill(6, 8, 9, 13, d.NAVY)


def down(c):
    c.fill(6, 2, 9, 7, d.NAVY)
    c.tri_down(7, 8, d.NAVY, 5)


def main():
    out_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bitmaps")
    images = {
        "OBJTREEIL": [no_item, None, persistent, collection, component, data_module, control, windowed,
                      container, form],
        "OBJTREEACTIONS": [add, delete, up, down],
    }
    for name, cells in images.items():
        with open(os.path.join(out_dir, name + ".bmp"), "wb") as f:
            f.write(d.bmp_bytes(strip(cells)))
    print("wrote", ", ".join(images))


if __name__ == "__main__":
    main()
