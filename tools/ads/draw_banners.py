#!/usr/bin/env python3
"""Draws the house adverts' backgrounds: one 1080 x 170 picture per course, resources/Ads/CourseN.png.

Each picture has a play button at the left and six finger holes at the right, of which the
first N are closed, on a band of the course's colour. It holds no words: the application
writes the course's title and the tagline over the middle at run time, in the current language
and with its own fonts (HouseBannerStrip). Shapes are drawn with analytic anti-aliasing and written as RGBA PNG; the bytes depend
only on this file, so a second run rewrites nothing. `--check` says whether the folder is up to
date (exit status 1 when not).

Standard library only.
"""

import argparse
import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEFAULT_OUT = os.path.join(ROOT, "resources", "Ads")

WIDTH, HEIGHT = 1080, 170
COURSES = 6
# One calm colour per course (band, darker edge); the ink is always near-white.
COLOURS = [
    ((22, 94, 96), (12, 58, 60)),
    ((40, 64, 122), (22, 38, 78)),
    ((104, 48, 96), (64, 26, 58)),
    ((150, 72, 38), (96, 42, 20)),
    ((78, 98, 40), (46, 60, 22)),
    ((58, 70, 84), (32, 40, 50)),
]
INK = (250, 246, 236)

class Canvas:
    """RGB floats in 0..255, rows top to bottom."""

    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.px = [[list(colour) for _ in range(width)] for _ in range(height)]

    def blend(self, x, y, colour, coverage):
        if coverage <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        c = min(coverage, 1.0)
        p = self.px[y][x]
        for i in range(3):
            p[i] += (colour[i] - p[i]) * c

    def fill_rect(self, x0, y0, x1, y1, colour):
        """An axis-aligned rectangle with exact area coverage at its edges."""
        for y in range(max(0, math.floor(y0)), min(self.height, math.ceil(y1))):
            cy = min(y + 1, y1) - max(y, y0)
            for x in range(max(0, math.floor(x0)), min(self.width, math.ceil(x1))):
                cx = min(x + 1, x1) - max(x, x0)
                self.blend(x, y, colour, cx * cy)

    def fill_sdf(self, bounds, distance, colour):
        """A shape given by a signed distance (negative inside), anti-aliased over one pixel."""
        x0, y0, x1, y1 = bounds
        for y in range(max(0, int(y0) - 1), min(self.height, int(y1) + 2)):
            for x in range(max(0, int(x0) - 1), min(self.width, int(x1) + 2)):
                self.blend(x, y, colour, 0.5 - distance(x + 0.5, y + 0.5))

    def rgba_rows(self):
        rows = []
        for row in self.px:
            line = bytearray(b"\0")  # filter type: none
            for r, g, b in row:
                line += bytes((round(r), round(g), round(b), 255))
            rows.append(bytes(line))
        return b"".join(rows)


def circle(cx, cy, r):
    return (cx - r, cy - r, cx + r, cy + r), lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return (cx - r, cy - r, cx + r, cy + r), lambda x, y: abs(math.hypot(x - cx, y - cy) - (r - width / 2)) - width / 2


def triangle(points):
    """Convex polygon in clockwise or counter-clockwise order: the largest edge-plane distance."""
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    cx, cy = sum(xs) / len(xs), sum(ys) / len(ys)
    edges = []
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        nx, ny = by - ay, ax - bx
        length = math.hypot(nx, ny)
        nx, ny = nx / length, ny / length
        if (cx - ax) * nx + (cy - ay) * ny > 0:  # make the normal point outwards
            nx, ny = -nx, -ny
        edges.append((ax, ay, nx, ny))
    return (min(xs), min(ys), max(xs), max(ys)), lambda x, y: max((x - ax) * nx + (y - ay) * ny for ax, ay, nx, ny in edges)


def banner(course):
    band, edge = COLOURS[course - 1]
    c = Canvas(WIDTH, HEIGHT, band)
    # A soft fall-off to the darker edge colour along the bottom, and a thin rule on top.
    for y in range(HEIGHT):
        t = max(0.0, (y - HEIGHT * 0.35) / (HEIGHT * 0.65)) ** 2 * 0.8
        for x in range(WIDTH):
            c.blend(x, y, edge, t)
    c.fill_rect(0, 0, WIDTH, 4, INK)

    # Play button.
    cx, cy, r = 92, HEIGHT / 2 + 2, 56
    c.fill_sdf(*circle(cx, cy, r), INK)
    c.fill_sdf(*triangle([(cx - 18, cy - 28), (cx - 18, cy + 28), (cx + 30, cy)]), band)

    # The middle, from x = 170 to 840, is left for the title and the tagline.

    # Six finger holes, the first `course` of them closed.
    hx0, step, hr = 866, 34, 13
    for i in range(6):
        hx = hx0 + i * step
        if i < course:
            c.fill_sdf(*circle(hx, cy, hr), INK)
        else:
            c.fill_sdf(*ring(hx, cy, hr, 4), INK)
    return c


def png_bytes(canvas):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    body = zlib.compress(canvas.rgba_rows(), 9)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", body) + chunk(b"IEND", b"")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=DEFAULT_OUT, help="folder of the banners (default: resources/Ads)")
    parser.add_argument("--check", action="store_true", help="only say whether the folder is up to date")
    args = parser.parse_args(argv)

    stale = []
    for course in range(1, COURSES + 1):
        path = os.path.join(args.out, "Course%d.png" % course)
        data = png_bytes(banner(course))
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old == data:
            continue
        stale.append(path)
        if not args.check:
            os.makedirs(args.out, exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    if args.check:
        for path in stale:
            print("out of date: " + os.path.relpath(path, ROOT))
        return 1 if stale else 0
    for path in stale:
        print("wrote " + os.path.relpath(path, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
