#!/usr/bin/env python3
"""Writes the packaged offline pages: the help of both editions and the six lessons, in every
language of the application.

    resources/Help/help_<code>.html        the help of the 2D edition
    resources/Help/help3d_<code>.html      the help of the 3D edition (the same, and the hands
                                           and the camera stations)
    resources/Lessons/<code>/index.html    the lessons' index (the Lessons button opens it)
    resources/Lessons/<code>/lessonN.html  lesson N (the course list and the banner open them)

The pages' structure lives here, the same for every language: which sections and lessons there
are, and which of the catalogue's own fingering pictures (resources/FlutePhotos) each shows.
The words live in texts_<code>.py, one module per language; a language that lacks a section,
a lesson part or a label stops the run with its name, so every language says the same things.
Pictures are referenced, not copied, so a page always shows the catalogue's current picture.

Standard library only; the output depends only on these files.

    python3 tools/pages/make_pages.py          # (re)write the pages
    python3 tools/pages/make_pages.py --check  # exit status 1 when they are out of date
"""
import argparse
import html
import importlib
import os
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
RESOURCES = ROOT / "resources"
CODES = ("en", "de", "fr", "es", "ru", "zh")

# The sections of the help, in order; the 3D help has the extra ones too.
HELP_SECTIONS = ("chart", "controls", "ornaments", "turning", "lists", "piano", "halfholes", "octaves", "variants", "lessons")
HELP_SECTIONS_3D = ("hands", "stations")

# Pictures beside a help section: (note, holes of the catalogue picture, label or None).
HELP_FIGURES = {
    "chart": [("G", "0_1_2", None)],
    "halfholes": [("F", "0_1_2_3_4h", None), ("G#", "0_1_2h", None)],
    "octaves": [("D", "0_1_2_3_4_5", None), ("d", "1_2_3_4_5", None)],
    "variants": [("c", "1_2", None), ("c", "0h", None)],
}

# Each lesson: its parts (the language gives a heading and the words of each), the pictures
# after a part, and the tune of a part, as note tokens ("F#", "d" for the second octave's D,
# "~G" a roll on G, "|" a bar line).
LESSONS = {
    1: {"parts": 4,
        "figures": {1: [("B", "0", None), ("A", "0_1", None), ("G", "0_1_2", None)]},
        "tunes": {2: "B A G2 | B A G2 | G G G G A A A A | B A G2"}},
    2: {"parts": 4,
        "figures": {1: [("E", "0_1_2_3_4", None), ("e", "0_1_2_3_4", None)],
                    2: [("d", "1_2_3_4_5", None), ("d", "0_1_2_3_4_5", "lazy")]},
        "tunes": {}},
    3: {"parts": 4,
        "figures": {1: [("D", "0_1_2_3_4_5", None), ("E", "0_1_2_3_4", None), ("F#", "0_1_2_3", None),
                        ("G", "0_1_2", None), ("A", "0_1", None), ("B", "0", None), ("C#", "open", None),
                        ("d", "1_2_3_4_5", None)]},
        "tunes": {1: "D E F# G A B C# d", 2: "F# F# G A | A G F# E | D D E F# | F# E E2 | "
                                          "F# F# G A | A G F# E | D D E F# | E D D2"}},
    4: {"parts": 4,
        "figures": {1: [("F", "0_1_2_3_4h", "half"), ("D#", "0_1_2_3_4_5h", "half")],
                    2: [("G#", "0_1_2h", "half"), ("G#", "0_1_3_4", "cross")],
                    3: [("c", "1_2", "cross"), ("c", "0h", "half"), ("A#", "0_1h", "half"),
                        ("A#", "0_2_3_4_5", "cross")]},
        "tunes": {}},
    5: {"parts": 5,
        "figures": {1: [("G", "0_1_2", None), ("A", "0_1", "cut"), ("G", "0_1_2", None),
                        ("E", "0_1_2_3_4", None), ("E", "0_1_3_4", "cut"), ("E", "0_1_2_3_4", None)],
                    3: [("A", "0_1", None), ("G", "0_1_2", "tap"), ("A", "0_1", None),
                        ("G", "0_1_2", None), ("F#", "0_1_2_3", "tap"), ("G", "0_1_2", None)]},
        "tunes": {4: "G G A B | A A G E | G G A B | A G E D"}},
    6: {"parts": 5,
        "figures": {1: [("G", "0_1_2", None), ("A", "0_1", "cut"), ("G", "0_1_2", None),
                        ("F#", "0_1_2_3", "tap"), ("G", "0_1_2", None)]},
        "tunes": {4: "D E F# A ~G3 E | D E F# A B A F# E | D E F# A ~G3 B | A F# E F# D2 D2"}},
}
LABELS = ("lazy", "half", "cross", "cut", "tap")

CSS = """
body{font-family:"DejaVu Sans","WenQuanYi Micro Hei",sans-serif;max-width:46em;margin:0 auto;padding:1em 1.2em 3em;
line-height:1.55;color:#22303a;background:#f3eee4;font-size:1.05em}
h1{color:#1f5662;font-size:1.7em;margin:.6em 0 .3em}h2{color:#1f5662;font-size:1.25em;margin:1.4em 0 .4em}
a{color:#1f5662}nav{margin:.4em 0 1em}nav a{margin-right:1em}
.row{display:flex;flex-wrap:wrap;gap:.6em;margin:.8em 0}
figure{margin:0;background:#fffcf6;border-radius:12px;padding:.5em .6em;text-align:center;box-shadow:0 1px 3px #0002}
figure img{height:180px;display:block;margin:0 auto}
figcaption{font-weight:bold;margin-top:.3em}figcaption small{display:block;font-weight:normal;color:#6b7780}
.holes{font-family:"DejaVu Sans",sans-serif;letter-spacing:.12em;color:#1234a8;display:block;font-weight:normal}
.tune{background:#fffcf6;border-left:6px solid #d9822b;padding:.6em .9em;border-radius:8px;font-size:1.1em;
word-spacing:.25em}
.lessons li{margin:.4em 0}
"""


def holes_text(holes):
    """The six holes, top to bottom, as ● closed, ◐ half, ○ open (three and three)."""
    closed = set()
    half = set()
    if holes != "open":
        for token in holes.split("_"):
            (half if token.endswith("h") else closed).add(int(token[0]))
    marks = ["◐" if i in half else "●" if i in closed else "○" for i in range(6)]
    return "".join(marks[:3]) + " " + "".join(marks[3:])


def note_name(texts, token):
    names = texts.NOTE_NAMES
    if token[0].islower():  # the second octave
        return names[token.upper()] + "′"
    return names[token]


def tune_text(texts, tune):
    words = []
    for token in tune.split():
        if token == "|":
            words.append("|")
            continue
        roll = token.startswith("~")
        token = token.lstrip("~")
        length = ""
        while token[-1].isdigit():
            length = token[-1] + length
            token = token[:-1]
        words.append(("~" if roll else "") + note_name(texts, token) + (length and "<sub>" + length + "</sub>"))
    return " ".join(w if w == "|" or "<sub>" in w else html.escape(w) for w in words)


def figures(texts, items, depth):
    out = ['<div class="row">']
    for note, holes, label in items:
        name = note_name(texts, note)
        pattern = holes_text(holes)
        caption = html.escape(name)
        if label:
            caption += "<small>" + html.escape(texts.LABELS[label]) + "</small>"
        out.append('<figure><img src="%sFlutePhotos/Fingering_%s.png" alt="%s: %s"><figcaption>%s'
                   '<span class="holes">%s</span></figcaption></figure>'
                   % ("../" * depth, holes, html.escape(name), pattern, caption, pattern))
    out.append("</div>")
    return "\n".join(out)


def page(code, title, body):
    return ('<!doctype html>\n<html lang="%s"><head><meta charset="utf-8">'
            '<meta name="viewport" content="width=device-width, initial-scale=1">\n<title>%s</title>\n'
            "<style>%s</style></head>\n<body>\n%s\n</body></html>\n") % (code, html.escape(title), CSS.strip(), body)


def need(texts, table, key):
    try:
        return getattr(texts, table)[key]
    except (AttributeError, KeyError):
        sys.exit("texts_%s.py: %s lacks %r" % (texts.CODE, table, key))


def help_page(texts, edition3d):
    sections = HELP_SECTIONS + (HELP_SECTIONS_3D if edition3d else ())
    title = need(texts, "HELP", "title3d" if edition3d else "title")
    body = ["<h1>%s</h1>" % html.escape(title), "<p>%s</p>" % need(texts, "HELP", "intro3d" if edition3d else "intro")]
    for key in sections:
        heading, words = need(texts, "HELP", key)
        body.append("<h2>%s</h2>\n%s" % (html.escape(heading), words))
        if key in HELP_FIGURES:
            body.append(figures(texts, HELP_FIGURES[key], 1))
    return page(texts.CODE, title, "\n".join(body))


def lesson_page(texts, number):
    outline = LESSONS[number]
    lesson = need(texts, "LESSONS", number)
    if len(lesson["parts"]) != outline["parts"]:
        sys.exit("texts_%s.py: lesson %d has %d parts, not %d" % (texts.CODE, number, len(lesson["parts"]), outline["parts"]))
    nav = '<nav><a href="index.html">%s</a>%s</nav>' % (
        html.escape(texts.UI["index"]),
        ' <a href="lesson%d.html">%s</a>' % (number + 1, html.escape(texts.UI["next"])) if number < len(LESSONS) else "")
    title = texts.UI["lesson"] % number + " · " + lesson["title"]
    body = [nav, "<h1>%s</h1>" % html.escape(title), "<p>%s</p>" % lesson["intro"]]
    for i, (heading, words) in enumerate(lesson["parts"]):
        body.append("<h2>%s</h2>\n<p>%s</p>" % (html.escape(heading), words))
        if i in outline["figures"]:
            body.append(figures(texts, outline["figures"][i], 2))
        if i in outline["tunes"]:
            body.append('<p class="tune">%s</p>' % tune_text(texts, outline["tunes"][i]))
    body.append(nav)
    return page(texts.CODE, title, "\n".join(body))


def index_page(texts):
    items = "\n".join('<li><a href="lesson%d.html">%s · %s</a></li>' % (
        n, html.escape(texts.UI["lesson"] % n), html.escape(need(texts, "LESSONS", n)["title"])) for n in LESSONS)
    body = '<h1>%s</h1>\n<p>%s</p>\n<ol class="lessons">\n%s\n</ol>\n<p><a href="../../Help/help_%s.html">%s</a></p>' % (
        html.escape(texts.UI["title"]), texts.UI["intro"], items, texts.CODE, html.escape(texts.UI["help"]))
    return page(texts.CODE, texts.UI["title"], body)


def pages():
    sys.dont_write_bytecode = True  # keep the tool folder clean
    sys.path.insert(0, str(HERE))
    out = {}
    for code in CODES:
        texts = importlib.import_module("texts_" + code)
        for label in LABELS:
            need(texts, "LABELS", label)
        out[RESOURCES / "Help" / ("help_%s.html" % code)] = help_page(texts, False)
        out[RESOURCES / "Help" / ("help3d_%s.html" % code)] = help_page(texts, True)
        out[RESOURCES / "Lessons" / code / "index.html"] = index_page(texts)
        for n in LESSONS:
            out[RESOURCES / "Lessons" / code / ("lesson%d.html" % n)] = lesson_page(texts, n)
    return out


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only say whether the pages are up to date")
    args = parser.parse_args(argv)
    stale = []
    for path, text in pages().items():
        data = text.encode("utf-8")
        if path.exists() and path.read_bytes() == data:
            continue
        stale.append(path)
        if not args.check:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
    for path in stale:
        print(("out of date: " if args.check else "wrote ") + os.path.relpath(path, ROOT))
    return 1 if args.check and stale else 0


if __name__ == "__main__":
    sys.exit(main())
