"""The picture renderer: holes strings, catalogue reading, what the pictures show, the folders."""

import contextlib
import io
import json
import os
import struct
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import render_pictures as rp  # noqa: E402


def decode_png(data):
    """(width, height, RGBA bytes) of an 8-bit RGBA PNG, any filter: an independent reader."""
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert (depth, colour) == (8, 6)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw, stride = zlib.decompress(idat), width * 4
    out, previous = bytearray(), bytearray(stride)
    for y in range(height):
        kind, row = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - 4] if i >= 4 else 0
            b, c = previous[i], previous[i - 4] if i >= 4 else 0
            p = a + b - c
            predictor = [0, a, b, (a + b) // 2,
                         a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c)
                         else b if abs(p - b) <= abs(p - c) else c][kind]
            row[i] = (row[i] + predictor) & 0xFF
        out += row
        previous = row
    return width, height, bytes(out)


def pixel(image, x, y):
    width, _, data = image
    i = (int(y) * width + int(x)) * 4
    return tuple(data[i:i + 4])


def is_skin(p):
    r, g, b, a = p
    return a == 255 and r > 150 and r > g > b and r - b > 40


def is_dark(p):
    return p[3] == 255 and max(p[:3]) < 70


def variant(photo, holes):
    return {"photoName": photo, "holesIndexes": holes}


def catalogue(*variants, family=None):
    flute = {"fluteName": "WhistleD", "notesList": [{"noteName": "D5", "noteVariants": list(variants)}]}
    if family:
        flute["family"] = family
    return [flute]


class HolesTest(unittest.TestCase):
    def test_grammar(self):
        cases = [
            ("", set(), set()),
            ("1 2 5h 0", {0, 1, 2}, {5}),
            ("3h", set(), {3}),
            ("10", set(), {1}),               # two characters: half-closed hole 1
            ("4 4h", {4}, set()),             # named both ways: closed
            ("4h 4h", set(), {4}),
            ("2 2", {2}, set()),
        ]
        for text, closed, half in cases:
            with self.subTest(text):
                self.assertEqual(rp.parse_holes(text), (closed, half))

    def test_tokens_a_picture_cannot_show(self):
        for text in ("0  1", " 0", "0 ", "x", "h5", "6", "9h"):
            with self.subTest(text), self.assertRaises(ValueError):
                rp.parse_holes(text)


class LoadPicturesTest(unittest.TestCase):
    def load(self, document):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "flutes_settings.json")
            with open(path, "w", encoding="utf-8") as f:
                json.dump(document, f)
            return rp.load_pictures(path)

    def test_distinct_pictures_in_first_use_order(self):
        document = catalogue(variant("Fingering_0_1", "0 1"), variant("Fingering_open", ""),
                             variant("Fingering_0_1", "0 1"), variant("Fingering_none", None))
        self.assertEqual(self.load(document),
                         {"Fingering_0_1": "0 1", "Fingering_open": "", "Fingering_none": ""})

    def test_faults_are_named(self):
        cases = [
            ("one name, two fingerings", catalogue(variant("P", "0 1"), variant("P", "0 1h")),
             "has holesIndexes '0 1h' here but '0 1'"),
            ("a path for a name", catalogue(variant("../P", "0")), "not a plain file name"),
            ("no name", catalogue(variant("", "0")), "not a plain file name"),
            ("a hole the whistle lacks", catalogue(variant("P", "0 7")), "names hole 7"),
            ("not an array", {"fluteName": "x"}, "not a JSON array"),
            ("an unknown family", catalogue(variant("P", "0"), family="bagpipe"), "family 'bagpipe' is not one of"),
        ]
        for name, document, message in cases:
            with self.subTest(name), self.assertRaises(rp.CatalogueError) as raised:
                self.load(document)
            self.assertIn(message, str(raised.exception))
            self.assertIn("flutes_settings.json", str(raised.exception))


class PicturesTest(unittest.TestCase):
    """Looks at the drawn pixels where the layout says each family's holes are."""

    @classmethod
    def setUpClass(cls):
        cls.layouts = {f["family"]: f for f in rp.instrument_layout()["families"]}

    def hole_halves(self, image, family, hole):
        """Pixels in the upper and lower half of a hole, halfway between centre and edge."""
        layout = self.layouts[family.name]
        spot, radius = layout["holes"][hole], layout["holeDiameter"] / 2
        return (pixel(image, spot["x"], spot["y"] - radius / 2),
                pixel(image, spot["x"], spot["y"] + radius / 2))

    def test_fingers_cover_closed_holes_and_the_upper_half_of_half_holes(self):
        for family in rp.FAMILIES:
            for holes in ("0 1 2 3 4 5", "", "0 1 2 3 4h", "1 2 5h 0", "0h 3h"):
                closed, half = rp.parse_holes(holes)
                image = decode_png(rp.fingering_png(holes, family))
                for hole in range(rp.HOLE_COUNT):
                    upper, lower = self.hole_halves(image, family, hole)
                    with self.subTest(family=family.name, holes=holes, hole=hole):
                        self.assertTrue(is_skin(upper) if hole in closed | half else is_dark(upper), upper)
                        self.assertTrue(is_skin(lower) if hole in closed else is_dark(lower), lower)

    def test_each_family_has_its_own_instrument_with_the_fingering_pictures_geometry(self):
        self.assertEqual([f["family"] for f in rp.instrument_layout()["families"]], list(rp.FAMILY_NAMES))
        drawn = set()
        for family in rp.FAMILIES:
            layout = self.layouts[family.name]
            data = rp.ui_png(layout["image"])
            drawn.add(data)
            image = decode_png(data)
            self.assertEqual(image[:2], (layout["width"], layout["height"]))
            for hole in range(rp.HOLE_COUNT):
                self.assertTrue(all(map(is_dark, self.hole_halves(image, family, hole))), (family.name, hole))
            self.assertEqual(pixel(image, 2, 2)[3], 0)              # transparent around the body
        self.assertEqual(len(drawn), len(rp.FAMILIES))

    def test_the_flute_has_an_embouchure_hole_and_no_window(self):
        whistle, flute = rp.FAMILY_BY_NAME["tinWhistle"], rp.FAMILY_BY_NAME["woodenFlute"]
        tin, wooden = decode_png(rp.ui_png(whistle.image)), decode_png(rp.ui_png(flute.image))
        self.assertTrue(is_dark(pixel(tin, rp.CX, (whistle.window_top + whistle.blade_y) / 2)))
        self.assertFalse(is_dark(pixel(wooden, rp.CX, (whistle.window_top + whistle.blade_y) / 2)))
        self.assertTrue(is_dark(pixel(wooden, rp.CX, flute.embouchure_y)))

    def test_markers(self):
        # (sprite, centre, upper half, lower half, on the ring): True = marker colour, False = clear
        cases = [("HoleOpen", False, False, False, True),
                 ("HoleClosed", True, True, True, True),
                 ("HoleHalf", None, True, False, True)]
        size, ring = rp.MARKER_SIZE, (rp._MARKER_OUTER + rp._MARKER_INNER) / 2
        for name, centre, upper, lower, on_ring in cases:
            image = decode_png(rp.ui_png(name))
            spots = [(size / 2, size / 2, centre), (size / 2, size / 2 - 20, upper),
                     (size / 2, size / 2 + 20, lower), (size / 2 + ring, size / 2, on_ring)]
            for x, y, filled in spots:
                if filled is None:
                    continue
                with self.subTest(name=name, x=x, y=y):
                    p = pixel(image, x, y)
                    self.assertEqual(p[3], 255 if filled else 0)
                    if filled:
                        self.assertEqual(p[:3], rp.MARKER)

    def test_png_holds_the_canvas_exactly(self):
        canvas = rp.UI_SPRITES["Help"]()
        width, height, data = decode_png(rp.png_bytes(canvas))
        self.assertEqual((width, height, data), (canvas.width, canvas.height, canvas.pixels()))


class FoldersTest(unittest.TestCase):
    def run_tool(self, *args):
        with contextlib.redirect_stdout(io.StringIO()) as out:
            code = rp.main(["--catalogue", self.catalogue, "--photos", self.photos,
                            "--ui", self.ui, "--jobs", "2", *args])
        return code, out.getvalue()

    def test_render_is_idempotent_and_check_finds_missing_and_extra_files(self):
        with tempfile.TemporaryDirectory() as tmp:
            self.catalogue = os.path.join(tmp, "flutes_settings.json")
            self.photos, self.ui = os.path.join(tmp, "FlutePhotos"), os.path.join(tmp, "UI")
            with open(self.catalogue, "w", encoding="utf-8") as f:
                json.dump(catalogue(variant("Fingering_0h", "0h"), variant("Fingering_open", "")) +
                          catalogue(variant("Fingering_0h", "0h"), family="lowWhistle"), f)

            code, out = self.run_tool()
            self.assertEqual(code, 0)
            self.assertNotIn(" 0 written", out)
            code, out = self.run_tool()             # same bytes: nothing rewritten
            self.assertEqual(code, 0)
            self.assertIn(" 0 written", out)
            self.assertEqual(self.run_tool("--check")[0], 0)

            with open(os.path.join(self.photos, "Fingering_old.png"), "wb") as f:
                f.write(rp.fingering_png("0"))
            code, out = self.run_tool("--check")
            self.assertEqual(code, 0)
            self.assertIn("extra", out)

            # Each family's flutes get their family's pictures, and only those.
            self.assertEqual(sorted(os.listdir(self.photos)),
                             ["Fingering_0h.png", "Fingering_old.png", "Fingering_open.png", "lowWhistle_Fingering_0h.png"])
            # A picture drawn for another family under this name is stale.
            with open(os.path.join(self.photos, "lowWhistle_Fingering_0h.png"), "wb") as f:
                f.write(rp.fingering_png("0h"))
            self.assertIn("stale", self.run_tool("--check")[1])
            self.run_tool()

            os.remove(os.path.join(self.photos, "Fingering_0h.png"))
            code, out = self.run_tool("--check")
            self.assertEqual(code, 1)
            self.assertIn("missing", out)
            self.assertIn("Fingering_0h.png", out)

            # A picture drawn for another fingering under this name is stale.
            with open(os.path.join(self.photos, "Fingering_0h.png"), "wb") as f:
                f.write(rp.fingering_png("0"))
            code, out = self.run_tool("--check")
            self.assertEqual(code, 1)
            self.assertIn("stale", out)


if __name__ == "__main__":
    unittest.main()
