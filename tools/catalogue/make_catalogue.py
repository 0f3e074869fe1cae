#!/usr/bin/env python3
"""Writes the instrument catalogue: resources/Json/flutes_settings.json and naming_conventions.json.

The fingering table of the six-hole D whistle is held once, below; every other instrument of the
catalogue uses the same finger patterns from its own lowest note (all holes closed), so only the
sounding notes move. Run it after changing the table; `--check` only compares the committed files
with what would be written (exit 1 when they differ).

Fingering sources: the published whistle charts listed in shared/REFERENCES.md. Where those mark a
fact as unconfirmed, the note is left out rather than taught wrongly (see LEFT_OUT).

Standard library only.
"""

import argparse
from fractions import Fraction
import json
import os
import re
import sys

HOLE_COUNT = 6  # hole 0 = top (left index finger) ... hole 5 = bottom (right ring finger)

SHARP_NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
FLAT_NAMES = ["C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"]
LETTER_SEMITONES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

# The D whistle's fingerings by semitones above the lowest note, main fingering first.
# Each variant is (holes string, carries over to every key, reason). The reason is a phrase key
# of the phrase files (resources/Localization), shown beside "Fingering 2 of 3"; the published
# charts give the alternatives for these reasons. The G# cross-fingering is known not to work on
# every whistle of every key, so it is offered on the D whistle only.
FINGERINGS = {
    0: [("0 1 2 3 4 5", True, None)],                                  # D
    1: [("0 1 2 3 4 5h", True, None)],                                 # D#
    2: [("0 1 2 3 4", True, None)],                                    # E
    3: [("0 1 2 3 4h", True, None)],                                   # F
    4: [("0 1 2 3", True, None)],                                      # F#
    5: [("0 1 2", True, None)],                                        # G
    6: [("0 1 2h", True, "ReasonHalfHole"),                            # G#: half hole,
        ("0 1 3 4", False, "ReasonCrossNotEveryWhistle")],             #     cross-fingered
    7: [("0 1", True, None)],                                          # A
    8: [("0 1h", True, "ReasonHalfHole"),                              # A#: half hole,
        ("0 2 3 4 5", True, "ReasonCrossSharp")],                      #     cross-fingered (sharp)
    9: [("0", True, None)],                                            # B
    10: [("1 2", True, "ReasonCrossFingering"),                        # C natural: cross-fingered,
         ("0h", True, "ReasonHalfHoleTop")],                           #     top hole half covered
    11: [("", True, None)],                                            # C#: all holes open
    12: [("1 2 3 4 5", True, "ReasonTopHoleOpen"),                     # D: vented, and the
         ("0 1 2 3 4 5", True, "ReasonLazyD")],                        #     "lazy" all-closed D
    # Second octave: the first octave's patterns blown harder, semitones half-holed as there.
    13: [("0 1 2 3 4 5h", True, None)],                                # D#
    14: [("0 1 2 3 4", True, None)],                                   # E
    15: [("0 1 2 3 4h", True, None)],                                  # F
    16: [("0 1 2 3", True, None)],                                     # F#
    17: [("0 1 2", True, None)],                                       # G
    18: [("0 1 2h", True, None)],                                      # G#
    19: [("0 1", True, None)],                                         # A
    20: [("0 1h", True, None)],                                        # A#
    21: [("0", True, None)],                                           # B
}

# The notes stop at the second-octave B: the sources do not settle the second-octave C natural
# (it varies from whistle to whistle), and the notes form one unbroken chromatic run, so the
# C# and the high D above that gap are left out with it.
LEFT_OUT = {
    22: "second-octave C natural: the fingering varies from whistle to whistle",
    23: "second-octave C#: above the unsettled C natural, the run would break",
    24: "third-octave D: less certain in the sources, and above the unsettled C natural",
}

# Staff: whistle music is written an octave below its sound (the D whistle's D5 sits on the D
# just below the treble staff, D4). The low whistle and the wooden flute are written at pitch,
# which puts their music on the same written notes as the D whistle's.
WRITTEN_OCTAVE_BELOW = -12
WRITTEN_AT_PITCH = 0

# (fluteName, fullName, key note, staff transposition). The key note is the lowest note (all
# holes closed), written with the spelling of its key: flat keys (F, B\u266d, E\u266d) spell every
# note with flats, the others with sharps. The tin whistle in D must stay third: the main scene
# starts on index 2.
INSTRUMENTS = [
    ("WhistleC", "Tin whistle in C", "C5", WRITTEN_OCTAVE_BELOW),
    ("WhistleBb", "Tin whistle in B\u266d", "Bb4", WRITTEN_OCTAVE_BELOW),
    ("WhistleD", "Tin whistle in D", "D5", WRITTEN_OCTAVE_BELOW),
    ("WhistleEb", "Tin whistle in E\u266d", "Eb5", WRITTEN_OCTAVE_BELOW),
    ("WhistleF", "Tin whistle in F", "F5", WRITTEN_OCTAVE_BELOW),
    ("WhistleG", "Tin whistle in G", "G5", WRITTEN_OCTAVE_BELOW),
    ("LowWhistleD", "Low whistle in D", "D4", WRITTEN_AT_PITCH),
    ("FluteD", "Wooden flute in D", "D4", WRITTEN_AT_PITCH),
]
D_WHISTLE = "WhistleD"
# The family of each instrument (catalogue_json.FAMILIES): it chooses the pictures and sounds.
FAMILY = {"LowWhistleD": "lowWhistle", "FluteD": "woodenFlute"}

# The naming conventions cover C3..B7: every note the catalogue's instruments sound, and every
# note their music is written on (the B\u266d whistle's lowest is written B\u266d3), and then some.
NAMING_RANGE = range(48, 108)


def pitch_name(midi, flats=False):
    """Scientific pitch name, MIDI 60 = C4; with sharps (the catalogue's note names) or flats."""
    return (FLAT_NAMES if flats else SHARP_NAMES)[midi % 12] + str(midi // 12 - 1)


def parse_pitch(name):
    """MIDI number of a pitch name such as "Bb4"."""
    accidental = {"#": 1, "b": -1}.get(name[1], 0) if len(name) == 3 else 0
    return 12 * (int(name[-1]) + 1) + LETTER_SEMITONES[name[0]] + accidental


def spells_with_flats(key_note):
    """Keys whose signature has flats: F and every flat key note."""
    return key_note[1:2] == "b" or (key_note[0] == "F" and key_note[1:2] != "#")


def photo_name(holes):
    """One picture per hole pattern: it shows the holes only, so instruments share it."""
    return "Fingering_" + holes.replace(" ", "_") if holes else "Fingering_open"


def check_holes(holes):
    for token in holes.split(" ") if holes else []:
        assert token and token[0].isdigit() and int(token[0]) < HOLE_COUNT, holes
        assert len(token) == 1 or token[1:] == "h", holes


# Ornaments (shared/REFERENCES.md, "Ornaments of the six-hole family"). Generated per note from
# its fingering by the rules below; lengths in beats (a quarter note). A step sounds the note
# its fingering plays, found by sounding_note.
GRACE = Fraction(1, 12)  # a cut or a tap
# Scale degrees by semitones above the lowest note; the second octave repeats them 12 higher.
DEGREES = {0: "D", 2: "E", 4: "F#", 5: "G", 7: "A", 9: "B", 11: "C#"}
CUT_HOLE = {"D": 2, "E": 2, "F#": 2, "G": 2, "A": 0, "B": 0}  # the top hand's third / first finger
TAP_HOLE = {"E": 5, "F#": 4, "G": 3, "A": 2, "B": 1}          # the open hole below the note
CRANN_HOLES = {0: [2, 3, 4], 2: [2, 3]}                        # bottom D and E only: a cut per finger
MAJOR_SCALE = [0, 2, 4, 5, 7, 9, 11]

# Notes whose generated ornaments are replaced: by steps above the lowest note, for every
# instrument. "base" ornaments the note from another of its fingerings; a kind mapped to None is
# left out, a kind mapped to a list of (holes, steps above the lowest note, length) replaces the
# generated steps.
ORNAMENT_OVERRIDES = {
    # The second-octave D is vented ("1 2 3 4 5"), which no cut or slide rule fits; players cut,
    # roll and slide it from the all-closed fingering.
    12: {"base": "0 1 2 3 4 5"},
}


def holes_set(holes):
    """{hole: 'h' or 'x'} of a holes string."""
    out = {}
    for token in holes.split(" ") if holes else []:
        hole = int(token[0])
        if len(token) == 1 or out.get(hole) != "x":
            out[hole] = "x" if len(token) == 1 else "h"
    return out


def holes_text(cover):
    return " ".join(str(h) + ("" if c == "x" else "h") for h, c in sorted(cover.items()))


def lift(holes, hole):
    cover = holes_set(holes)
    del cover[hole]
    return holes_text(cover)


def close(holes, hole, mark="x"):
    cover = holes_set(holes)
    cover[hole] = mark
    return holes_text(cover)


def prefix(holes):
    """What the fingering sounds like to the ear: its holes closed down to the first open one."""
    cover = holes_set(holes)
    run = {}
    for hole in range(HOLE_COUNT):
        if hole not in cover:
            break
        run[hole] = "x"
    return holes_text(run)


def sounding_note(notes, holes, low, high):
    """The note (a dict of `notes`) a fingering sounds, between MIDI low and high inclusive, the
    one nearest the middle: first by the notes' main fingerings, the fingering itself and then
    its closed run from the top, then by every fingering of the notes. None when nothing fits."""
    middle = (low + high) / 2
    for variants in (lambda n: n["noteVariants"][:1], lambda n: n["noteVariants"]):
        for wanted in (holes, prefix(holes)):
            found = [n for n in notes if low <= int(n["midiNumber"]) <= high
                     and any(v["holesIndexes"] == wanted for v in variants(n))]
            if found:
                return min(found, key=lambda n: abs(int(n["midiNumber"]) - middle))
    return None


def one_finger(a, b):
    """The one hole whose cover differs between two fingerings, or None."""
    ca, cb = holes_set(a), holes_set(b)
    differ = [h for h in range(HOLE_COUNT) if ca.get(h) != cb.get(h)]
    return differ[0] if len(differ) == 1 else None


def make_ornaments(notes, lowest):
    """Fills every note's "ornaments" by the rules, then applies ORNAMENT_OVERRIDES."""
    by_step = {int(n["midiNumber"]) - lowest: n for n in notes}

    def step(holes, note, length):
        # Nine decimals: more than a float keeps, fewer bytes than a double's seventeen digits.
        return {"holes": holes, "note": note["noteName"], "length": round(float(length), 9)}

    for s, note in by_step.items():
        midi = lowest + s
        override = ORNAMENT_OVERRIDES.get(s, {})
        base = override.get("base", note["noteVariants"][0]["holesIndexes"])
        degree = DEGREES.get(s % 12) if s < 24 else None  # the third-octave D is left alone
        ornaments = {}

        def grace(holes, above):
            return sounding_note(notes, holes, midi + 1, midi + 12) if above else \
                sounding_note(notes, holes, midi - 12, midi - 1)

        cut = tap = None
        if degree in CUT_HOLE:
            g = grace(lift(base, CUT_HOLE[degree]), True)
            if g:
                cut = step(lift(base, CUT_HOLE[degree]), g, GRACE)
        if degree in TAP_HOLE:
            g = grace(close(base, TAP_HOLE[degree]), False)
            if g:
                tap = step(close(base, TAP_HOLE[degree]), g, GRACE)
        plain = lambda length: step(base, note, length)
        eighth = Fraction(1, 2)
        if cut:
            ornaments["cut"] = [cut, plain(1 - GRACE)]
        if tap:
            ornaments["tap"] = [tap, plain(1 - GRACE)]
        if cut and tap:
            ornaments["longRoll"] = [plain(eighth), cut, plain(eighth - GRACE), tap, plain(eighth - GRACE)]
            ornaments["shortRoll"] = [cut, plain(eighth - GRACE), tap, plain(eighth - GRACE)]
        if s in CRANN_HOLES:
            part = Fraction(3, 2) / (len(CRANN_HOLES[s]) + 1)
            steps = [plain(part)]
            for hole in CRANN_HOLES[s]:
                g = grace(lift(base, hole), True)
                if g:
                    steps += [step(lift(base, hole), g, GRACE), plain(part - GRACE)]
            if len(steps) == 2 * len(CRANN_HOLES[s]) + 1:
                ornaments["crann"] = steps
        # Slides between diatonic neighbours, by the one hole between them (not C# to D).
        quarter = Fraction(1, 4)
        below = next((by_step[t] for t in range(s - 1, s - 3, -1) if t in by_step and DEGREES.get(t % 12)), None)
        if degree and degree != "D" and below is not None:
            from_holes = ORNAMENT_OVERRIDES.get(int(below["midiNumber"]) - lowest, {}).get(
                "base", below["noteVariants"][0]["holesIndexes"])
            hole = one_finger(from_holes, base)
            if hole is not None:
                glide = close(base, hole, "h")
                g = sounding_note(notes, glide, int(below["midiNumber"]), midi)
                if g:
                    ornaments["slideUp"] = [step(from_holes, below, quarter), step(glide, g, quarter), plain(eighth)]
        above = next((by_step[t] for t in range(s + 1, s + 3) if t in by_step and DEGREES.get(t % 12)), None)
        if degree and degree != "C#" and above is not None:
            to_holes = ORNAMENT_OVERRIDES.get(int(above["midiNumber"]) - lowest, {}).get(
                "base", above["noteVariants"][0]["holesIndexes"])
            hole = one_finger(to_holes, base)
            if hole is not None:
                glide = close(to_holes, hole, "h")
                g = sounding_note(notes, glide, midi, int(above["midiNumber"]))
                if g:
                    ornaments["slideDown"] = [step(to_holes, above, quarter), step(glide, g, quarter), plain(eighth)]
        # The trill: to the scale note above, by one finger; the notes' other fingerings when
        # their main ones need more.
        upper = next((by_step[t] for t in range(s + 1, s + 3)
                      if t in by_step and t % 12 in MAJOR_SCALE), None)
        if upper is not None:
            pairs = [(a["holesIndexes"], b["holesIndexes"]) for a in note["noteVariants"] for b in upper["noteVariants"]]
            pair = next(((a, b) for a, b in pairs if one_finger(a, b) is not None), None)
            if pair:
                home, up = pair
                t = Fraction(1, 12)
                ornaments["trill"] = ([step(home, note, quarter)] + [step(up, upper, t), step(home, note, t)] * 2 +
                                      [step(up, upper, t), step(home, note, t + quarter)])
        for kind, steps in override.items():
            if kind == "base":
                continue
            if steps is None:
                ornaments.pop(kind, None)
            else:
                ornaments[kind] = [step(h, by_step[t], length) for h, t, length in steps]
        order = ["cut", "tap", "longRoll", "shortRoll", "crann", "slideUp", "slideDown", "trill"]
        if ornaments:
            note["ornaments"] = [{"kind": k, "steps": ornaments[k]} for k in order if k in ornaments]


def make_flutes():
    assert not set(FINGERINGS) & set(LEFT_OUT)
    steps = sorted(FINGERINGS)
    assert steps == list(range(len(steps))), "the notes must form one unbroken chromatic run"
    flutes = []
    for flute_name, full_name, key_note, staff_shift in INSTRUMENTS:
        lowest = parse_pitch(key_note)
        flats = spells_with_flats(key_note)
        notes = []
        for step in steps:
            midi = lowest + step
            variants = []
            for holes, everywhere, reason in FINGERINGS[step]:
                if not everywhere and flute_name != D_WHISTLE:
                    continue
                check_holes(holes)
                variant = {"photoName": photo_name(holes), "holesIndexes": holes}
                if reason:
                    variant["reason"] = reason
                variants.append(variant)
            # A reason explains a choice: a note with one fingering has none to explain.
            if len(variants) == 1:
                variants[0].pop("reason", None)
            notes.append({
                "noteName": pitch_name(midi),
                "staffNoteName": pitch_name(midi + staff_shift, flats),
                "noteVariants": variants,
                "audioClipName": flute_name + "_" + pitch_name(midi),
                "midiNumber": str(midi),
            })
        make_ornaments(notes, lowest)
        flutes.append({"fluteName": flute_name, "fullName": full_name, "keyNote": key_note, "notesList": notes,
                       "family": FAMILY.get(flute_name, "tinWhistle")})
    return flutes


def both(sharp, flat):
    """Two spellings of one note, shown on two lines by the display."""
    return sharp + " / " + flat


# The signs themselves, as the instrument names have them (not ASCII # and b).
SHARP = "\u266f"
FLAT = "\u266d"

# English: letter and scientific octave, the sharp and the flat spelling ("C\u266f5 / D\u266d5"),
# sharp first: the app shows the one the instrument's key spells with.
ENGLISH = ["C", ("C" + SHARP, "D" + FLAT), "D", ("D" + SHARP, "E" + FLAT), "E", "F",
           ("F" + SHARP, "G" + FLAT), "G", ("G" + SHARP, "A" + FLAT), "A", ("A" + SHARP, "B" + FLAT), "B"]
# Fixed do, without an octave number: the countries that use it number octaves differently
# (French do3 is C4), and the staff already shows the octave.
SOLFEGE = ["Do", ("Do" + SHARP, "Re" + FLAT), "Re", ("Re" + SHARP, "Mi" + FLAT), "Mi", "Fa",
           ("Fa" + SHARP, "Sol" + FLAT), "Sol", ("Sol" + SHARP, "La" + FLAT), "La",
           ("La" + SHARP, "Si" + FLAT), "Si"]
# German: H for B natural, B for B flat, -is / -es; without octave, like the solfege.
GERMAN = ["C", ("Cis", "Des"), "D", ("Dis", "Es"), "E", "F", ("Fis", "Ges"), "G", ("Gis", "As"),
          "A", ("Ais", "B"), "H"]
# Jianpu is movable: 1 is the instrument's key note (D on a D whistle). Its mappings name the
# twelve degrees from C4 = the key note; the app draws the octave as dots above or below the
# numeral, counted from the key note's octave. Accidentals before the numeral, spelled as the
# degrees are usually read whatever the key: \u266f1, \u266d3, \u266f4, \u266d6, \u266d7 (on a D whistle:
# D\u266f, F natural, G\u266f, B\u266d, C natural).
JIANPU = ["1", SHARP + "1", "2", FLAT + "3", "3", "4", SHARP + "4", "5", FLAT + "6", "6", FLAT + "7", "7"]


def spell(table, midi, decorate):
    entry = table[midi % 12]
    if isinstance(entry, tuple):
        return both(decorate(entry[0], midi), decorate(entry[1], midi))
    return decorate(entry, midi)


def octave_of(midi):
    return midi // 12 - 1


def with_octave(name, midi):
    return name + str(octave_of(midi))


def plain(name, midi):
    return name


def abc(name, midi):
    """Standard ABC 2.1: C = C4, c = C5, c' = C6, C, = C3; ^ sharp, _ flat before the letter."""
    accidental = {SHARP: "^", FLAT: "_"}.get(name[1:], "")
    letter = name[0]
    octave = octave_of(midi)
    if octave <= 4:
        return accidental + letter + "," * (4 - octave)
    return accidental + letter.lower() + "'" * (octave - 5)


def make_conventions():
    conventions = [
        ("English", ENGLISH, with_octave),
        ("Solfege", SOLFEGE, plain),
        ("German", GERMAN, plain),
        ("ABC", ENGLISH, abc),
    ]
    documents = [{
        "namingConvention": key,
        "notes": [{"name": pitch_name(midi), "nameByConvention": spell(table, midi, decorate)}
                  for midi in NAMING_RANGE],
    } for key, table, decorate in conventions]
    documents.append({
        "namingConvention": "Jianpu",
        "notes": [{"name": pitch_name(midi), "nameByConvention": JIANPU[midi % 12]} for midi in range(60, 72)],
        "movable": True,
    })
    return documents


# An ornament on one line: its steps would otherwise be most of the catalogue's lines (and
# bytes, in indentation).
ORNAMENT_LINES = re.compile(r'\{\s*"kind": ("[^"]*"),\s*"steps": \[([^\]]*)\]\s*\}')
STEP = re.compile(r'\{\s*"holes": ("[^"]*"),\s*"note": ("[^"]*"),\s*"length": ([-0-9.e]+)\s*\}')


def one_line_ornament(match):
    steps = ", ".join('{"holes": %s, "note": %s, "length": %s}' % m.groups() for m in STEP.finditer(match.group(2)))
    return '{"kind": %s, "steps": [%s]}' % (match.group(1), steps)


def document_text(records):
    text = json.dumps(records, indent=4, ensure_ascii=False) + "\n"
    return ORNAMENT_LINES.sub(one_line_ornament, text)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "resources", "Json"),
                        help="folder of the two documents (default: resources/Json)")
    parser.add_argument("--check", action="store_true",
                        help="compare the files with what would be written; change nothing")
    args = parser.parse_args()

    flutes = make_flutes()
    names = {note["noteName"] for flute in flutes for note in flute["notesList"]}
    written = {pitch_name(parse_pitch(note["staffNoteName"])) for flute in flutes for note in flute["notesList"]}
    assert names | written <= {pitch_name(m) for m in NAMING_RANGE}, "a note outside the naming range"

    documents = {
        "flutes_settings.json": document_text(flutes),
        "naming_conventions.json": document_text(make_conventions()),
    }
    stale = []
    for file_name, text in documents.items():
        path = os.path.join(args.out, file_name)
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(path)
            except FileNotFoundError:
                stale.append(path)
        else:
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    for path in stale:
        print(f"{path}: differs from what make_catalogue.py writes", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
