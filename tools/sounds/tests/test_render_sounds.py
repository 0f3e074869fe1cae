"""The note-sound renderer: catalogue reading, levelling, and one clip end to end."""

import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import measure_pitch  # noqa: E402
import render_sounds  # noqa: E402

RATE = render_sounds.SAMPLE_RATE


def note(clip, midi, name="N"):
    return {"noteName": name, "audioClipName": clip, "midiNumber": midi}


def flute(notes, name="WhistleD", full="Tin whistle in D", family=None):
    f = {"fluteName": name, "fullName": full, "notesList": notes}
    if family:
        f["family"] = family
    return f


class LoadClipsTest(unittest.TestCase):
    def load(self, document):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "flutes_settings.json")
            with open(path, "w", encoding="utf-8") as f:
                f.write(document if isinstance(document, str) else json.dumps(document))
            warnings = []
            return render_sounds.load_clips(path, warn=warnings.append), warnings

    def test_distinct_clips_in_first_use_order(self):
        clips, warnings = self.load([
            flute([note("D5", "74"), note("E5", "76")]),
            flute([note("E5", "76"), note("D4", "62"), note(None, "63"), note("", "64")],
                  name="LowWhistleD", full="Low whistle in D", family="lowWhistle"),
        ])
        self.assertEqual([(c.name, c.midi) for c in clips], [("D5", 74), ("E5", 76), ("D4", 62)])
        self.assertEqual(clips[1].users, ["WhistleD/N", "LowWhistleD/N"])
        self.assertEqual(clips[2].programme, render_sounds.RECORDER)
        # Two notes without a clip, and one clip shared by instruments of different programmes.
        self.assertEqual(len(warnings), 3)

    def test_each_family_has_its_own_programme(self):
        cases = [(None, render_sounds.PICCOLO), ("tinWhistle", render_sounds.PICCOLO),
                 ("lowWhistle", render_sounds.RECORDER), ("woodenFlute", render_sounds.FLUTE)]
        for family, programme in cases:
            with self.subTest(family):
                clips, _ = self.load([flute([note("X", "62")], family=family)])
                self.assertEqual(clips[0].programme, programme)

    def test_faults_are_named(self):
        cases = [
            ("not JSON", "[{", "not valid JSON"),
            ("not an array", {"fluteName": "x"}, "not a JSON array"),
            ("midi as a number", [flute([note("D5", 74)])], "not a text of decimal digits"),
            ("midi with a sign", [flute([note("D5", "-1")])], "not a text of decimal digits"),
            ("midi beyond 127", [flute([note("D5", "128")])], "beyond MIDI"),
            ("a path for a name", [flute([note("../D5", "74")])], "not a plain file name"),
            ("one clip, two pitches", [flute([note("D5", "74"), note("D5", "86")])], "has midiNumber 86"),
            ("names equal but for case", [flute([note("D5", "74"), note("d5", "74")])], "letter case"),
            ("an unknown family", [flute([note("D5", "74")], family="bagpipe")], "family 'bagpipe' is not one of"),
        ]
        for name, document, message in cases:
            with self.subTest(name):
                with self.assertRaises(render_sounds.CatalogueError) as caught:
                    self.load(document)
                self.assertIn(message, str(caught.exception))
                self.assertIn("flutes_settings.json", str(caught.exception))


def sine(f0, seconds, amplitude):
    return [amplitude * math.sin(2 * math.pi * f0 * i / RATE) for i in range(int(seconds * RATE))]


class LevelAndTrimTest(unittest.TestCase):
    def test_tone_reaches_the_target_without_clipping(self):
        target = render_sounds.dbfs(render_sounds.TARGET_RMS_DBFS)
        limit = render_sounds.dbfs(render_sounds.PEAK_LIMIT_DBFS)
        tone = sine(440.0, 1.3, 0.01)
        spike = list(tone)
        spike[1000] = 0.5           # an attack click far above the tone
        cases = [
            # name, samples, expected tone RMS, peak-limited
            ("quiet tone", tone + [0.0] * RATE, target, False),
            ("loud tone", [12 * v for v in tone] + [0.0] * RATE, target, False),
            ("spiky attack", spike + [0.0] * RATE, None, True),
        ]
        for name, samples, expected_rms, limited in cases:
            with self.subTest(name):
                out = render_sounds.level_and_trim(samples)
                self.assertEqual(out.peak_limited, limited)
                self.assertLessEqual(max(abs(v) for v in out.samples), limit + 1e-9)
                part = out.samples[int(render_sounds.TONE_FROM_S * RATE):int(render_sounds.TONE_TO_S * RATE)]
                if expected_rms is not None:
                    self.assertAlmostEqual(render_sounds.rms(part), expected_rms, delta=expected_rms * 0.01)

    def test_trailing_silence_goes_and_the_end_is_faded(self):
        cases = [
            # name, samples, expected length in seconds
            ("silent tail", sine(440.0, 1.5, 0.05) + [0.0] * RATE, 1.5),
            ("sound beyond the longest clip", sine(440.0, 3.0, 0.05), render_sounds.MAX_LENGTH_S),
        ]
        for name, samples, seconds in cases:
            with self.subTest(name):
                out = render_sounds.level_and_trim(samples).samples
                self.assertAlmostEqual(len(out) / RATE, seconds, delta=0.01)
                self.assertEqual(out[-1], 0.0)


TOOLS = all(shutil.which(t) for t in ("fluidsynth", "oggenc", "oggdec", "vorbiscomment"))


@unittest.skipUnless(TOOLS and os.path.isfile(render_sounds.DEFAULT_SOUNDFONT),
                     "needs fluidsynth, vorbis-tools and fluid-soundfont-gm")
class RenderTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.tmp)
        self.catalogue = os.path.join(self.tmp, "flutes_settings.json")
        self.sounds = os.path.join(self.tmp, "Sounds")
        with open(self.catalogue, "w") as f:
            json.dump([flute([note("WhistleD_A5", "81")]),
                       flute([note("FluteD_D4", "62")], name="FluteD", full="Wooden flute in D",
                             family="woodenFlute")], f)

    def command(self, *args):
        with open(os.devnull, "w") as quiet:
            stdout, sys.stdout = sys.stdout, quiet
            try:
                return render_sounds.main(["--catalogue", self.catalogue, "--sounds", self.sounds, *args])
            finally:
                sys.stdout = stdout

    def test_rendered_clips_sound_the_note_at_the_common_level(self):
        self.assertEqual(self.command(), 0)
        for clip, midi in [("WhistleD_A5", 81), ("FluteD_D4", 62)]:
            with self.subTest(clip):
                rate, samples = measure_pitch.decode_ogg(os.path.join(self.sounds, clip + ".ogg"))
                self.assertEqual(rate, RATE)
                self.assertGreater(len(samples) / rate, render_sounds.NOTE_OFF_S)
                self.assertLessEqual(len(samples) / rate, render_sounds.MAX_LENGTH_S + 0.01)
                deviation = measure_pitch.cents(measure_pitch.estimate_f0(samples, rate),
                                                measure_pitch.midi_to_hz(midi))
                # Bent back to the note when the sound font's sample is a few cents off.
                self.assertLessEqual(abs(deviation), render_sounds.TUNE_WITHIN_CENTS + 0.5)
                tone = samples[int(render_sounds.TONE_FROM_S * rate):int(render_sounds.TONE_TO_S * rate)]
                level = 20 * math.log10(render_sounds.rms(tone))
                self.assertAlmostEqual(level, render_sounds.TARGET_RMS_DBFS, delta=0.5)

    def test_second_run_rewrites_nothing(self):
        self.assertEqual(self.command("--only", "FluteD_D4"), 0)
        path = os.path.join(self.sounds, "FluteD_D4.ogg")
        with open(path, "rb") as f:
            first = f.read()
        clip = render_sounds.load_clips(self.catalogue)[1]
        status, _ = render_sounds.render_clip(clip, self.sounds, render_sounds.DEFAULT_SOUNDFONT)
        self.assertEqual(status, "unchanged")
        with open(path, "rb") as f:
            self.assertEqual(f.read(), first)

    def test_check_finds_every_mismatch_with_the_catalogue(self):
        path = os.path.join(self.sounds, "FluteD_D4.ogg")
        cases = [
            ("a missing clip", lambda: os.remove(path)),
            ("an extra file", lambda: shutil.copy(path, os.path.join(self.sounds, "Old.ogg"))),
            ("a name differing in case", lambda: os.rename(path, os.path.join(self.sounds, "fluted_d4.ogg"))),
            ("a clip rendered for another note",
             lambda: subprocess.run(["vorbiscomment", "-w", "-t", "MIDINUMBER=61", path], check=True)),
        ]
        for name, spoil in cases:
            with self.subTest(name):
                shutil.rmtree(self.sounds, ignore_errors=True)
                self.assertEqual(self.command(), 0)
                self.assertEqual(self.command("--check"), 0)
                spoil()
                self.assertEqual(self.command("--check"), 1)

if __name__ == "__main__":
    unittest.main()
