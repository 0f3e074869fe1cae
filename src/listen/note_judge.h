#pragma once
// NoteJudge: from the tracker's frames to a verdict on the note played, against the note on the
// chart of the current instrument.
//
//   SetTarget   the charted note (or none: then the nearest note is the target) and the
//               instrument's range
//   Push        one tracker frame; the held verdict may change
//   heard       the verdict held now; empty while nothing stable is heard
//   TakeEnded   the notes that have ended since the last call, each with its verdict
//   Finish      ends the note being held (the end of a file)
//
// A frame counts as a tone when aubio is confident, it is louder than silence, not clipped, and
// its pitch carries most of the spectrum (harmonicity) with a real fundamental: silence, breath
// noise, an overloaded microphone and a second voice are not tones. A verdict is held only once
// tones have stayed within stableCents of one another for stableSeconds; it holds while the
// tones stay within a quarter tone of the note's recent pitch, and ends after releaseSeconds
// without one. The held verdict's cents follow the recent pitch (an average over about
// recentSeconds, so vibrato averages out and a correction shows); an ended note's are the mean
// over its whole length.
//
// Octave errors. The tracker's spectral check corrects most; the judge adds what the chart
// knows. A pitch an octave below the charted note counts as "octave low" only when its odd
// harmonics are really there (else it is the charted note); an octave above counts as "octave
// high" only when nothing sounds at the charted note itself (else it is the charted note). A
// pitch more than an octave outside the instrument's range is not this instrument: no verdict.
//
// Verdicts against the charted note C (d = cents from C): in tune |d| ≤ 10; sharp or flat up to
// 50; octave high / low within 50 of ±1200; otherwise another note, the one nearest.

#include <optional>
#include <vector>

#include "listen/pitch_tracker.h"

enum class VerdictKind { InTune, Sharp, Flat, OctaveHigh, OctaveLow, OtherNote };

struct JudgeTarget {
    std::optional<int> chartMidi;  ///< the note on the chart; none: judge against the nearest note
    int lowMidi = 0;               ///< the instrument's lowest note
    int highMidi = 127;            ///< and its highest
    bool operator==(const JudgeTarget&) const = default;
};

struct HeardNote {
    double start = 0;           ///< seconds of the stream at which the note began
    double end = 0;             ///< seconds at its last tone (so far)
    int midi = 0;               ///< the note heard, nearest equal-tempered
    float cents = 0;            ///< how far the heard pitch is from `midi`
    VerdictKind verdict = VerdictKind::InTune;
    float centsFromTarget = 0;  ///< sharp (+) or flat (−) against the target, within the octave
    int targetMidi = 0;         ///< the note judged against
};

class NoteJudge {
public:
    struct Options {
        double stableSeconds = 0.030;  ///< tones must agree this long before a verdict
        float stableCents = 35;        ///< …within this of their median
        double releaseSeconds = 0.060; ///< a note ends after this long without a tone
        /// The held verdict follows the pitch of about this last stretch of the note, so the
        /// meter answers a player who corrects a note while holding it.
        double recentSeconds = 0.25;
        float minConfidence = 0.8f;
        float minHarmonicity = 0.6f;
        float minFundamentalShare = 0.1f;
        float silenceDb = -55;
        float inTuneCents = 10;
        /// How long before its first tone a note began: the tracker finds a tone about when
        /// half its window holds it (half of 2048 samples at 48 kHz).
        double onsetLeadSeconds = 1024.0 / 48000.0;
    };

    NoteJudge() : NoteJudge(Options{}) {}
    explicit NoteJudge(const Options& options) : options_(options) {}

    void SetTarget(const JudgeTarget& target);
    const JudgeTarget& target() const { return target_; }
    /// Returns true when the held verdict changed (appeared, went, or changed its note or kind).
    bool Push(const PitchFrame& frame);
    const std::optional<HeardNote>& heard() const { return held_; }
    /// True while the last frames were clipped (the microphone is overloaded).
    bool clipping() const { return clipping_; }
    std::vector<HeardNote> TakeEnded();
    void Finish();

    /// The verdict for a pitch (fractional MIDI) against a target; nullopt when the pitch is not
    /// the instrument's (more than an octave outside its range).
    static std::optional<HeardNote> Judge(double midi, const JudgeTarget& target, float inTuneCents = 10);

private:
    struct Tone {
        double time;
        double midi;  // after the octave checks
    };
    bool IsTone(const PitchFrame& frame) const;
    double ResolveOctave(const PitchFrame& frame) const;
    void EndHeld();
    bool Rejudge();

    Options options_;
    JudgeTarget target_;
    std::vector<Tone> run_;  // consecutive tones not yet part of the held note
    std::optional<HeardNote> held_;
    double heldSum_ = 0;     // sum and count of the held note's tones (fractional MIDI)
    int heldCount_ = 0;
    double recent_ = 0;      // the held note's recent pitch (a moving average)
    double lastTone_ = -1;
    bool clipping_ = false;
    std::vector<HeardNote> ended_;
};
