// The tracker and the judge together on made tones and on the shipped note sounds: the pitch
// within ±3 cents for steady tones, the right octave over every instrument's range, no note in
// silence, breath noise, clipping or two voices.
#include <gtest/gtest.h>

#include <set>

#include "catalogue/catalogue_reader.h"
#include "catalogue/edata.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/headless_capture.h"
#include "engine/platform/log.h"
#include "listen/note_judge.h"
#include "listen/pitch_math.h"
#include "listen/pitch_tracker.h"
#include "tests/listen/made_tones.h"

namespace {

using made_tones::Shape;

// The notes held in a stream: the tracker, then a judge with no charted note.
std::vector<HeardNote> NotesOf(const std::vector<float>& samples, JudgeTarget target = {std::nullopt, 62, 103}) {
    PitchTracker tracker;
    NoteJudge judge;
    judge.SetTarget(target);
    for (const PitchFrame& f : tracker.Push(samples)) judge.Push(f);
    judge.Finish();
    return judge.TakeEnded();
}

// Every note the catalogue's instruments play (MIDI 62 to 100) and a few above, where the
// tracker's period has fewest samples.
std::set<int> CatalogueMidis() {
    std::set<int> out;
    for (int m = 62; m <= 103; ++m) out.insert(m);
    return out;
}

TEST(PitchTracker, SteadyTonesAreWithinThreeCentsOverTheWholeRange) {
    for (Shape shape : {Shape::Sine, Shape::Sawtooth})
        for (int midi : CatalogueMidis())
            for (double detune : {-23.0, 0.0, 17.0}) {
                made_tones::Tone tone;
                tone.hz = made_tones::Detuned(midi, detune);
                tone.shape = shape;
                tone.seconds = 0.4;
                const auto notes = NotesOf(made_tones::Make(tone));
                SCOPED_TRACE("shape " + std::to_string(static_cast<int>(shape)) + " midi " + std::to_string(midi) +
                             " detuned " + std::to_string(detune));
                ASSERT_EQ(notes.size(), 1u);
                EXPECT_EQ(notes[0].midi, midi);
                EXPECT_NEAR(notes[0].cents, detune, 3.0);
                EXPECT_NEAR(notes[0].start, 0.0, 0.02);
            }
}

TEST(PitchTracker, BreathyTonesWithVibratoKeepTheirOctave) {
    for (int midi : CatalogueMidis()) {
        made_tones::Tone tone;
        tone.hz = made_tones::Detuned(midi, 8);
        tone.shape = Shape::Breathy;
        tone.vibratoCents = 20;
        tone.noise = 0.04f;
        tone.seconds = 0.8;
        const auto notes = NotesOf(made_tones::Make(tone));
        SCOPED_TRACE("midi " + std::to_string(midi));
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].midi, midi);
        EXPECT_NEAR(notes[0].cents, 8, 6.0);  // the vibrato's centre
    }
}

TEST(PitchTracker, SilenceNoiseClippingAndTwoVoicesGiveNoNote) {
    made_tones::Tone loud;
    loud.hz = made_tones::Detuned(74, 0);
    loud.amplitude = 3;  // far past full scale
    made_tones::Tone whisper = loud;
    whisper.amplitude = 0.0005f;
    // A second voice as loud as the first, a tritone or a fifth above it.
    auto twoVoices = [](int above) {
        made_tones::Tone first, second;
        first.hz = made_tones::Detuned(74, 0);
        second.hz = made_tones::Detuned(74 + above, 0);
        std::vector<float> both = made_tones::Make(first);
        const std::vector<float> other = made_tones::Make(second);
        for (std::size_t i = 0; i < both.size(); ++i) both[i] += other[i];
        return both;
    };
    auto clipped = made_tones::Make(loud);
    for (float& s : clipped) s = std::clamp(s, -1.0f, 1.0f);

    const std::pair<const char*, std::vector<float>> cases[] = {
        {"silence", made_tones::Silence(1)},
        {"breath noise", made_tones::NoiseOnly(1, 0.3f)},
        {"a tone below the silence threshold", made_tones::Make(whisper)},
        {"a clipped tone", clipped},
        {"two voices a tritone apart", twoVoices(6)},
        {"two voices a fifth apart", twoVoices(7)},
    };
    for (const auto& [what, samples] : cases) EXPECT_TRUE(NotesOf(samples).empty()) << what;
}

TEST(PitchTracker, AToneAfterSilenceStartsWhereItStarts) {
    std::vector<float> stream = made_tones::Silence(0.5);
    made_tones::Tone tone;
    tone.hz = made_tones::Detuned(81, 0);
    tone.seconds = 0.5;
    made_tones::Append(stream, made_tones::Make(tone));
    made_tones::Append(stream, made_tones::Silence(0.3));
    tone.hz = made_tones::Detuned(83, -30);
    made_tones::Append(stream, made_tones::Make(tone));
    const auto notes = NotesOf(stream);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].midi, 81);
    EXPECT_NEAR(notes[0].start, 0.5, 0.02);
    EXPECT_EQ(notes[1].midi, 83);
    EXPECT_NEAR(notes[1].cents, -30, 3);
    EXPECT_NEAR(notes[1].start, 1.3, 0.02);
}

// Every shipped note sound is heard at its catalogue note: the clips go through the headless
// microphone, as in the application.
TEST(PitchTracker, EveryShippedClipIsHeardAtItsNote) {
    const std::string resources = std::getenv("VENTAGE_RESOURCES") ? std::getenv("VENTAGE_RESOURCES") : VENTAGE_DEFAULT_RESOURCES;
    const EData::LoadResult file = EData::Load(resources + "/Json/flutes_settings.json");
    ASSERT_TRUE(file.ok()) << file.error;
    const auto flutes = ReadFlutes(std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
    ASSERT_TRUE(flutes.ok()) << flutes.error;
    int checked = 0;
    for (const Flute& flute : flutes.records) {
        JudgeTarget target{std::nullopt, 127, 0};
        for (const Note& note : flute.notes) {
            target.lowMidi = std::min(target.lowMidi, std::stoi(note.midiNumber));
            target.highMidi = std::max(target.highMidi, std::stoi(note.midiNumber));
        }
        for (const Note& note : flute.notes) {
            const EData::LoadResult ogg = EData::Load(resources + "/Sounds/" + note.audioClipName + ".ogg");
            ASSERT_TRUE(ogg.ok()) << ogg.error;
            auto clip = engine::AudioClip::Decode(ogg.bytes, note.audioClipName);
            ASSERT_NE(clip, nullptr);
            engine::HeadlessCapture microphone;
            microphone.FeedClip(*clip);
            ASSERT_TRUE(microphone.Open());
            microphone.Advance(clip->length());
            std::vector<float> heard;
            ASSERT_TRUE(microphone.Read(heard));
            const auto notes = NotesOf(heard, target);
            SCOPED_TRACE(note.audioClipName);
            ASSERT_FALSE(notes.empty());
            const auto longest = std::max_element(notes.begin(), notes.end(), [](const HeardNote& a, const HeardNote& b) {
                return a.end - a.start < b.end - b.start;
            });
            EXPECT_EQ(longest->midi, std::stoi(note.midiNumber));
            EXPECT_NEAR(longest->cents, 0, 15);  // rendered sounds are tuned to 15 cents
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

}  // namespace

namespace {

// Options aubio cannot work with (a rate of 0, a window that is not a power of two, a hop
// longer than the window, an unknown method) give a tracker that hears nothing, logged.
TEST(PitchTracker, OptionsItCannotUseGiveATrackerThatHearsNothing) {
    PitchTracker::Options zeroRate, oddWindow, longHop, unknown;
    zeroRate.sampleRate = 0;
    oddWindow.window = 2000;
    longHop.hop = 4096;
    unknown.method = "guess";
    const std::vector<float> tone = made_tones::Make({});
    for (const PitchTracker::Options& options : {zeroRate, oddWindow, longHop, unknown}) {
        engine::CapturingSink log;
        PitchTracker tracker(options);
        EXPECT_FALSE(tracker.ok()) << options.method << " " << options.window;
        EXPECT_TRUE(tracker.Push(tone).empty());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The pitch tracker cannot be made"));
    }
}

}  // namespace
