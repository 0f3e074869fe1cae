#!/usr/bin/env python3
"""Draws the fingering pictures, the instrument picture, its hole markers and the UI sprites.

For every distinct photoName of resources/Json/flutes_settings.json a picture of the six-hole
whistle with the player's fingers on the closed and half-closed holes is written to
resources/FlutePhotos/<photoName>.png, drawn from the variant's holes string so that picture and
hole markers can never disagree. resources/UI/ gets the same instrument without fingers, the
three hole-marker sprites, instrument_layout.json (where the holes are) and the small white
sprites of the main screen. Everything is drawn from signed distance functions with analytic
anti-aliasing and written as RGBA PNG; the bytes depend only on the catalogue and this file, so
a second run rewrites nothing. `--check` verifies the folders against the catalogue.

Standard library only.
"""

import argparse
import json
import math
import os
import struct
import sys
import zlib
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "catalogue"))
from catalogue_json import FAMILIES as FAMILIES_OF_CATALOGUE  # noqa: E402
from catalogue_json import CatalogueError, family_of, is_plain_file_name, read_flutes  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEFAULT_CATALOGUE = os.path.join(ROOT, "resources", "Json", "flutes_settings.json")
DEFAULT_PHOTOS = os.path.join(ROOT, "resources", "FlutePhotos")
DEFAULT_UI = os.path.join(ROOT, "resources", "UI")

# Bumped whenever a change alters the drawing, so --check sees pictures drawn by an older tool.
RENDER_VERSION = "2"

# The families' measures are with their drawing, under "the instruments" below.

# ---- colours (0-255) ---------------------------------------------------------------------------

BRASS = (206, 164, 70)
BRASS_EDGE = (70, 48, 14)
HEAD = (34, 96, 72)
HEAD_EDGE = (10, 30, 22)
WINDOW = (10, 12, 12)
HOLE = (24, 16, 8)
HOLE_WALL = (128, 94, 38)
SKIN = (232, 178, 140)
SKIN_EDGE = (150, 92, 62)
NAIL = (244, 204, 190)
NAIL_EDGE = (196, 136, 116)
NAIL_TIP = (252, 238, 228)
SHADOW = (0, 0, 0)
MARKER = (18, 52, 168)
WHITE = (255, 255, 255)
ALUMINIUM = (186, 192, 200)
ALUMINIUM_EDGE = (60, 66, 74)
POLYMER = (44, 44, 50)
POLYMER_EDGE = (8, 8, 10)
WOOD = (104, 56, 28)
WOOD_EDGE = (46, 22, 8)
EMBOUCHURE_WALL = (92, 50, 24)
SILVER = (200, 202, 208)
SILVER_EDGE = (90, 92, 98)


# ---- holes strings ---------------------------------------------------------------------------

def parse_holes(text):
    """(closed, half) hole sets of one holes string, or a ValueError naming the bad token.

    Empty means no hole closed. Tokens are cut at single spaces; one character is a fully closed
    hole, a longer token a half-closed hole named by its first character ("5h"). A hole named
    both ways is closed. The application skips a bad token; a picture must not, so here it fails.
    """
    closed, half = set(), set()
    if not text:
        return closed, half
    for token in text.split(" "):
        if token == "":
            raise ValueError(f"empty token in {text!r} (two spaces, or a space at an end)")
        if not ("0" <= token[0] <= "9"):
            raise ValueError(f"token {token!r} does not start with a hole digit")
        hole = int(token[0])
        if hole >= HOLE_COUNT:
            raise ValueError(f"token {token!r} names hole {hole}; the instrument has {HOLE_COUNT}")
        (closed if len(token) == 1 else half).add(hole)
    return closed, half - closed


def load_pictures(path):
    """Reads the catalogue and returns {photoName: holes string} in first-use order."""
    return {name: holes for name, (holes, _) in _read_catalogue(path).items()}


def load_family_pictures(path):
    """{picture file name: (family, holes string)}: every fingering picture the display shows,
    each family's flutes with their family's pictures, in first-use order."""
    out = {}
    for name, (holes, families) in _read_catalogue(path).items():
        for family in families:
            out[FAMILY_BY_NAME[family].photo_file(name)] = (FAMILY_BY_NAME[family], holes)
    return out


def _read_catalogue(path):
    """{photoName: (holes string, [families using it])} in first-use order."""
    pictures, first_use = {}, {}
    for fi, flute in read_flutes(path):
        flute_name = flute.get("fluteName")
        family = family_of(flute, f"{path}: flute {fi} ({flute_name!r})")
        for ni, note in enumerate(flute.get("notesList") or []):
            if not isinstance(note, dict):
                raise CatalogueError(f"{path}: flute {fi} ({flute_name!r}), note {ni}: not an object")
            for vi, variant in enumerate(note.get("noteVariants") or []):
                where = (f"{path}: flute {fi} ({flute_name!r}), note {ni} "
                         f"({note.get('noteName')!r}), variant {vi}")
                if not isinstance(variant, dict):
                    raise CatalogueError(f"{where}: not an object")
                name, holes = variant.get("photoName"), variant.get("holesIndexes")
                if holes is None:
                    holes = ""
                if not is_plain_file_name(name):
                    raise CatalogueError(f"{where}: photoName {name!r} is not a plain file name")
                if not isinstance(holes, str):
                    raise CatalogueError(f"{where}: holesIndexes {holes!r} is not a text")
                try:
                    parse_holes(holes)
                except ValueError as error:
                    raise CatalogueError(f"{where}: holesIndexes: {error}") from error
                if name not in pictures:
                    pictures[name], first_use[name] = (holes, []), where
                elif pictures[name][0] != holes:
                    raise CatalogueError(f"{where}: photoName {name!r} has holesIndexes {holes!r} "
                                         f"here but {pictures[name][0]!r} at {first_use[name]}")
                if family not in pictures[name][1]:
                    pictures[name][1].append(family)
    return pictures


# ---- shapes: signed distances in pixels (negative inside) --------------------------------------
# Each shape is (distance function, bounding box x0, y0, x1, y1).

def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r), (cx - r, cy - r, cx + r, cy + r)


def ellipse(cx, cy, a, b):
    """An ellipse of half axes a (x) and b (y); the distance is exact on the axes, near enough
    elsewhere for a one-pixel anti-aliased edge."""
    return (lambda x, y: (math.hypot((x - cx) / a, (y - cy) / b) - 1) * min(a, b)), (cx - a, cy - b, cx + a, cy + b)


def box(x0, y0, x1, y1, r=0.0):
    """Axis-aligned rectangle with corners rounded by r."""
    cx, cy, hw, hh = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def d(x, y):
        qx, qy = abs(x - cx) - hw, abs(y - cy) - hh
        if qx > 0 and qy > 0:
            return math.hypot(qx, qy) - r
        return max(qx, qy) - r
    return d, (x0, y0, x1, y1)


def _segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)
    t = 0.0 if t < 0 else 1.0 if t > 1 else t
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


def line(points, width):
    """A stroke of the given width along a polyline, with round caps and joins."""
    segments = list(zip(points, points[1:]))
    h = width / 2

    def d(x, y):
        return min(_segment_distance(x, y, ax, ay, bx, by) for (ax, ay), (bx, by) in segments) - h
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return d, (min(xs) - h, min(ys) - h, max(xs) + h, max(ys) + h)


def polygon(points):
    """A closed polygon (even-odd inside test)."""
    n = len(points)

    def d(x, y):
        best, inside = float("inf"), False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[i - 1]
            best = min(best, _segment_distance(x, y, ax, ay, bx, by))
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
        return -best if inside else best
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return d, (min(xs), min(ys), max(xs), max(ys))


def arc(cx, cy, r, start, end, width):
    """A stroke along a circle from angle start to end (degrees, clockwise on screen), round caps."""
    a0, a1 = math.radians(start), math.radians(end)
    ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (a0, a1)]
    span, h = a1 - a0, width / 2

    def d(x, y):
        t = (math.atan2(y - cy, x - cx) - a0) % (2 * math.pi)
        if t <= span:
            return abs(math.hypot(x - cx, y - cy) - r) - h
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - h
    return d, (cx - r - h, cy - r - h, cx + r + h, cy + r + h)


def union(*shapes):
    fs = [s[0] for s in shapes]
    boxes = [s[1] for s in shapes]
    return (lambda x, y: min(f(x, y) for f in fs)), (
        min(b[0] for b in boxes), min(b[1] for b in boxes),
        max(b[2] for b in boxes), max(b[3] for b in boxes))


def intersect(a, b):
    fa, fb = a[0], b[0]
    (a0, a1, a2, a3), (b0, b1, b2, b3) = a[1], b[1]
    return (lambda x, y: max(fa(x, y), fb(x, y))), (max(a0, b0), max(a1, b1), min(a2, b2), min(a3, b3))


def subtract(a, b):
    fa, fb = a[0], b[0]
    return (lambda x, y: max(fa(x, y), -fb(x, y))), a[1]


def grow(shape, r):
    """The shape inflated by r pixels (shrunk for r < 0)."""
    f, (x0, y0, x1, y1) = shape
    g = max(r, 0)
    return (lambda x, y: f(x, y) - r), (x0 - g, y0 - g, x1 + g, y1 + g)


def move(shape, dx, dy):
    f, (x0, y0, x1, y1) = shape
    return (lambda x, y: f(x - dx, y - dy)), (x0 + dx, y0 + dy, x1 + dx, y1 + dy)


def below(y_line):
    """The half plane under a horizontal line (y downwards)."""
    return (lambda x, y: y_line - y), (-1e9, y_line, 1e9, 1e9)


def above(y_line):
    return (lambda x, y: y - y_line), (-1e9, -1e9, 1e9, y_line)


# ---- the canvas ------------------------------------------------------------------------------

def _clamp01(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


class Canvas:
    """Premultiplied RGBA in floats (colour 0-255, alpha 0-1), painted shape by shape."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.rgba = [0.0] * (width * height * 4)

    def copy(self):
        other = Canvas(self.width, self.height)
        other.rgba = self.rgba[:]
        return other

    def paint(self, shape, fill, stroke=None, stroke_width=0.0, opacity=1.0, soft=1.0, clip=None):
        """Paints a shape over what is there.

        fill and stroke are (r, g, b) or functions of (x, y) giving (r, g, b) or (r, g, b, a);
        the stroke lies just inside the edge. opacity may also be a function of (x, y). soft > 1
        blurs the edge over that many pixels (shadows). clip limits the paint to another shape.
        """
        f, (bx0, by0, bx1, by1) = shape
        pad = soft
        x0, y0 = max(0, int(math.floor(bx0 - pad))), max(0, int(math.floor(by0 - pad)))
        x1 = min(self.width, int(math.ceil(bx1 + pad)) + 1)
        y1 = min(self.height, int(math.ceil(by1 + pad)) + 1)
        fill_fn = fill if callable(fill) else None
        stroke_fn = stroke if callable(stroke) else None
        opacity_fn = opacity if callable(opacity) else None
        clip_fn = clip[0] if clip else None
        rgba, w = self.rgba, self.width
        for iy in range(y0, y1):
            y = iy + 0.5
            for ix in range(x0, x1):
                x = ix + 0.5
                dist = f(x, y)
                cover = 0.5 - dist / soft
                if cover <= 0:
                    continue
                if cover > 1:
                    cover = 1.0
                if clip_fn:
                    cover *= _clamp01(0.5 - clip_fn(x, y))
                    if cover <= 0:
                        continue
                colour = fill_fn(x, y) if fill_fn else fill
                if stroke is not None:
                    inner = _clamp01(0.5 - (dist + stroke_width))
                    if inner < 1:
                        edge = stroke_fn(x, y) if stroke_fn else stroke
                        colour = tuple(e + (c - e) * inner for c, e in zip(colour, edge))
                alpha = cover * (opacity_fn(x, y) if opacity_fn else opacity)
                if len(colour) == 4:
                    alpha *= colour[3]
                if alpha <= 0:
                    continue
                keep = 1.0 - alpha
                i = (iy * w + ix) * 4
                rgba[i] = colour[0] * alpha + rgba[i] * keep
                rgba[i + 1] = colour[1] * alpha + rgba[i + 1] * keep
                rgba[i + 2] = colour[2] * alpha + rgba[i + 2] * keep
                rgba[i + 3] = alpha + rgba[i + 3] * keep

    def pixels(self):
        """Straight (not premultiplied) 8-bit RGBA bytes, row by row."""
        out = bytearray(self.width * self.height * 4)
        rgba = self.rgba
        for i in range(0, len(rgba), 4):
            a = rgba[i + 3]
            if a <= 0.5 / 255:
                continue
            out[i] = min(255, round(rgba[i] / a))
            out[i + 1] = min(255, round(rgba[i + 1] / a))
            out[i + 2] = min(255, round(rgba[i + 2] / a))
            out[i + 3] = min(255, round(a * 255))
        return bytes(out)


# ---- PNG -------------------------------------------------------------------------------------

def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def _filter_rows(data, width, height):
    """Each row filtered with Up or Sub, whichever leaves the smaller sum (the PNG heuristic)."""
    stride = width * 4
    out, previous = bytearray(), bytes(stride)
    for y in range(height):
        row = data[y * stride:(y + 1) * stride]
        up = bytes((a - b) & 0xFF for a, b in zip(row, previous))
        sub = row[:4] + bytes((a - b) & 0xFF for a, b in zip(row[4:], row))
        score = lambda r: sum(v if v < 128 else 256 - v for v in r)  # noqa: E731
        if score(up) <= score(sub):
            out += b"\x02" + up
        else:
            out += b"\x01" + sub
        previous = row
    return bytes(out)


def png_bytes(canvas, text=None):
    """An 8-bit RGBA PNG of the canvas, with optional tEXt entries."""
    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    body = zlib.compress(_filter_rows(canvas.pixels(), canvas.width, canvas.height), 9)
    chunks = [_chunk(b"IHDR", header)]
    for key, value in (text or {}).items():
        chunks.append(_chunk(b"tEXt", key.encode("latin-1") + b"\0" + value.encode("latin-1")))
    chunks += [_chunk(b"IDAT", body), _chunk(b"IEND", b"")]
    return b"\x89PNG\r\n\x1a\n" + b"".join(chunks)


def read_png_text(path):
    """The tEXt entries of a PNG file, {} when it has none or is not a PNG."""
    with open(path, "rb") as f:
        data = f.read()
    text, at = {}, 8
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        return text
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"tEXt":
            key, _, value = data[at + 8:at + 8 + length].partition(b"\0")
            text[key.decode("latin-1")] = value.decode("latin-1")
        at += 12 + length
    return text


def write_if_changed(path, data):
    """Writes the bytes unless the file already holds them; True when written."""
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = path + ".tmp"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)
    return True


# ---- shading ---------------------------------------------------------------------------------

def _cylinder(base, n, ambient=0.42, specular=0.5, shininess=22, light=(-0.45, 0.89)):
    """Colour of a lit cylinder at n in [-1, 1] across it (light from the upper left / top)."""
    n = max(-1.0, min(1.0, n))
    nz = math.sqrt(1 - n * n)
    lx, lz = light
    diffuse = max(0.0, n * lx + nz * lz)
    hx, hz = lx, lz + 1                     # half way between the light and the viewer
    length = math.hypot(hx, hz)
    shine = max(0.0, (n * hx + nz * hz) / length) ** shininess
    k = ambient + (1 - ambient) * diffuse
    return tuple(min(255.0, c * k + 255 * specular * shine) for c in base)


def _across_x(base, left, right, **kw):
    """Shading of an upright cylinder between two x positions, as a function of (x, y)."""
    table = {}

    def colour(x, y):
        key = int(x)
        if key not in table:
            table[key] = _cylinder(base, 2 * (x - left) / (right - left) - 1, **kw)
        return table[key]
    return colour


# ---- the instruments (pixels of the 360 x 1080 pictures, y downwards) ---------------------------

WIDTH, HEIGHT = 360, 1080
CX = WIDTH // 2
HOLE_COUNT = 6
# Marker sprites are drawn at this size over a hole, so the open ring's inside is the hole's edge.
MARKER_SCALE = 1.5
# The tin whistle's picture is drawn at this many centimetres a pixel; the fingers are a
# player's fingers at that scale (a band 60 px wide), and shrink on a larger instrument's picture.
TIN_CM_PER_PIXEL = 0.023
FINGER_HALF = 30
FINGER_TIP_RADIUS = 22


class Family:
    """One family's instrument as its pictures draw it: measures in pixels, colours, head.

    Every family's picture is 360 x 1080 px with the mouthpiece at the top; a family drawn at
    more centimetres a pixel is a larger instrument, and the fingers on it are drawn smaller.
    """

    def __init__(self, name, image, cm_per_pixel, hole_radius, hole_y, tube_top, tube_bottom,
                 tube_half, foot_half, tube, tube_edge, prefix):
        self.name, self.image, self.cm_per_pixel = name, image, cm_per_pixel
        self.hole_radius, self.hole_y = hole_radius, tuple(hole_y)
        self.tube_top, self.tube_bottom = tube_top, tube_bottom
        self.tube_half, self.foot_half = tube_half, foot_half   # half widths at top and foot
        self.tube, self.tube_edge = tube, tube_edge
        self.prefix = prefix                                     # of its fingering pictures' names
        self.scale = TIN_CM_PER_PIXEL / cm_per_pixel             # of the fingers, against the tin whistle's

    def photo_file(self, photo_name):
        """The packaged picture of a fingering for this family (FamilyPhotoName in the app)."""
        return self.prefix + photo_name

    def half_at(self, y):
        """Half width of the body tube at height y: a cone from tube_half to foot_half."""
        t = (y - self.tube_top) / (self.tube_bottom - self.tube_top)
        return self.tube_half + (self.foot_half - self.tube_half) * max(0.0, min(1.0, t))

    def tube_shape(self):
        if self.tube_half == self.foot_half:
            return box(CX - self.tube_half, self.tube_top, CX + self.tube_half, self.tube_bottom, 5)
        r = 5
        return grow(polygon([(CX - self.tube_half + r, self.tube_top + r), (CX + self.tube_half - r, self.tube_top + r),
                             (CX + self.foot_half - r, self.tube_bottom - r),
                             (CX - self.foot_half + r, self.tube_bottom - r)]), r)

    def tube_colour(self, **shading):
        table = {}

        def colour(x, y):
            key = (int(x), int(y) // 8)
            if key not in table:
                table[key] = _cylinder(self.tube, (x - CX) / self.half_at(y), **shading)
            return table[key]
        return colour

    def head_shape(self):
        raise NotImplementedError

    def body_shape(self):
        return union(self.tube_shape(), self.head_shape())

    def draw_tube(self, canvas):
        canvas.paint(self.tube_shape(), self.tube_colour(), stroke=self.tube_edge, stroke_width=3)
        # The tube's far end, slightly shaded so it reads as an open end rather than a cut.
        canvas.paint(intersect(self.tube_shape(), below(self.tube_bottom - 10)),
                     self.tube_colour(ambient=0.25, specular=0.3), stroke=self.tube_edge, stroke_width=3)

    def draw_holes(self, canvas):
        r = self.hole_radius
        for y in self.hole_y:
            canvas.paint(circle(CX, y, r), HOLE)
            # The lower inside wall of the drilled hole catches the light from above.
            canvas.paint(subtract(circle(CX, y, r - 1), circle(CX, y - 5 * r / 24, r)), HOLE_WALL)

    def draw(self, canvas):
        self.draw_tube(canvas)
        self.draw_head(canvas)
        self.draw_holes(canvas)


class FippleWhistle(Family):
    """A whistle: a tube with a plastic (or polymer) head holding the windway, window and blade."""

    def __init__(self, *args, head, head_edge, head_half, head_tip_half, head_top, head_shoulder,
                 head_bottom, window_half, window_top, blade_y, ramp_bottom, **kw):
        super().__init__(*args, **kw)
        self.head, self.head_edge = head, head_edge
        self.head_half, self.head_tip_half = head_half, head_tip_half
        self.head_top, self.head_shoulder, self.head_bottom = head_top, head_shoulder, head_bottom
        self.window_half, self.window_top, self.blade_y, self.ramp_bottom = window_half, window_top, blade_y, ramp_bottom

    def head_shape(self):
        r = 10    # rounding of every corner: the polygon is drawn r inside and grown by r
        outline = [(CX - self.head_tip_half + r, self.head_top + r), (CX + self.head_tip_half - r, self.head_top + r),
                   (CX + self.head_half - r, self.head_shoulder), (CX + self.head_half - r, self.head_bottom - r),
                   (CX - self.head_half + r, self.head_bottom - r), (CX - self.head_half + r, self.head_shoulder)]
        return grow(polygon(outline), r)

    def draw_head(self, canvas):
        def head_colour(x, y):
            half = self.head_half if y >= self.head_shoulder else self.head_tip_half + (
                self.head_half - self.head_tip_half) * (max(0.0, y - self.head_top) / (self.head_shoulder - self.head_top))
            return _cylinder(self.head, (x - CX) / half, ambient=0.45, specular=0.45, shininess=30)
        canvas.paint(self.head_shape(), head_colour, stroke=self.head_edge, stroke_width=3)

        # Window: the dark opening above the blade, and the lit ramp below the blade's edge.
        w, top, blade, ramp_bottom = self.window_half, self.window_top, self.blade_y, self.ramp_bottom
        canvas.paint(box(CX - w, top, CX + w, blade + 2, 4), WINDOW)

        def ramp(x, y):
            t = (y - blade) / (ramp_bottom - blade)
            light, dark = (214, 222, 216), _cylinder(self.head, (x - CX) / self.head_half)
            return tuple(a + (b - a) * t for a, b in zip(light, dark))
        canvas.paint(box(CX - w, blade, CX + w, ramp_bottom, 3), ramp, stroke=self.head_edge, stroke_width=2)
        canvas.paint(box(CX - w, top, CX + w, ramp_bottom, 4), (0, 0, 0, 0), stroke=self.head_edge, stroke_width=3)


class TransverseFlute(Family):
    """A wooden flute: a cylindrical head joint with the embouchure hole and a crown, no fipple,
    on a conical body, with silver rings at the joint and the foot."""

    def __init__(self, *args, embouchure_y, embouchure_half, crown_top, crown_bottom, joint_y, **kw):
        super().__init__(*args, **kw)
        self.embouchure_y, self.embouchure_half = embouchure_y, embouchure_half   # (across, along)
        self.crown_top, self.crown_bottom, self.joint_y = crown_top, crown_bottom, joint_y

    def head_shape(self):
        return box(CX - self.tube_half, self.crown_bottom - 6, CX + self.tube_half, self.joint_y + 4, 4)

    def _ring(self, canvas, top, bottom, half):
        canvas.paint(box(CX - half, top, CX + half, bottom, 3),
                     lambda x, y: _cylinder(SILVER, (x - CX) / half, ambient=0.5, specular=0.7, shininess=40),
                     stroke=SILVER_EDGE, stroke_width=2)

    def draw_head(self, canvas):
        # The head joint, the same wood as the body, cylindrical.
        canvas.paint(self.head_shape(), lambda x, y: _cylinder(self.tube, (x - CX) / self.tube_half),
                     stroke=self.tube_edge, stroke_width=3)
        # Crown at the top, ferrule where the head meets the body, and one at the foot.
        self._ring(canvas, self.crown_top, self.crown_bottom, self.tube_half - 2)
        self._ring(canvas, self.joint_y - 10, self.joint_y + 12, self.tube_half + 3)
        self._ring(canvas, self.tube_bottom - 26, self.tube_bottom, self.foot_half + 3)
        # The embouchure hole: an oval across the tube, its far wall lit.
        a, b = self.embouchure_half
        y0 = self.embouchure_y
        canvas.paint(ellipse(CX, y0, a, b), HOLE, stroke=self.tube_edge, stroke_width=2)
        canvas.paint(subtract(ellipse(CX, y0, a - 1, b - 1), ellipse(CX, y0 - 5, a, b)), EMBOUCHURE_WALL)


FAMILIES = [
    FippleWhistle(
        "tinWhistle", "Instrument", TIN_CM_PER_PIXEL, 24,
        # Left hand 0-2, right hand 3-5; the wider step between 2 and 3 is the gap between the hands.
        (410, 510, 610, 750, 850, 950), 300, 1056, 42, 42, BRASS, BRASS_EDGE, "",
        head=HEAD, head_edge=HEAD_EDGE, head_half=50, head_tip_half=40, head_top=24, head_shoulder=140,
        head_bottom=330, window_half=20, window_top=214, blade_y=248, ramp_bottom=282),
    # A low whistle: twice the tin whistle's size, wide bore, holes in the lower half, a polymer
    # head hardly wider than the aluminium tube.
    FippleWhistle(
        "lowWhistle", "Instrument_lowWhistle", 0.034, 18,
        (470, 560, 650, 775, 865, 955), 282, 1058, 54, 54, ALUMINIUM, ALUMINIUM_EDGE, "lowWhistle_",
        head=POLYMER, head_edge=POLYMER_EDGE, head_half=59, head_tip_half=48, head_top=20, head_shoulder=100,
        head_bottom=290, window_half=16, window_top=196, blade_y=222, ramp_bottom=246),
    TransverseFlute(
        "woodenFlute", "Instrument_woodenFlute", 0.030, 19,
        (450, 550, 650, 775, 870, 965), 370, 1058, 46, 34, WOOD, WOOD_EDGE, "woodenFlute_",
        embouchure_y=175, embouchure_half=(20, 15), crown_top=16, crown_bottom=52, joint_y=362),
]
FAMILY_BY_NAME = {f.name: f for f in FAMILIES}
FAMILY_NAMES = FAMILIES_OF_CATALOGUE
assert tuple(FAMILY_BY_NAME) == FAMILY_NAMES, "a picture for every family of the catalogue, in its order"
TIN_WHISTLE = FAMILIES[0]


def finger_geometry(family, hole, half):
    """(shape, tip x, centre y, direction, finger half width) of the finger on a hole.

    Left-hand fingers (holes 0-2) come from the picture's right, right-hand ones from its left,
    as a player facing us holds the instrument. A half-closed hole's finger is slid up by half
    its width, so its straight lower edge runs through the hole's centre.
    """
    k = family.scale
    finger_half, tip_radius = FINGER_HALF * k, FINGER_TIP_RADIUS * k
    towards = -1 if hole < 3 else 1                      # the way the fingertip points
    tip = CX + towards * (family.hole_radius + tip_radius)
    base = WIDTH + 40 if towards < 0 else -40
    y = family.hole_y[hole] - (finger_half if half else 0)
    shape = box(min(tip, base), y - finger_half, max(tip, base), y + finger_half, tip_radius)
    return shape, tip, y, towards, finger_half


def draw_finger(canvas, family, hole, half):
    shape, tip, y, towards, finger_half = finger_geometry(family, hole, half)
    k = family.scale

    def fade(x, _y):
        # The finger fades out towards the hand, so it reads as a finger and not a bar.
        along = (x - tip) * -towards
        return _clamp01((200 * k - along) / (70 * k))

    table = {}

    def skin(_x, py):
        key = int(py - y + 100)
        if key not in table:
            table[key] = _cylinder(SKIN, (py - y) / finger_half, ambient=0.55, specular=0.18,
                                   shininess=10, light=(-0.55, 0.83))
        return table[key]
    canvas.paint(shape, skin, stroke=SKIN_EDGE, stroke_width=3, opacity=fade)

    # Creases over the last joint, bowed towards the tip.
    facing = 180 if towards < 0 else 0
    for along in (64, 72):
        centre = tip - towards * (along + 24) * k
        canvas.paint(arc(centre, y, 24 * k, facing - 38, facing + 38, 2.5), SKIN_EDGE, opacity=0.5)

    # The nail: we see the back of the fingertip.
    near, far = tip - towards * 6 * k, tip - towards * 40 * k
    nail = box(min(near, far), y - 16 * k, max(near, far), y + 16 * k, 12 * k)
    canvas.paint(nail, lambda x, py: _cylinder(NAIL, (py - y) / (18 * k), ambient=0.7, specular=0.25),
                 stroke=NAIL_EDGE, stroke_width=2.5)
    free_edge = (lambda x, _y: (x - (near - towards * 7 * k)) * towards), (-1e9, -1e9, 1e9, 1e9)
    canvas.paint(intersect(grow(nail, -2.5), free_edge), NAIL_TIP)


def draw_fingering(canvas, family, closed, half):
    """Fingers on the closed and half-closed holes of an instrument already drawn."""
    body = family.body_shape()
    fingers = [(h, False) for h in sorted(closed)] + [(h, True) for h in sorted(half)]
    for hole, is_half in fingers:
        shape = finger_geometry(family, hole, is_half)[0]
        canvas.paint(move(shape, 0, 6), SHADOW, opacity=0.3, soft=10, clip=body)
    for hole, is_half in sorted(fingers):
        draw_finger(canvas, family, hole, is_half)


_instruments = {}


def instrument_canvas(family=TIN_WHISTLE):
    if family.name not in _instruments:
        canvas = Canvas(WIDTH, HEIGHT)
        family.draw(canvas)
        _instruments[family.name] = canvas
    return _instruments[family.name]


def fingering_png(holes, family=TIN_WHISTLE):
    closed, half = parse_holes(holes)
    canvas = instrument_canvas(family).copy()
    draw_fingering(canvas, family, closed, half)
    return png_bytes(canvas, {"Holes": holes, "Family": family.name, "Render version": RENDER_VERSION})


def family_layout(family):
    """Where the holes of one family's instrument picture (and fingering pictures) are."""
    marker = round(family.hole_radius * 2 * MARKER_SCALE)
    return {
        "family": family.name,
        "image": family.image,
        "width": WIDTH,
        "height": HEIGHT,
        "cmPerPixel": family.cm_per_pixel,
        "holeDiameter": family.hole_radius * 2,
        "holeDiameterFraction": round(family.hole_radius * 2 / WIDTH, 6),
        "markerDiameter": marker,
        "markerDiameterFraction": round(marker / WIDTH, 6),
        "holes": [{"index": i, "x": CX, "y": y, "xFraction": round(CX / WIDTH, 6),
                   "yFraction": round(y / HEIGHT, 6)} for i, y in enumerate(family.hole_y)],
    }


def instrument_layout():
    return {
        "origin": "top left, y downwards",
        "fractionsOf": "x and diameters of the width, y of the height",
        "families": [family_layout(f) for f in FAMILIES],
    }


# ---- hole markers and UI sprites -------------------------------------------------------------

MARKER_SIZE = 128
_M = MARKER_SIZE / 2
_MARKER_OUTER = 58
_MARKER_INNER = _M / MARKER_SCALE              # the hole's edge when drawn at MARKER_SCALE
_HALO = 4


def _marker(shape):
    """A marker sprite: the shape in the marker colour on a thin white halo, for contrast on
    both the brass and the dark hole."""
    canvas = Canvas(MARKER_SIZE, MARKER_SIZE)
    canvas.paint(grow(shape, _HALO), WHITE)
    canvas.paint(shape, MARKER)
    return canvas


def _ring():
    return subtract(circle(_M, _M, _MARKER_OUTER), circle(_M, _M, _MARKER_INNER))


def hole_open():
    return _marker(_ring())


def hole_closed():
    return _marker(circle(_M, _M, _MARKER_OUTER))


def hole_half():
    return _marker(union(_ring(), intersect(circle(_M, _M, _MARKER_OUTER), above(_M))))


def _sprite(size, *shapes):
    canvas = Canvas(size, size)
    for shape in shapes:
        canvas.paint(shape, WHITE)
    return canvas


S = 128        # icon sprites
C = S / 2


def _chevron(points):
    return _sprite(S, line(points, 16))


def _question():
    hook = arc(C, 48, 20, 170, 400, 14)
    end = (C + 20 * math.cos(math.radians(400)), 48 + 20 * math.sin(math.radians(400)))
    stem = line([end, (C, 74), (C, 80)], 14)
    return _sprite(S, subtract(circle(C, C, 58), union(hook, stem, circle(C, 98, 8.5))))


def _video():
    body = box(10, 26, S - 10, S - 26, 20)
    play = grow(polygon([(54, 50), (54, 78), (80, 64)]), 4)
    return _sprite(S, subtract(body, play))


def _piano():
    frame = subtract(box(12, 24, S - 12, S - 24, 12), box(20, 32, S - 20, S - 32, 5))
    keys = [line([(x, 32), (x, S - 32)], 6) for x in (49.3, 78.7)]
    blacks = [box(x - 9, 30, x + 9, 72, 3) for x in (49.3, 78.7)]
    return _sprite(S, frame, *keys, *blacks)


def _names():
    letter = union(line([(14, 104), (40, 26), (66, 104)], 13), line([(25, 78), (55, 78)], 11))
    stems = [line([(x, 40), (x - 4, 108)], 8) for x in (88, 106)]
    bars = [polygon([(74, 62 + dy), (120, 52 + dy), (120, 64 + dy), (74, 74 + dy)]) for dy in (0, 26)]
    return _sprite(S, letter, *stems, *bars)


def _flip():
    arrows = []
    for start, end in ((200, 330), (20, 150)):
        arrows.append(arc(C, C, 38, start, end, 12))
        a = math.radians(end)
        px, py = C + 38 * math.cos(a), C + 38 * math.sin(a)
        tx, ty = -math.sin(a), math.cos(a)             # clockwise tangent
        nx, ny = math.cos(a), math.sin(a)
        arrows.append(grow(polygon([(px + tx * 20, py + ty * 20), (px + nx * 16, py + ny * 16),
                                    (px - nx * 16, py - ny * 16)]), 1.5))
    return _sprite(S, *arrows)


UI_SPRITES = {
    "HoleOpen": hole_open,
    "HoleClosed": hole_closed,
    "HoleHalf": hole_half,
    "RoundedRect": lambda: _sprite(96, box(0, 0, 96, 96, 24)),
    "Circle": lambda: _sprite(S, circle(C, C, 62)),
    "Play": lambda: _sprite(S, grow(polygon([(38, 22), (38, 106), (106, 64)]), 6)),
    "Stop": lambda: _sprite(S, box(24, 24, S - 24, S - 24, 12)),
    "ArrowUp": lambda: _chevron([(24, 84), (C, 42), (S - 24, 84)]),
    "ArrowDown": lambda: _chevron([(24, 44), (C, 86), (S - 24, 44)]),
    "ArrowLeft": lambda: _chevron([(84, 24), (42, C), (84, S - 24)]),
    "ArrowRight": lambda: _chevron([(44, 24), (86, C), (44, S - 24)]),
    "Piano": _piano,
    "Help": _question,
    "Video": _video,
    "List": lambda: _sprite(S, *(line([(22, y), (S - 22, y)], 14) for y in (34, 64, 94))),
    "Names": _names,
    "Triangle": lambda: _sprite(S, grow(polygon([(22, 36), (S - 22, 36), (C, 96)]), 5)),
    "Plus": lambda: _sprite(S, line([(22, C), (S - 22, C)], 16), line([(C, 22), (C, S - 22)], 16)),
    "Minus": lambda: _sprite(S, line([(22, C), (S - 22, C)], 16)),
    "Flip": _flip,
    "Close": lambda: _sprite(S, line([(28, 28), (S - 28, S - 28)], 16),
                             line([(S - 28, 28), (28, S - 28)], 16)),
}


def ui_png(name):
    for family in FAMILIES:
        if name == family.image:
            return png_bytes(instrument_canvas(family), {"Render version": RENDER_VERSION})
    return png_bytes(UI_SPRITES[name](), {"Render version": RENDER_VERSION})


UI_PICTURES = [f.image for f in FAMILIES] + list(UI_SPRITES)
LAYOUT_FILE = "instrument_layout.json"


def layout_bytes():
    return (json.dumps(instrument_layout(), indent=2) + "\n").encode("utf-8")


# ---- commands --------------------------------------------------------------------------------

def check(pictures, photos_dir, ui_dir):
    """Problems (missing or stale files, failing) and notes (extra files); prints both.

    pictures is load_family_pictures' {file name: (family, holes)}."""
    problems, notes = [], []
    present = set()
    if os.path.isdir(photos_dir):
        present = {f[:-4] for f in os.listdir(photos_dir) if f.endswith(".png")}
    for name, (family, holes) in pictures.items():
        path = os.path.join(photos_dir, name + ".png")
        if name not in present:
            problems.append(f"missing {path} (holes {holes!r}, {family.name})")
            continue
        text = read_png_text(path)
        drawn = (text.get("Holes"), text.get("Family"), text.get("Render version"))
        if drawn != (holes, family.name, RENDER_VERSION):
            problems.append(f"stale {path}: drawn for holes {drawn[0]!r} of the {drawn[1]} by render version "
                            f"{drawn[2]!r}, the catalogue says {holes!r} of the {family.name} "
                            f"(version {RENDER_VERSION})")
    for name in sorted(present - set(pictures)):
        notes.append(f"extra {os.path.join(photos_dir, name + '.png')}: no photoName names it")
    for name in UI_PICTURES:
        path = os.path.join(ui_dir, name + ".png")
        if not os.path.exists(path):
            problems.append(f"missing {path}")
        elif read_png_text(path).get("Render version") != RENDER_VERSION:
            problems.append(f"stale {path}: drawn by another render version")
    layout = os.path.join(ui_dir, LAYOUT_FILE)
    try:
        with open(layout, "rb") as f:
            if f.read() != layout_bytes():
                problems.append(f"stale {layout}: does not match the drawing")
    except FileNotFoundError:
        problems.append(f"missing {layout}")
    for line_ in problems + notes:
        print(line_)
    print(f"{len(pictures)} fingering pictures named, {len(problems)} problems, {len(notes)} extra")
    return problems


def _render_photo(job):
    name, family_name, holes, photos_dir = job
    data = fingering_png(holes, FAMILY_BY_NAME[family_name])
    return name, write_if_changed(os.path.join(photos_dir, name + ".png"), data)


def _render_ui(job):
    name, ui_dir = job
    return name, write_if_changed(os.path.join(ui_dir, name + ".png"), ui_png(name))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--catalogue", default=DEFAULT_CATALOGUE, help="flute catalogue JSON")
    parser.add_argument("--photos", default=DEFAULT_PHOTOS, help="fingering pictures folder")
    parser.add_argument("--ui", default=DEFAULT_UI, help="instrument, markers and sprites folder")
    parser.add_argument("--check", action="store_true", help="verify the folders, draw nothing")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1,
                        help="pictures drawn at once")
    args = parser.parse_args(argv)
    try:
        pictures = load_family_pictures(args.catalogue)
    except CatalogueError as error:
        print(f"error: {error}", file=sys.stderr)
        return 2
    if args.check:
        return 1 if check(pictures, args.photos, args.ui) else 0

    jobs = [(name, family.name, holes, args.photos) for name, (family, holes) in pictures.items()]
    ui_jobs = [(name, args.ui) for name in UI_PICTURES]
    written = 0
    with ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for name, changed in list(pool.map(_render_photo, jobs)) + list(pool.map(_render_ui, ui_jobs)):
            written += changed
            if changed:
                print(f"wrote {name}.png")
    written += write_if_changed(os.path.join(args.ui, LAYOUT_FILE), layout_bytes())
    print(f"{len(jobs)} fingering pictures, {len(ui_jobs)} UI pictures and the layout: "
          f"{written} written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
