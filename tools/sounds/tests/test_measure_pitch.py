"""Pitch estimation on synthetic tones whose fundamental is known exactly."""

import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import measure_pitch  # noqa: E402
import render_sounds  # noqa: E402

RATE = 44100


def tone(f0, seconds=1.3, partials=((1, 1.0),), vibrato_cents=0.0, vibrato_hz=6.0,
         noise=0.0, lead_in=0.0, seed=1):
    """Sum of harmonic partials with an optional sinusoidal vibrato and white noise."""
    rng = random.Random(seed)
    out = [0.0] * int(lead_in * RATE)
    phase = 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        f = f0 * 2 ** (vibrato_cents * math.sin(2 * math.pi * vibrato_hz * t) / 1200)
        phase += 2 * math.pi * f / RATE
        v = sum(a * math.sin(k * phase) for k, a in partials)
        out.append(0.3 * v + noise * rng.uniform(-1, 1))
    return out


class EstimateTest(unittest.TestCase):
    CASES = [
        # name, f0, tone arguments, tolerance in cents
        ("pure D4", 293.66, {}, 0.5),
        ("pure D5", 587.33, {}, 0.5),
        ("pure D6", 1174.66, {}, 0.5),
        ("pure D7", 2349.32, {}, 0.5),
        ("pure C8", 4186.01, {}, 0.5),
        ("second harmonic twice the fundamental", 440.0, {"partials": ((1, 0.3), (2, 0.6))}, 0.5),
        ("odd harmonics only", 700.0, {"partials": ((1, 1.0), (3, 0.33), (5, 0.2))}, 0.5),
        ("rich low flute", 311.13, {"partials": ((1, 1.0), (2, 0.9), (3, 0.4), (4, 0.2))}, 0.5),
        # Wide enough that the spectral peak sits on a side band, 24 cents off.
        ("wide vibrato", 880.0, {"vibrato_cents": 40.0, "vibrato_hz": 6.0}, 1.0),
        ("breath noise", 659.26, {"noise": 0.1}, 1.0),
        ("late start", 987.77, {"lead_in": 0.2}, 0.5),
    ]

    def test_fundamental_of_known_tones(self):
        for name, f0, args, tolerance in self.CASES:
            with self.subTest(name):
                measured = measure_pitch.estimate_f0(tone(f0, **args), RATE)
                self.assertIsNotNone(measured)
                self.assertLess(abs(measure_pitch.cents(measured, f0)), tolerance)

    def test_no_pitch_in_silence_or_a_short_sound(self):
        for name, samples in [("silence", [0.0] * RATE * 2), ("too short", tone(440.0, seconds=0.6))]:
            with self.subTest(name):
                self.assertIsNone(measure_pitch.estimate_f0(samples, RATE))


@unittest.skipUnless(shutil.which("oggenc") and shutil.which("oggdec"), "needs vorbis-tools")
class CommandTest(unittest.TestCase):
    """The command's verdict on encoded clips against the catalogue's midiNumber."""

    def run_on(self, clips):
        with tempfile.TemporaryDirectory() as tmp:
            notes = []
            for name, midi, f0 in clips:
                notes.append({"noteName": name, "audioClipName": name, "midiNumber": str(midi)})
                wav = os.path.join(tmp, name + ".wav")
                render_sounds.write_wav(wav, tone(f0))
                subprocess.run(["oggenc", "-Q", "-q", "4", "-o", os.path.join(tmp, name + ".ogg"), wav], check=True)
            catalogue = os.path.join(tmp, "flutes.json")
            with open(catalogue, "w") as f:
                json.dump([{"fluteName": "T", "fullName": "Test whistle", "notesList": notes}], f)
            with open(os.devnull, "w") as quiet:
                stdout, sys.stdout = sys.stdout, quiet
                try:
                    return measure_pitch.main(["--catalogue", catalogue, "--sounds", tmp])
                finally:
                    sys.stdout = stdout

    def test_verdicts(self):
        a4 = 440.0
        cases = [
            ("in tune", [("A4", 69, a4), ("D5", 74, 587.33)], 0),
            ("10 cents sharp passes", [("A4", 69, a4 * 2 ** (10 / 1200))], 0),
            ("20 cents flat fails", [("A4", 69, a4 * 2 ** (-20 / 1200))], 1),
            ("an octave up fails", [("A4", 69, 2 * a4)], 1),
            ("an octave down fails", [("A4", 69, a4 / 2)], 1),
        ]
        for name, clips, status in cases:
            with self.subTest(name):
                self.assertEqual(self.run_on(clips), status)


if __name__ == "__main__":
    unittest.main()
