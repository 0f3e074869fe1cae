// The judge: its verdicts against the charted note, when it holds one, and how the chart rules
// out octave errors.
#include <gtest/gtest.h>

#include "listen/note_judge.h"
#include "listen/pitch_math.h"

namespace {

// A steady tone frame as the tracker gives it.
PitchFrame Tone(double time, double midi, float oddShare = 1, float lowerOddShare = 0) {
    PitchFrame f;
    f.time = time;
    f.hz = static_cast<float>(Pitch::HzOf(midi));
    f.confidence = 0.98f;
    f.levelDb = -20;
    f.harmonicity = 0.95f;
    f.fundamentalShare = 0.8f;
    f.oddShare = oddShare;
    f.lowerOddShare = lowerOddShare;
    return f;
}

constexpr double kHop = 256.0 / 48000.0;

TEST(NoteJudge, VerdictsAgainstTheChartedNote) {
    const JudgeTarget d5{74, 62, 98};
    struct Case {
        double heard;
        JudgeTarget target;
        VerdictKind verdict;
        int midi;
        float centsFromTarget;
    };
    const Case cases[] = {
        {74.00, d5, VerdictKind::InTune, 74, 0},
        {74.09, d5, VerdictKind::InTune, 74, 9},
        {73.91, d5, VerdictKind::InTune, 74, -9},
        {74.12, d5, VerdictKind::Sharp, 74, 12},
        {74.45, d5, VerdictKind::Sharp, 74, 45},
        {73.70, d5, VerdictKind::Flat, 74, -30},
        {73.55, d5, VerdictKind::Flat, 74, -45},
        {86.05, d5, VerdictKind::OctaveHigh, 86, 5},
        {61.80, d5, VerdictKind::OctaveLow, 62, -20},
        {76.00, d5, VerdictKind::OtherNote, 76, 0},
        {73.00, d5, VerdictKind::OtherNote, 73, 0},
        {81.20, {std::nullopt, 62, 98}, VerdictKind::Sharp, 81, 20},   // no chart: the nearest note
        {80.97, {std::nullopt, 62, 98}, VerdictKind::InTune, 81, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heard);
        const auto n = NoteJudge::Judge(c.heard, c.target);
        ASSERT_TRUE(n.has_value());
        EXPECT_EQ(n->verdict, c.verdict);
        EXPECT_EQ(n->midi, c.midi);
        EXPECT_NEAR(n->centsFromTarget, c.centsFromTarget, 0.01);
    }
    // More than an octave outside the instrument's range: not this instrument.
    EXPECT_FALSE(NoteJudge::Judge(48, d5).has_value());
    EXPECT_FALSE(NoteJudge::Judge(112, d5).has_value());
}

TEST(NoteJudge, HoldsAVerdictOnlyOnceThePitchIsStable) {
    NoteJudge judge;
    judge.SetTarget({74, 62, 98});
    double t = 0;
    // Wandering tones: never a verdict.
    for (int i = 0; i < 40; ++i) judge.Push(Tone(t += kHop, 74 + (i % 2 ? 0.6 : -0.6)));
    EXPECT_FALSE(judge.heard());
    // Steady ones: a verdict after the stable time, not before.
    int frames = 0;
    while (!judge.heard() && frames < 100) judge.Push(Tone(t += kHop, 74.2)), ++frames;
    ASSERT_TRUE(judge.heard());
    EXPECT_GE(frames * kHop, NoteJudge::Options{}.stableSeconds - 1e-9);
    EXPECT_LE(frames * kHop, NoteJudge::Options{}.stableSeconds + 2 * kHop);
    EXPECT_EQ(judge.heard()->verdict, VerdictKind::Sharp);
    // Silence ends it after the release time.
    PitchFrame quiet;
    for (int i = 0; i < 20; ++i) quiet.time = t += kHop, judge.Push(quiet);
    EXPECT_FALSE(judge.heard());
    ASSERT_EQ(judge.TakeEnded().size(), 1u);
}

TEST(NoteJudge, TheChartRulesOutOctaveErrors) {
    struct Case {
        const char* what;
        double heard;
        float oddShare, lowerOddShare;
        VerdictKind verdict;
        int midi;
    };
    const Case cases[] = {
        // An octave below the chart, its odd harmonics empty: the detector halved the chart's note.
        {"half of the charted note", 62, 0.05f, 0, VerdictKind::InTune, 74},
        {"a real low octave", 62, 0.7f, 0, VerdictKind::OctaveLow, 62},
        // An octave above, with sound at the charted note itself: the detector doubled it.
        {"double the charted note", 86, 1, 0.5f, VerdictKind::InTune, 74},
        {"overblown", 86, 1, 0.02f, VerdictKind::OctaveHigh, 86},
    };
    for (const Case& c : cases) {
        NoteJudge judge;
        judge.SetTarget({74, 62, 98});
        double t = 0;
        for (int i = 0; i < 30; ++i) judge.Push(Tone(t += kHop, c.heard, c.oddShare, c.lowerOddShare));
        ASSERT_TRUE(judge.heard()) << c.what;
        EXPECT_EQ(judge.heard()->verdict, c.verdict) << c.what;
        EXPECT_EQ(judge.heard()->midi, c.midi) << c.what;
    }
}

TEST(NoteJudge, NotATone) {
    PitchFrame base = Tone(0, 74);
    auto clipped = base, unsure = base, noisy = base, noFundamental = base, quiet = base;
    clipped.clipped = true;
    unsure.confidence = 0.5f;
    noisy.harmonicity = 0.3f;
    noFundamental.fundamentalShare = 0.01f;
    quiet.levelDb = -70;
    for (const PitchFrame& kind : {clipped, unsure, noisy, noFundamental, quiet}) {
        NoteJudge judge;
        judge.SetTarget({74, 62, 98});
        PitchFrame f = kind;
        for (int i = 0; i < 40; ++i) f.time += kHop, judge.Push(f);
        EXPECT_FALSE(judge.heard());
    }
}

TEST(PitchMath, NamesAndNumbers) {
    EXPECT_EQ(Pitch::NameOf(60), "C4");
    EXPECT_EQ(Pitch::NameOf(73), "C#5");
    EXPECT_EQ(Pitch::NameOf(98), "D7");
    EXPECT_EQ(Pitch::MidiOfName("D5"), 74);
    EXPECT_EQ(Pitch::MidiOfName("C#6"), 85);
    EXPECT_EQ(Pitch::MidiOfName("Bb4"), 70);
    for (const char* bad : {"", "H4", "D", "D#", "Dx5", "C#123"}) EXPECT_FALSE(Pitch::MidiOfName(bad).has_value()) << bad;
    EXPECT_NEAR(Pitch::MidiOf(440), 69, 1e-9);
    EXPECT_NEAR(Pitch::HzOf(81), 880, 1e-9);
}

}  // namespace

namespace {

// A player who corrects a flat note while holding it sees the correction within a fraction of a
// second; the note, once over, is told by its whole length.
TEST(NoteJudge, FollowsACorrectionWhileTheNoteIsHeld) {
    NoteJudge judge;
    judge.SetTarget({74, 62, 98});
    double t = 0;
    for (; t < 2.0; t += kHop) judge.Push(Tone(t, 73.7));  // 30 cents flat for two seconds
    ASSERT_TRUE(judge.heard());
    EXPECT_EQ(judge.heard()->verdict, VerdictKind::Flat);
    const double corrected = t;
    while (judge.heard()->verdict != VerdictKind::InTune && t < corrected + 2) judge.Push(Tone(t += kHop, 74.0));
    EXPECT_LT(t - corrected, 0.6);
    for (const double end = t + 2; t < end; t += kHop) judge.Push(Tone(t, 74.0));
    judge.Finish();
    const auto notes = judge.TakeEnded();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NEAR(notes[0].centsFromTarget, -15, 2);
}

}  // namespace
