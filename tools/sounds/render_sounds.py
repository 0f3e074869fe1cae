#!/usr/bin/env python3
"""Renders the note sounds of the flute catalogue into resources/Sounds/<audioClipName>.ogg.

For every distinct audioClipName of resources/Json/flutes_settings.json a one-note MIDI file is
written (the note's midiNumber, a General MIDI programme chosen by instrument), rendered with
fluidsynth and a General MIDI sound font, trimmed, brought to one common loudness and encoded
with oggenc. The output depends only on the catalogue, the sound font and the tool versions, so a
second run rewrites nothing. `--check` verifies that the folder holds exactly the clips the
catalogue names, each rendered for its current note and programme.

Standard library only; needs fluidsynth, a GM .sf2 and vorbis-tools (oggenc, vorbiscomment).
"""

import argparse
import json
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
import zlib
from array import array
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass, field

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "catalogue"))
from catalogue_json import CatalogueError, family_of, is_plain_file_name, read_flutes  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEFAULT_CATALOGUE = os.path.join(ROOT, "resources", "Json", "flutes_settings.json")
DEFAULT_SOUNDS = os.path.join(ROOT, "resources", "Sounds")
DEFAULT_SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"

SAMPLE_RATE = 44100
# Synth gain: loud enough that 16-bit rendering keeps its resolution, low enough never to clip
# one note; the level is set afterwards anyway.
SYNTH_GAIN = 0.5
VELOCITY = 100
NOTE_OFF_S = 1.3
MIDI_END_S = 2.0
MAX_LENGTH_S = 1.8
# The tone part whose RMS sets the loudness: after the attack, before the note-off.
TONE_FROM_S = 0.15
TONE_TO_S = 1.25
TARGET_RMS_DBFS = -16.0
PEAK_LIMIT_DBFS = -1.0
# Trailing samples quieter than this (after levelling) are silence.
SILENCE_DBFS = -60.0
FADE_OUT_S = 0.05
OGG_QUALITY = "4"
# Bumped whenever a change above alters the rendered sound, so --check sees stale files.
RENDER_VERSION = "3"

# General MIDI programmes (0-based programme-change values) and the instruments using them.
PICCOLO, FLUTE, RECORDER, WHISTLE, OCARINA = 72, 73, 74, 78, 79
PROGRAMME_NAMES = {PICCOLO: "Piccolo", FLUTE: "Flute", RECORDER: "Recorder",
                   WHISTLE: "Whistle", OCARINA: "Ocarina"}


# Each family sounds as its own kind of flute (see README.md for the candidates rejected).
FAMILY_PROGRAMMES = {
    "tinWhistle": PICCOLO,     # bright, nearly pure; in tune over the whistles' whole range
    "lowWhistle": RECORDER,    # a fipple flute too, with a soft, hollow low register
    "woodenFlute": FLUTE,      # a transverse flute: breathy, with a strong second harmonic
}


# And its own colour on top of the programme: the low whistle darker and purer, the wooden flute
# with the breath noise of an embouchure hole (see colour()).
FAMILY_COLOURS = {
    "tinWhistle": None,
    "lowWhistle": ("lowpass", 2000.0),     # one-pole low-pass, Hz
    "woodenFlute": ("breath", -28.0),      # noise 1.5-8 kHz, dB below the tone, following it
}
BREATH_BAND_HZ = (1500.0, 8000.0)
ENVELOPE_S = 0.02


def programme_for(family):
    """GM programme for one instrument family of the catalogue (catalogue_json.FAMILIES)."""
    return FAMILY_PROGRAMMES[family]


@dataclass
class Clip:
    name: str
    midi: int
    programme: int
    family: str = "tinWhistle"
    users: list = field(default_factory=list)     # "flute/note" texts, for messages


def load_clips(path, warn=None):
    """Reads the catalogue and returns its distinct clips in first-use order."""
    warn = warn or (lambda message: print(f"warning: {message}", file=sys.stderr))
    clips = {}
    by_lower = {}
    for fi, flute in read_flutes(path):
        flute_name = flute.get("fluteName") or ""
        family = family_of(flute, f"{path}: flute {fi} ({flute_name!r})")
        programme = programme_for(family)
        notes = flute.get("notesList") or []
        if not isinstance(notes, list):
            raise CatalogueError(f"{path}: flute {fi} ({flute_name!r}): notesList is not an array")
        for ni, note in enumerate(notes):
            where = f"{path}: flute {fi} ({flute_name!r}), note {ni}"
            if not isinstance(note, dict):
                raise CatalogueError(f"{where}: not an object")
            where += f" ({note.get('noteName')!r})"
            name = note.get("audioClipName")
            if name is None or name == "":
                warn(f"{where}: no audioClipName, no sound rendered")
                continue
            if not is_plain_file_name(name):
                raise CatalogueError(f"{where}: audioClipName {name!r} is not a plain file name")
            midi_text = note.get("midiNumber")
            if not isinstance(midi_text, str) or not midi_text.isascii() or not midi_text.isdigit():
                raise CatalogueError(f"{where}: midiNumber {midi_text!r} is not a text of decimal digits")
            midi = int(midi_text)
            if midi > 127:
                raise CatalogueError(f"{where}: midiNumber {midi} is beyond MIDI's 0-127")
            user = f"{flute_name}/{note.get('noteName')}"
            clip = clips.get(name)
            if clip is None:
                other = by_lower.get(name.lower())
                if other is not None:
                    raise CatalogueError(f"{where}: audioClipName {name!r} differs from {other!r} "
                                         "only in letter case; the application cannot tell them apart")
                clip = clips[name] = Clip(name, midi, programme, family)
                by_lower[name.lower()] = name
            elif clip.midi != midi:
                raise CatalogueError(f"{where}: audioClipName {name!r} has midiNumber {midi} here "
                                     f"but {clip.midi} for {clip.users[0]}")
            elif clip.programme != programme:
                warn(f"{where}: clip {name!r} is shared with {clip.users[0]}; it keeps that "
                     f"instrument's programme {PROGRAMME_NAMES[clip.programme]}")
            clip.users.append(user)
    return list(clips.values())


# ---- MIDI ----------------------------------------------------------------------------------

TICKS_PER_QUARTER = 480
MICROSECONDS_PER_QUARTER = 500000          # 120 bpm: 960 ticks a second


def _varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def _ticks(seconds):
    return round(seconds * TICKS_PER_QUARTER * 1e6 / MICROSECONDS_PER_QUARTER)


# Pitch bend: the centre value, and its units per cent with the synthesizer's default range of
# two semitones either way.
BEND_CENTRE = 8192
BEND_PER_CENT = 8192 / 200
# A clip whose first rendering is further than this from its note is bent back to it: the sound
# font's samples are tuned a few cents off (up to 9 cents sharp on the GM flute).
TUNE_WITHIN_CENTS = 2.0


def note_midi_file(midi, programme, bend=BEND_CENTRE):
    """A format-0 standard MIDI file holding one note on channel 1, bent by `bend`."""
    on, off, end = 0, _ticks(NOTE_OFF_S), _ticks(MIDI_END_S)
    events = [
        (0, b"\xFF\x51\x03" + MICROSECONDS_PER_QUARTER.to_bytes(3, "big")),
        (0, bytes([0xC0, programme])),
        (0, bytes([0xB0, 7, 127])),            # channel volume
        (0, bytes([0xB0, 11, 127])),           # expression
        (0, bytes([0xB0, 10, 64])),            # pan centre
        (0, bytes([0xB0, 91, 40])),            # a little reverb: a room, not a hall
        (0, bytes([0xB0, 93, 0])),             # no chorus: it detunes
        (0, bytes([0xE0, bend & 0x7F, bend >> 7])),
        (on, bytes([0x90, midi, VELOCITY])),
        (off, bytes([0x80, midi, 64])),
        (end, b"\xFF\x2F\x00"),
    ]
    track, now = b"", 0
    for at, data in events:
        track += _varlen(at - now) + data
        now = at
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS_PER_QUARTER)
    return header + b"MTrk" + struct.pack(">I", len(track)) + track


# ---- audio ---------------------------------------------------------------------------------

def dbfs(db):
    return 10.0 ** (db / 20.0)


def read_wav(path):
    """Returns the rendered file as mono floats (channels averaged)."""
    with wave.open(path, "rb") as w:
        channels, width, rate = w.getnchannels(), w.getsampwidth(), w.getframerate()
        raw = w.readframes(w.getnframes())
    if width != 2 or rate != SAMPLE_RATE:
        raise RuntimeError(f"{path}: expected 16-bit {SAMPLE_RATE} Hz, got {8 * width}-bit {rate} Hz")
    data = array("h")
    data.frombytes(raw)
    if sys.byteorder == "big":
        data.byteswap()
    scale = 1.0 / (32768.0 * channels)
    return [sum(data[i:i + channels]) * scale for i in range(0, len(data), channels)]


def write_wav(path, samples):
    data = array("h", (max(-32768, min(32767, round(v * 32768.0))) for v in samples))
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SAMPLE_RATE)
        w.writeframes(data.tobytes())


def rms(samples):
    return math.sqrt(sum(v * v for v in samples) / len(samples)) if samples else 0.0


@dataclass
class Levelled:
    samples: list
    gain_db: float
    peak_limited: bool      # the target loudness would have clipped; the peak set the gain


def level_and_trim(samples):
    """Brings the tone part to the target RMS (never above the peak limit) and trims the tail."""
    tone = samples[int(TONE_FROM_S * SAMPLE_RATE):int(TONE_TO_S * SAMPLE_RATE)]
    level = rms(tone)
    if level == 0.0:
        raise RuntimeError("the rendered tone is silent")
    gain = dbfs(TARGET_RMS_DBFS) / level
    peak = max(abs(v) for v in samples[:int(MAX_LENGTH_S * SAMPLE_RATE)])
    limited = peak * gain > dbfs(PEAK_LIMIT_DBFS)
    if limited:
        gain = dbfs(PEAK_LIMIT_DBFS) / peak
    out = [v * gain for v in samples[:int(MAX_LENGTH_S * SAMPLE_RATE)]]
    silence = dbfs(SILENCE_DBFS)
    end = len(out)
    while end > 0 and abs(out[end - 1]) < silence:
        end -= 1
    out = out[:end]
    fade = min(int(FADE_OUT_S * SAMPLE_RATE), len(out))
    for i in range(fade):
        out[len(out) - fade + i] *= (fade - 1 - i) / fade    # ends on an exact zero: no click
    return Levelled(out, 20.0 * math.log10(gain), limited)


def _one_pole(samples, cutoff_hz, high=False):
    """A one-pole low-pass (or the high-pass left over) at cutoff_hz."""
    a = math.exp(-2.0 * math.pi * cutoff_hz / SAMPLE_RATE)
    out, y = [], 0.0
    for v in samples:
        y = (1.0 - a) * v + a * y
        out.append(v - y if high else y)
    return out


def colour(samples, family, seed):
    """The family's colour applied to the synthesized tone (see FAMILY_COLOURS)."""
    kind = FAMILY_COLOURS.get(family)
    if kind is None:
        return samples
    if kind[0] == "lowpass":
        return _one_pole(samples, kind[1])
    # Breath: band-limited noise whose level follows the tone's envelope, kind[1] dB below it.
    noise_source = random.Random(seed)
    noise = [noise_source.uniform(-1.0, 1.0) for _ in samples]
    noise = _one_pole(_one_pole(_one_pole(noise, BREATH_BAND_HZ[0], high=True), BREATH_BAND_HZ[1]), BREATH_BAND_HZ[1])
    noise_rms = rms(noise) or 1.0
    width = max(1, int(ENVELOPE_S * SAMPLE_RATE))
    gain = dbfs(kind[1]) / noise_rms
    out, energy = [], 0.0
    for i, v in enumerate(samples):
        energy += v * v
        if i >= width:
            energy -= samples[i - width] ** 2
        envelope = math.sqrt(max(0.0, energy) / width)
        out.append(v + gain * envelope * noise[i])
    return out


# ---- rendering -----------------------------------------------------------------------------

def clip_tags(clip, soundfont):
    return {
        "TITLE": clip.name,
        "MIDINUMBER": str(clip.midi),
        "GMPROGRAM": f"{clip.programme} {PROGRAMME_NAMES.get(clip.programme, '')}".strip(),
        "COLOUR": " ".join(str(v) for v in FAMILY_COLOURS.get(clip.family) or ("none",)),
        "SOUNDFONT": os.path.basename(soundfont),
        "RENDERVERSION": RENDER_VERSION,
    }


def _synthesize(clip, soundfont, tmp, bend):
    mid, raw = os.path.join(tmp, "note.mid"), os.path.join(tmp, "raw.wav")
    with open(mid, "wb") as f:
        f.write(note_midi_file(clip.midi, clip.programme, bend))
    subprocess.run(["fluidsynth", "-ni", "-q", "-F", raw, "-r", str(SAMPLE_RATE), "-g", str(SYNTH_GAIN),
                    "-O", "s16", "-T", "wav", soundfont, mid],
                   check=True, stdout=subprocess.DEVNULL)
    return level_and_trim(colour(read_wav(raw), clip.family, zlib.crc32(clip.name.encode("utf-8"))))


def tuned(clip, soundfont, tmp):
    """The levelled clip and the bend in cents that brought it within TUNE_WITHIN_CENTS.

    The pitch is measured as measure_pitch.py measures it; a clip with no measurable pitch is
    left unbent (measure_pitch.py then fails on it).
    """
    import measure_pitch  # it imports this module, so only here
    levelled = _synthesize(clip, soundfont, tmp, BEND_CENTRE)
    f0 = measure_pitch.estimate_f0(levelled.samples, SAMPLE_RATE)
    if f0 is None:
        return levelled, 0.0
    deviation = measure_pitch.cents(f0, measure_pitch.midi_to_hz(clip.midi))
    if abs(deviation) <= TUNE_WITHIN_CENTS:
        return levelled, 0.0
    bend = max(0, min(16383, BEND_CENTRE - round(deviation * BEND_PER_CENT)))
    return _synthesize(clip, soundfont, tmp, bend), (bend - BEND_CENTRE) / BEND_PER_CENT


def render_clip(clip, sounds_dir, soundfont):
    """Renders one clip; returns (status, Levelled) where status is 'written' or 'unchanged'."""
    target = os.path.join(sounds_dir, clip.name + ".ogg")
    with tempfile.TemporaryDirectory(prefix="ventage-sound-") as tmp:
        levelled_wav, ogg = os.path.join(tmp, "tone.wav"), os.path.join(tmp, "tone.ogg")
        levelled, bend_cents = tuned(clip, soundfont, tmp)
        write_wav(levelled_wav, levelled.samples)
        # A fixed stream serial per name keeps the encoded bytes the same from run to run.
        serial = zlib.crc32(clip.name.encode("utf-8")) & 0x7FFFFFFF
        command = ["oggenc", "-Q", "-q", OGG_QUALITY, "-s", str(serial), "-o", ogg]
        # The bend is a measured result, not an input: --check does not compare it.
        tags = dict(clip_tags(clip, soundfont), PITCHBEND=f"{bend_cents:+.1f} cents")
        for key, value in tags.items():
            command += ["-c", f"{key}={value}"]
        subprocess.run(command + [levelled_wav], check=True)
        with open(ogg, "rb") as f:
            encoded = f.read()
        if os.path.isfile(target):
            with open(target, "rb") as f:
                if f.read() == encoded:
                    return "unchanged", levelled
        partial = target + ".part"
        with open(partial, "wb") as f:
            f.write(encoded)
        os.replace(partial, target)
        return "written", levelled


def read_tags(path):
    result = subprocess.run(["vorbiscomment", "-l", path], check=True, capture_output=True, text=True)
    tags = {}
    for line in result.stdout.splitlines():
        key, _, value = line.partition("=")
        tags[key.upper()] = value
    return tags


def check(clips, sounds_dir, soundfont):
    """Prints every problem of the sounds folder; returns how many there are."""
    problems = 0
    present = {n[:-4]: n for n in os.listdir(sounds_dir) if n.endswith(".ogg")} if os.path.isdir(sounds_dir) else {}
    wanted = {c.name for c in clips}
    for clip in clips:
        if clip.name not in present:
            near = [n for n in present if n.lower() == clip.name.lower()]
            hint = f" (there is {near[0]}.ogg, which differs in letter case)" if near else ""
            print(f"missing: {clip.name}.ogg{hint}")
            problems += 1
            continue
        tags = read_tags(os.path.join(sounds_dir, present[clip.name]))
        stale = [k for k, v in clip_tags(clip, soundfont).items() if tags.get(k) != v]
        if stale:
            print(f"stale: {clip.name}.ogg ({', '.join(f'{k} {tags.get(k)!r}' for k in stale)}); render it again")
            problems += 1
    for name in sorted(set(present) - wanted):
        print(f"extra: {present[name]} is named by no audioClipName")
        problems += 1
    return problems


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--catalogue", default=DEFAULT_CATALOGUE, help="flute catalogue JSON")
    parser.add_argument("--sounds", default=DEFAULT_SOUNDS, help="output folder")
    parser.add_argument("--soundfont", default=DEFAULT_SOUNDFONT, help="General MIDI .sf2")
    parser.add_argument("--only", metavar="NAME", help="render this clip only")
    parser.add_argument("--check", action="store_true", help="verify the folder, render nothing")
    parser.add_argument("--jobs", type=int, default=2, help="clips rendered at once (default 2)")
    args = parser.parse_args(argv)

    try:
        clips = load_clips(args.catalogue)
    except CatalogueError as error:
        print(f"error: {error}", file=sys.stderr)
        return 2
    if args.check:
        problems = check(clips, args.sounds, args.soundfont)
        print(f"{len(clips)} clips named, {problems} problem(s)")
        return 1 if problems else 0

    if args.only is not None:
        clips = [c for c in clips if c.name == args.only]
        if not clips:
            print(f"error: no audioClipName {args.only!r} in {args.catalogue}", file=sys.stderr)
            return 2
    for tool in ("fluidsynth", "oggenc"):
        if shutil.which(tool) is None:
            print(f"error: {tool} is not installed (Debian: fluidsynth, vorbis-tools)", file=sys.stderr)
            return 2
    if not os.path.isfile(args.soundfont):
        print(f"error: sound font {args.soundfont} not found (Debian: fluid-soundfont-gm)", file=sys.stderr)
        return 2
    os.makedirs(args.sounds, exist_ok=True)

    def one(clip):
        return clip, render_clip(clip, args.sounds, args.soundfont)

    counts = {"written": 0, "unchanged": 0}
    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for clip, (status, levelled) in pool.map(one, clips):
            counts[status] += 1
            note = "  (peak-limited: quieter than the others)" if levelled.peak_limited else ""
            print(f"{status:9s} {clip.name}.ogg  midi {clip.midi} {PROGRAMME_NAMES[clip.programme]} "
                  f"gain {levelled.gain_db:+.1f} dB {len(levelled.samples) / SAMPLE_RATE:.2f} s{note}")
    print(f"{counts['written']} written, {counts['unchanged']} unchanged")
    return 0


if __name__ == "__main__":
    sys.exit(main())
