#!/usr/bin/env python3
"""Draws the desktop program's icons as small PNG files (no dependencies).

  128.png     the program's picture (32 x 32): a closed book cut in two
  130.png     window icon and About picture (32 x 32): an open book and a cut
  137.png     tab icon of the split settings page (32 x 32) ...
  137-16.png  ... and its small image (16 x 16): a page with a cut line
  vellumtide-N.png  the program's picture in the desktop's icon theme, N x N:
              16 redrawn, 64, 128 and 256 the 32 x 32 picture enlarged

Usage: scripts/make-icons.py [OUTPUT_DIR]   (default: gui/resources/icons)
"""
import os
import struct
import sys
import zlib

TRANSPARENT = (0, 0, 0, 0)
INK = (40, 40, 60, 255)
COVER = (38, 92, 160, 255)
COVER_LIGHT = (80, 140, 210, 255)
PAGE = (250, 248, 236, 255)
PAGE_LINE = (170, 170, 170, 255)
CUT = (210, 40, 40, 255)
GOLD = (230, 180, 40, 255)


class Canvas:
    def __init__(self, size):
        self.size = size
        self.pixels = [[TRANSPARENT] * size for _ in range(size)]

    def put(self, x, y, colour):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        """Fills the rectangle with corners (x0, y0) and (x1, y1), both included."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            self.put(x, y0, colour)
            self.put(x, y1, colour)
        for y in range(y0, y1 + 1):
            self.put(x0, y, colour)
            self.put(x1, y, colour)

    def line(self, x0, y0, x1, y1, colour, dash=0):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err, step = dx + dy, 0
        while True:
            if not dash or (step // dash) % 2 == 0:
                self.put(x0, y0, colour)
            if x0 == x1 and y0 == y1:
                return
            step += 1
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def scaled(self, factor):
        """Returns a copy enlarged `factor` times, each pixel a square block."""
        c = Canvas(self.size * factor)
        c.pixels = [[p for p in row for _ in range(factor)] for row in self.pixels for _ in range(factor)]
        return c

    def png(self):
        raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *p) for p in row) for row in self.pixels)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def closed_book():
    c = Canvas(32)
    c.rect(6, 3, 25, 28, PAGE)          # page edges
    c.rect(4, 2, 23, 27, COVER)         # cover
    c.frame(4, 2, 23, 27, INK)
    c.rect(5, 3, 7, 26, COVER_LIGHT)    # spine
    c.rect(10, 7, 20, 10, GOLD)         # title plate
    for y in (29, 30):
        c.line(6, y, 25, y, PAGE_LINE)
    c.line(1, 20, 30, 12, CUT, dash=3)  # the cut
    c.line(1, 21, 30, 13, CUT, dash=3)
    return c


def closed_book_small():
    """The program's picture redrawn for 16 x 16, where halving would blur it."""
    c = Canvas(16)
    c.rect(3, 2, 14, 14, PAGE)          # page edges
    c.rect(2, 1, 12, 13, COVER)         # cover
    c.frame(2, 1, 12, 13, INK)
    c.rect(3, 2, 4, 12, COVER_LIGHT)    # spine
    c.rect(6, 4, 10, 5, GOLD)           # title plate
    c.line(3, 15, 14, 15, PAGE_LINE)
    c.line(0, 11, 15, 5, CUT, dash=3)   # the cut
    return c


def open_book():
    c = Canvas(32)
    c.rect(2, 7, 15, 26, PAGE)
    c.rect(16, 7, 29, 26, PAGE)
    c.frame(2, 7, 15, 26, INK)
    c.frame(16, 7, 29, 26, INK)
    c.rect(1, 27, 30, 28, COVER)
    for y in range(10, 25, 3):
        c.line(4, y, 13, y, PAGE_LINE)
        c.line(18, y, 27, y, PAGE_LINE)
    c.line(16, 2, 16, 30, CUT, dash=2)  # the cut down the middle
    c.line(15, 2, 15, 4, CUT)
    c.line(17, 2, 17, 4, CUT)
    return c


def split_page(size):
    c = Canvas(size)
    s = size / 32.0

    def p(v):
        return int(round(v * s))

    c.rect(p(6), p(2), p(25), p(13), PAGE)
    c.frame(p(6), p(2), p(25), p(13), INK)
    c.rect(p(6), p(18), p(25), p(29), PAGE)
    c.frame(p(6), p(18), p(25), p(29), INK)
    if size >= 32:
        for y in (5, 8, 11, 21, 24, 27):
            c.line(9, y, 22, y, PAGE_LINE)
    c.line(p(1), p(16), p(30), p(16), CUT, dash=max(1, p(3)))
    return c


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "gui", "resources", "icons")
    os.makedirs(out, exist_ok=True)
    for name, canvas in (("128.png", closed_book()), ("130.png", open_book()),
                         ("137.png", split_page(32)), ("137-16.png", split_page(16)),
                         ("vellumtide-16.png", closed_book_small()),
                         ("vellumtide-64.png", closed_book().scaled(2)),
                         ("vellumtide-128.png", closed_book().scaled(4)),
                         ("vellumtide-256.png", closed_book().scaled(8))):
        with open(os.path.join(out, name), "wb") as f:
            f.write(canvas.png())


if __name__ == "__main__":
    main()
