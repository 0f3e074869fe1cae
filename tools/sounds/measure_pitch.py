#!/usr/bin/env python3
"""Measures the fundamental of every note sound and compares it with the catalogue's midiNumber.

For each clip named by an audioClipName of the flute catalogue, the OGG file is decoded with
oggdec, a steady 0.5 s window from the middle of the tone is taken, a coarse fundamental is found
with the YIN difference function (which looks for the waveform's period, so a strong second
harmonic does not pull it up an octave) and refined to the mean frequency of the fundamental over
the window (the centre of any vibrato). Prints the deviation in cents per clip; exits with 1 when a clip is more than
--tolerance cents off, is an octave (or more) off, cannot be measured, or is missing.

Standard library only.
"""

import argparse
import cmath
import math
import os
import subprocess
import sys
import tempfile
import wave
from array import array

import render_sounds

A4_MIDI = 69
A4_HZ = 440.0
DEFAULT_TOLERANCE_CENTS = 10.0

# The measured window: 0.5 s centred in the sustained part of a ~1.3 s tone.
WINDOW_START_S = 0.4
WINDOW_LENGTH_S = 0.5
# Lowest and highest fundamentals searched for: wide enough that an octave error either way
# of the catalogue's range (D4 to about C8) is still measured as such.
F_MIN_HZ = 70.0
F_MAX_HZ = 6000.0
# YIN: the first dip of the normalised difference below this is the period.
YIN_THRESHOLD = 0.15
YIN_FRAME = 4096
YIN_FRAMES = 5
# A deviation beyond this is not a tuning fault but a wrong register.
OCTAVE_ERROR_CENTS = 600.0


def midi_to_hz(midi):
    return A4_HZ * 2.0 ** ((midi - A4_MIDI) / 12.0)


def cents(measured_hz, expected_hz):
    return 1200.0 * math.log2(measured_hz / expected_hz)


# ---- decoding ------------------------------------------------------------------------------

def read_wav_mono(path):
    """Returns (sample rate, samples as floats in [-1, 1], channels averaged)."""
    with wave.open(path, "rb") as w:
        channels, width, rate, frames = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
        raw = w.readframes(frames)
    codes = {2: "h", 4: "i"}
    if width not in codes:
        raise ValueError(f"{path}: {8 * width}-bit samples are not supported")
    data = array(codes[width])
    data.frombytes(raw)
    if sys.byteorder == "big":
        data.byteswap()
    scale = 1.0 / float(1 << (8 * width - 1))
    if channels == 1:
        return rate, [v * scale for v in data]
    scale /= channels
    return rate, [sum(data[i:i + channels]) * scale for i in range(0, len(data), channels)]


def decode_ogg(path):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "decoded.wav")
        subprocess.run(["oggdec", "-Q", "-o", wav, path], check=True)
        return read_wav_mono(wav)


# ---- spectra -------------------------------------------------------------------------------

def fft(values):
    """Iterative radix-2 FFT of a list whose length is a power of two."""
    n = len(values)
    a = [complex(v) for v in values]
    j = 0
    for i in range(1, n):
        bit = n >> 1
        while j & bit:
            j ^= bit
            bit >>= 1
        j |= bit
        if i < j:
            a[i], a[j] = a[j], a[i]
    size = 2
    while size <= n:
        half = size // 2
        step = cmath.exp(-2j * math.pi / size)
        twiddles = [step ** k for k in range(half)]
        for start in range(0, n, size):
            for k in range(half):
                lo = start + k
                t = a[lo + half] * twiddles[k]
                a[lo + half] = a[lo] - t
                a[lo] = a[lo] + t
        size *= 2
    return a


def ifft(values):
    n = len(values)
    return [v.conjugate() / n for v in fft([v.conjugate() for v in values])]


def next_pow2(n):
    p = 1
    while p < n:
        p *= 2
    return p


def yin_period(frame, max_lag, min_lag):
    """Period in samples (fractional) of the first YIN dip, or None when there is none.

    frame holds len(frame) - max_lag samples of the analysed frame plus max_lag more.
    """
    width = len(frame) - max_lag
    n = next_pow2(len(frame) + width)
    whole = fft(frame + [0.0] * (n - len(frame)))
    head = fft(frame[:width] + [0.0] * (n - width))
    corr = ifft([h.conjugate() * a for h, a in zip(head, whole)])
    # Energy of frame[tau : tau + width] for every tau, by a running sum.
    squares = [v * v for v in frame]
    energy = [sum(squares[:width])]
    for tau in range(1, max_lag + 1):
        energy.append(energy[-1] - squares[tau - 1] + squares[tau - 1 + width])
    diff = [0.0] * (max_lag + 1)
    for tau in range(1, max_lag + 1):
        diff[tau] = energy[0] + energy[tau] - 2.0 * corr[tau].real
    # Cumulative mean normalised difference.
    norm = [1.0] * (max_lag + 1)
    running = 0.0
    for tau in range(1, max_lag + 1):
        running += diff[tau]
        norm[tau] = diff[tau] * tau / running if running > 0 else 1.0
    best = None
    tau = min_lag
    while tau < max_lag:
        if norm[tau] < YIN_THRESHOLD:
            while tau + 1 < max_lag and norm[tau + 1] < norm[tau]:
                tau += 1
            best = tau
            break
        tau += 1
    if best is None:
        return None
    # Parabolic interpolation around the dip.
    a, b, c = norm[best - 1], norm[best], norm[best + 1]
    denom = a - 2 * b + c
    return best + (0.5 * (a - c) / denom if denom != 0 else 0.0)


def boxcar(values, length):
    """Moving average over `length` samples; its nulls at rate/length remove whole harmonics."""
    out, acc = [], 0j
    for i, v in enumerate(values):
        acc += v
        if i >= length:
            acc -= values[i - length]
        if i >= length - 1:
            out.append(acc / length)
    return out


def mean_frequency(segment, rate, near_hz):
    """Mean frequency over the segment of the partial near near_hz.

    The partial is shifted to 0 Hz, the others (multiples of near_hz) are removed by two
    one-period moving averages, and the phase advance over the segment gives the frequency.
    Under vibrato this is the centre pitch, where a spectral peak would be pulled to one side.
    """
    step = cmath.exp(-2j * math.pi * near_hz / rate)
    phasor = 1.0 + 0j
    shifted = []
    for v in segment:
        shifted.append(v * phasor)
        phasor *= step
    period = max(1, round(rate / near_hz))
    base = boxcar(boxcar(shifted, period), period)
    # Summing per-sample phase steps unwraps the phase; each step is far below half a turn.
    turns = sum(cmath.phase(b * a.conjugate()) for a, b in zip(base, base[1:])) / (2 * math.pi)
    return near_hz + turns * rate / (len(base) - 1)


def onset(samples, threshold=1e-3):
    peak = max((abs(v) for v in samples), default=0.0)
    limit = peak * threshold
    for i, v in enumerate(samples):
        if abs(v) > limit:
            return i
    return 0


def estimate_f0(samples, rate, window_start_s=WINDOW_START_S, window_length_s=WINDOW_LENGTH_S):
    """Fundamental in Hz of the steady window, or None when no periodic tone is found."""
    start = onset(samples) + int(window_start_s * rate)
    length = int(window_length_s * rate)
    segment = samples[start:start + length]
    if len(segment) < length:
        return None
    max_lag = int(rate / F_MIN_HZ) + 1
    min_lag = max(2, int(rate / F_MAX_HZ))
    periods = []
    hop = (length - YIN_FRAME - max_lag) // max(YIN_FRAMES - 1, 1)
    for k in range(YIN_FRAMES):
        frame = segment[k * hop:k * hop + YIN_FRAME + max_lag]
        period = yin_period(frame, max_lag, min_lag)
        if period is not None:
            periods.append(period)
    if not periods:
        return None
    periods.sort()
    coarse = rate / periods[len(periods) // 2]
    return mean_frequency(segment, rate, coarse)


# ---- command line --------------------------------------------------------------------------

def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--catalogue", default=render_sounds.DEFAULT_CATALOGUE)
    parser.add_argument("--sounds", default=render_sounds.DEFAULT_SOUNDS)
    parser.add_argument("--tolerance", type=float, default=DEFAULT_TOLERANCE_CENTS,
                        help="largest deviation in cents that passes (default %(default)s)")
    parser.add_argument("--only", metavar="NAME", help="measure this clip only")
    args = parser.parse_args(argv)

    try:
        clips = render_sounds.load_clips(args.catalogue)
    except render_sounds.CatalogueError as error:
        print(f"error: {error}", file=sys.stderr)
        return 2
    if args.only:
        clips = [c for c in clips if c.name == args.only]
        if not clips:
            print(f"error: no audioClipName {args.only!r} in {args.catalogue}", file=sys.stderr)
            return 2

    failures = 0
    worst = None
    for clip in clips:
        path = os.path.join(args.sounds, clip.name + ".ogg")
        expected = midi_to_hz(clip.midi)
        if not os.path.isfile(path):
            print(f"{clip.name:12s} MISSING {path}")
            failures += 1
            continue
        rate, samples = decode_ogg(path)
        measured = estimate_f0(samples, rate)
        if measured is None:
            print(f"{clip.name:12s} midi {clip.midi:3d} expected {expected:8.2f} Hz  NO PITCH FOUND")
            failures += 1
            continue
        deviation = cents(measured, expected)
        verdict = "ok"
        if abs(deviation) > OCTAVE_ERROR_CENTS:
            verdict = f"OCTAVE ERROR ({deviation / 1200:+.2f} octaves)"
        elif abs(deviation) > args.tolerance:
            verdict = "OUT OF TUNE"
        if verdict != "ok":
            failures += 1
        if worst is None or abs(deviation) > abs(worst[1]):
            worst = (clip.name, deviation)
        print(f"{clip.name:12s} midi {clip.midi:3d} expected {expected:8.2f} Hz "
              f"measured {measured:8.2f} Hz {deviation:+7.2f} cents  {verdict}")
    if worst:
        print(f"worst: {worst[0]} {worst[1]:+.2f} cents; {len(clips)} clips, {failures} failing")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
