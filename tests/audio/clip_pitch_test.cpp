// Every shipped note sound is at its note's pitch: the fundamental of each clip of Sounds/,
// measured as the mean frequency over a steady window of the tone (the clips carry a vibrato
// of ±10–20 cents), is within 10 cents of the catalogue's midiNumber.
//
// The measure: the clip is low-passed at the expected fundamental (two second-order sections),
// which leaves the fundamental alone to cross zero, and the rising zero crossings of the window
// are counted with linear interpolation: periods / time is the window's mean frequency. A tone
// an octave (or more) off shows as 1200 cents. A tone an octave low with a strong second
// harmonic could cross zero at the expected rate, so the raw signal must also repeat at the
// measured period: its normalised autocorrelation there must be high and no lower than at twice
// that period.
#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <numbers>
#include <sstream>

#include "catalogue/resources_loader.h"
#include "engine/audio/audio_clip.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;

/// How far a clip may be from its note: beyond it a player hears the chart out of tune.
constexpr double kToleranceCents = 10;

struct Pitch {
    double hz = 0;           ///< mean frequency of the window; 0 when it cannot be measured
    double periodicity = 0;  ///< normalised autocorrelation at the measured period
    double periodicityAtTwice = 0;
};

/// One second-order low-pass section (the usual bilinear-transform biquad, Q = 1/√2).
class LowPass {
public:
    LowPass(double cutoffHz, int rate) {
        const double w = 2 * std::numbers::pi * cutoffHz / rate, alpha = std::sin(w) / std::sqrt(2.0);
        const double a0 = 1 + alpha;
        b0_ = (1 - std::cos(w)) / 2 / a0;
        b1_ = (1 - std::cos(w)) / a0;
        b2_ = b0_;
        a1_ = -2 * std::cos(w) / a0;
        a2_ = (1 - alpha) / a0;
    }
    double operator()(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }

private:
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// Normalised autocorrelation of x over [begin, end) at a lag of `lag` samples (fractional,
/// linearly interpolated).
double Periodicity(const std::vector<double>& x, std::size_t begin, std::size_t end, double lag) {
    const auto whole = static_cast<std::size_t>(lag);
    const double frac = lag - static_cast<double>(whole);
    double xy = 0, xx = 0, yy = 0;
    for (std::size_t n = begin; n < end && n + whole + 1 < x.size(); ++n) {
        const double y = x[n + whole] * (1 - frac) + x[n + whole + 1] * frac;
        xy += x[n] * y, xx += x[n] * x[n], yy += y * y;
    }
    return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
}

/// The pitch of a mono tone expected near `expectedHz`, over the window [from, to) seconds.
Pitch MeasurePitch(const std::vector<double>& x, int rate, double expectedHz, double from, double to) {
    const auto begin = static_cast<std::size_t>(from * rate);
    const auto end = std::min(x.size(), static_cast<std::size_t>(to * rate));
    if (begin + 2 >= end) return {};
    // Filter from the clip's start, so the filter has settled when the window begins.
    LowPass first(expectedHz, rate), second(expectedHz, rate);
    std::vector<double> low(end);
    for (std::size_t n = 0; n < end; ++n) low[n] = second(first(x[n]));
    // Every sign change counts, with no hysteresis: some clips fade to a hundredth of their
    // level for a few periods (the sound font's loop), and those periods must count too.
    double firstCrossing = -1, lastCrossing = -1;
    int crossings = 0;
    for (std::size_t n = begin + 1; n < end; ++n) {
        if (low[n - 1] < 0 && low[n] >= 0) {
            const double t = static_cast<double>(n - 1) + low[n - 1] / (low[n - 1] - low[n]);
            if (crossings == 0) firstCrossing = t;
            lastCrossing = t;
            ++crossings;
        }
    }
    if (crossings < 2) return {};
    Pitch p;
    p.hz = (crossings - 1) * rate / (lastCrossing - firstCrossing);
    const double period = rate / p.hz;
    p.periodicity = Periodicity(x, begin, end, period);
    p.periodicityAtTwice = Periodicity(x, begin, end, 2 * period);
    return p;
}

double Cents(double hz, double referenceHz) { return 1200 * std::log2(hz / referenceHz); }
double MidiHz(int midi) { return 440 * std::pow(2.0, (midi - 69) / 12.0); }
bool Periodic(const Pitch& p) { return p.periodicity >= 0.8 && p.periodicity >= p.periodicityAtTwice - 0.05; }

// The measure itself, on tones made here ------------------------------------------------------

std::vector<double> Tone(int rate, double seconds, double hz, double secondHarmonic, double vibratoCents,
                         double vibratoHz = 5.5) {
    std::vector<double> x(static_cast<std::size_t>(rate * seconds));
    double phase = 0;
    for (std::size_t n = 0; n < x.size(); ++n) {
        const double t = static_cast<double>(n) / rate;
        const double f = hz * std::pow(2.0, vibratoCents * std::sin(2 * std::numbers::pi * vibratoHz * t) / 1200);
        phase += 2 * std::numbers::pi * f / rate;
        x[n] = 0.3 * std::sin(phase) + 0.3 * secondHarmonic * std::sin(2 * phase + 0.7);
    }
    return x;
}

TEST(ClipPitchMeasure, FindsTheMeanFundamentalAndCatchesOctaveErrors) {
    struct Case {
        const char* what;
        double hz, secondHarmonic, vibratoCents, expectedHz;
        bool accepted;  // within 10 cents and periodic at the measured period
    };
    const Case cases[] = {
        {"pure tone", 587.33, 0, 0, 587.33, true},
        {"vibrato of ±20 cents", 1174.66, 0.2, 20, 1174.66, true},
        {"second harmonic twice the fundamental", 293.66, 2, 15, 293.66, true},
        {"top of the range", 3951.07, 0.1, 15, 3951.07, true},
        {"8 cents sharp", 440 * std::pow(2.0, 8 / 1200.0), 0.3, 10, 440, true},
        {"12 cents flat", 440 * std::pow(2.0, -12 / 1200.0), 0.3, 10, 440, false},
        {"20 cents sharp", 440 * std::pow(2.0, 20 / 1200.0), 0.3, 10, 440, false},
        {"an octave high", 880, 0.3, 10, 440, false},
        {"an octave low, strong second harmonic", 220, 2, 10, 440, false},
        {"an octave low, plain", 220, 0.2, 10, 440, false},
    };
    for (const Case& c : cases) {
        const Pitch p = MeasurePitch(Tone(44100, 1.8, c.hz, c.secondHarmonic, c.vibratoCents), 44100, c.expectedHz, 0.25, 1.15);
        const double cents = Cents(p.hz, c.expectedHz);
        EXPECT_EQ(std::abs(cents) <= kToleranceCents && Periodic(p), c.accepted)
            << c.what << ": " << cents << " cents, periodicity " << p.periodicity << " / " << p.periodicityAtTwice;
        if (c.accepted) {
            EXPECT_NEAR(Cents(p.hz, c.hz), 0, 1.5) << c.what;
        }
    }
}

// The shipped clips --------------------------------------------------------------------------

class ShippedClipsTest : public testing_support::EngineTest {};

TEST_F(ShippedClipsTest, EveryClipSoundsItsNotesMidiNumber) {
    std::string error;
    const std::vector<Flute> flutes = ResourcesLoader::LoadFlutes(&error);
    ASSERT_TRUE(error.empty()) << error;
    std::map<std::string, int> midiOfClip;
    for (const Flute& f : flutes)
        for (const Note& n : f.notes) midiOfClip.emplace(n.audioClipName, std::stoi(n.midiNumber));

    const auto clips = LoadAudioClips(engine().resources(), "Sounds");
    ASSERT_GE(clips.size(), midiOfClip.size()) << "every clip of the catalogue is shipped";
    std::ostringstream failures;
    int measured = 0;
    for (const auto& clip : clips) {
        const auto it = midiOfClip.find(clip->name());
        if (it == midiOfClip.end()) {
            failures << clip->name() << ": no note of the catalogue names this clip\n";
            continue;
        }
        std::vector<double> mono(clip->frames());
        const int channels = clip->channels();
        const auto samples = clip->Samples();
        for (std::size_t i = 0; i < mono.size(); ++i)
            for (int ch = 0; ch < channels; ++ch)
                mono[i] += (*samples)[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(ch)] / 32768.0;
        // The steady tone: after the attack, before the note's release at 1.3 s; 0.9 s of it.
        const double expected = MidiHz(it->second);
        const Pitch p = MeasurePitch(mono, clip->frequency(), expected, 0.25, 1.15);
        const double cents = Cents(p.hz, expected);
        ++measured;
        if (p.hz <= 0 || !(std::abs(cents) <= kToleranceCents) || !Periodic(p))
            failures << clip->name() << " (MIDI " << it->second << ", " << expected << " Hz): measured " << p.hz
                     << " Hz, " << cents << " cents, periodicity " << p.periodicity << " / " << p.periodicityAtTwice
                     << "\n";
    }
    EXPECT_EQ(measured, static_cast<int>(midiOfClip.size()));
    EXPECT_EQ(failures.str(), "");
}

}  // namespace
