// The headless device's capture: what would be heard comes back sample for sample, starting
// in the frame Play was called, at the source's volume; sources add up; stop, mute and volume
// changes take effect in the frame they were made in.
#include <gmock/gmock.h>

#include <fstream>

#include "audio_test_support.h"
#include "engine/audio/audio_source.h"

namespace {
using namespace engine;
using namespace audio_test;

// The expected positions take this as the device's output rate. A clip made at this rate gives one
// output frame per sample, so samples can be compared directly without resampling.
constexpr int kRate = 48000;
// 48000 / 60 = 800 output frames, a whole number, so a position in the mix can be written as a
// multiple of kFrame.
constexpr int kFrame = kRate / 60;  // output frames in one frame of 1/60 s

class HeadlessAudioTest : public AudioEngineTest {
protected:
    // Capture is on before a test body runs, so output frame 0 of the first TakeMixed is the start
    // of the first frame the test steps. Tests that need it off switch it off themselves.
    HeadlessAudioTest() { audio().SetCapture(true); }

    AudioSource& MakeSource(std::shared_ptr<AudioClip> clip) {
        auto& source = GameObject::Create("speaker").AddComponent<AudioSource>();
        source.clip = std::move(clip);
        return source;
    }
    /// Channel `c` of output frame `n` of what was captured.
    static float At(const std::vector<float>& mix, std::size_t n, int c = 0) { return mix[n * 2 + static_cast<std::size_t>(c)]; }
    // The range is half-open and counted in output frames. Both interleaved channels are checked,
    // hence the factor 2 on each bound.
    static bool SilentBetween(const std::vector<float>& mix, std::size_t from, std::size_t to) {
        for (std::size_t i = from * 2; i < to * 2; ++i)
            if (mix[i] != 0) return false;
        return true;
    }
};

// Plays a clip from its Update in one chosen frame.
class PlayInFrame : public Component {
public:
    // Keeps a reference to the source, so the source must live as long as this component; the test
    // puts both on the same object.
    PlayInFrame(AudioSource& source, std::int64_t frame) : source_(source), frame_(frame) {}

protected:
    // The equality test makes Play fire in the one matching frame; a later call would restart the
    // sound.
    void Update() override {
        if (Time::frameCount() == frame_) source_.Play();
    }

private:
    AudioSource& source_;
    std::int64_t frame_;
};

// A 24000-sample sine is started from an Update in frame 4. It should fill output frames 2400 to
// 26399 of the 32000 captured, with silence on both sides.
TEST_F(HeadlessAudioTest, ASineComesBackAtTheSourcesVolumeFromTheFramePlayWasCalledIn) {
    const auto sine = Sine(kRate, 0.5, 440, 0.5);
    AudioSource& source = MakeSource(AudioClip::Create("sine", kRate, 1, sine));
    source.SetVolume(0.5f);
    source.gameObject().AddComponent<PlayInFrame>(source, 4);
    Frames(40);
    const auto mix = audio().TakeMixed();
    ASSERT_EQ(mix.size(), 40u * kFrame * 2);
    const std::size_t start = 3 * kFrame;  // frames 1…3 came before
    EXPECT_TRUE(SilentBetween(mix, 0, start));
    for (std::size_t n = 0; n < sine.size(); ++n) {
        // Exact comparison works here: 16-bit samples fit a float, and scaling by 0.5 and 1/32768
        // only changes the exponent.
        ASSERT_EQ(At(mix, start + n, 0), 0.5f * sine[n] / 32768.0f) << n;
        ASSERT_EQ(At(mix, start + n, 1), 0.5f * sine[n] / 32768.0f) << n;  // mono on both channels
    }
    EXPECT_TRUE(SilentBetween(mix, start + sine.size(), 40 * kFrame));
    const float peak = *std::max_element(mix.begin(), mix.end());
    EXPECT_GT(peak, 0.249f);
    // The largest sample is at most 16384, as 0.5 × 32767 = 16383.5 rounds up. At volume 0.5 that
    // gives 0.5 × 16384 / 32768 = 0.25, so the bound is inclusive.
    EXPECT_LE(peak, 0.25f);
}

TEST_F(HeadlessAudioTest, TwoSourcesAddUpAndAStereoClipKeepsItsSides) {
    const auto a = Sine(kRate, 0.25, 440, 0.5);
    const auto b = Sine(kRate, 0.25, 660, 0.25);
    std::vector<std::int16_t> stereo;
    // The right side is all zeros, so the right channel of the mix must hold the mono clip alone,
    // while the left holds the sum of both.
    for (std::size_t i = 0; i < b.size(); ++i) {
        stereo.push_back(b[i]);
        stereo.push_back(0);
    }
    // Both sources start before the first step, so sample n of each clip falls on output frame n.
    // Their peaks add up to about 0.75, which stays below full scale.
    MakeSource(AudioClip::Create("a", kRate, 1, a)).Play();
    MakeSource(AudioClip::Create("b", kRate, 2, stereo)).Play();
    Frames(20);
    const auto mix = audio().TakeMixed();
    for (std::size_t n = 0; n < a.size(); ++n) {
        ASSERT_FLOAT_EQ(At(mix, n, 0), (a[n] + b[n]) / 32768.0f) << n;
        ASSERT_FLOAT_EQ(At(mix, n, 1), a[n] / 32768.0f) << n;
    }
}

TEST_F(HeadlessAudioTest, StopMuteAndVolumeApplyFromTheFrameTheyWereMadeIn) {
    // One second outlasts the 8 frames stepped (6400 of 48000 samples), so a silent frame below
    // can only come from mute or Stop, not from the clip ending.
    std::vector<std::int16_t> ones(kRate, 16384);  // 1 s of 0.5
    AudioSource& source = MakeSource(AudioClip::Create("dc", kRate, 1, ones));
    source.Play();
    Frames(2);
    source.SetVolume(0.5f);
    Frames(2);
    // Mute from a routine (frame 5), after every Update: that frame is already silent.
    source.StartRoutine([](AudioSource& s) -> Routine {
        // The source is a parameter and not a capture: a coroutine keeps its parameters, but
        // captures would die with the temporary lambda at the end of this statement, before the
        // routine resumes.
        co_await NextFrame{};
        s.mute = true;
    }(source));
    Frames(2);
    // Frame 7 must come back at 0.25, not 0.5: muting leaves the volume set earlier in place.
    source.mute = false;
    Frames(1);
    source.Stop();
    Frames(1);
    const auto mix = audio().TakeMixed();
    ASSERT_EQ(mix.size(), 8u * kFrame * 2);
    const float level[] = {0.5f, 0.5f, 0.25f, 0.25f, 0.0f, 0.0f, 0.25f, 0.0f};  // per frame
    for (std::size_t f = 0; f < 8; ++f)
        for (std::size_t n = f * kFrame; n < (f + 1) * kFrame; ++n) ASSERT_EQ(At(mix, n), level[f]) << "frame " << f + 1;
}

TEST_F(HeadlessAudioTest, ALoopStartsOverSeamlessly) {
    // With 1000 samples the loop wraps at output frames 1000 and 2000, inside the second and third
    // frames of 800, so the join is tested away from frame boundaries.
    std::vector<std::int16_t> ramp(1000);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::int16_t>(i);
    AudioSource& source = MakeSource(AudioClip::Create("ramp", kRate, 1, ramp));
    source.loop = true;
    source.Play();
    Frames(3);
    const auto mix = audio().TakeMixed();
    for (std::size_t n = 0; n < 3 * kFrame; ++n) ASSERT_EQ(At(mix, n), static_cast<float>(n % 1000) / 32768.0f) << n;
}

TEST_F(HeadlessAudioTest, AClipAtAnotherRateIsResampledLinearly) {
    // Each output frame moves half a source sample: output 1 lies midway between 0 and 1000,
    // giving 500. Output 7 lies midway between the last sample, 3000, and the silence after it,
    // giving 1500.
    std::vector<std::int16_t> ramp{0, 1000, 2000, 3000};  // 24 kHz: 4 frames, 8 output frames
    MakeSource(AudioClip::Create("ramp", 24000, 1, ramp)).Play();
    Frames(1);
    const auto mix = audio().TakeMixed();
    const float expected[] = {0, 500, 1000, 1500, 2000, 2500, 3000, 1500, 0};  // the tail fades to silence
    for (std::size_t n = 0; n < 9; ++n) EXPECT_FLOAT_EQ(At(mix, n) * 32768.0f, expected[n]) << n;
}

TEST_F(HeadlessAudioTest, NothingIsKeptWhileCaptureIsOff) {
    audio().SetCapture(false);
    MakeSource(AudioClip::Create("sine", kRate, 1, Sine(kRate, 0.5, 440, 0.5))).Play();
    Frames(10);
    EXPECT_TRUE(audio().TakeMixed().empty());
    // Capture starts 8000 output frames into a sound of 24000, so one more step must yield a
    // single frame of 800 stereo pairs, taken from the middle of the sine.
    audio().SetCapture(true);
    Frames(1);
    const auto mix = audio().TakeMixed();
    ASSERT_EQ(mix.size(), std::size_t{kFrame} * 2);
    EXPECT_NE(At(mix, 1), 0.0f);  // the sound went on, 10 frames in
}

// A compressed clip decodes only when it is heard, and is heard as the decoded one.
TEST_F(HeadlessAudioTest, ACompressedClipSoundsAsItsDecodedSamples) {
    std::ifstream in(FixturesDir() / "sine_440_left_48000.ogg", std::ios::binary);
    const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto eager = AudioClip::Decode(file, "eager");
    // Made from the same bytes as the eager clip, but it stays compressed until its samples are
    // needed. Playing it with capture off must not trigger the decoding.
    const auto lazy = AudioClip::Compressed(file, "lazy");
    ASSERT_TRUE(eager && lazy);
    audio().SetCapture(false);
    AudioSource& unheard = MakeSource(lazy);
    unheard.Play();
    Frames(2);
    EXPECT_TRUE(lazy->compressed()) << "nothing listened: nothing decoded";
    unheard.Stop();

    std::vector<std::vector<float>> heard;
    for (const auto& clip : {eager, lazy}) {
        // Capture is on before Play, so each mix begins at the clip's first sample and the two can
        // be compared whole.
        audio().SetCapture(true);
        MakeSource(clip).Play();
        Frames(40);
        heard.push_back(audio().TakeMixed());
        audio().SetCapture(false);
        // These steps, not captured, give the sound time to run out. Anything of the first clip
        // still playing would be added to the second clip's mix.
        Frames(60);
    }
    // Two empty mixes would compare equal, so the first must hold something for the next check to
    // mean anything.
    ASSERT_FALSE(heard[0].empty());
    EXPECT_EQ(heard[0], heard[1]);
}

TEST_F(HeadlessAudioTest, TheClockRoundsTheSummedFrameTimes) {
    const std::int64_t before = audio().clock();
    // 1/60 as a float is slightly too large. Over 600 steps the excess comes to about 0.025 output
    // frames, so the rounded sum is still exactly 480000.
    for (int i = 0; i < 600; ++i) engine().Step(1.0f / 60);
    EXPECT_EQ(audio().clock() - before, 10 * kRate);
    const auto mix = audio().TakeMixed();
    EXPECT_EQ(mix.size(), std::size_t{10} * kRate * 2);
    engine().Step(-1);  // a bad frame time moves nothing
    EXPECT_EQ(audio().clock() - before, 10 * kRate);
}

}  // namespace

// The clock moves 800 per Advance. Clip a is logged from 800 until its Stop at 2400; clip b starts
// there, lasts exactly one frame and ends at 3200 without a Stop.
TEST(HeadlessAudioPlayLog, NotesEachVoiceItsClipStartAndStopOnTheClockOnlyWhileOn) {
    HeadlessAudio audio(kRate);
    const auto a = AudioClip::Create("a", kRate, 1, std::vector<std::int16_t>(kRate, 100));
    const auto b = AudioClip::Create("b", kRate, 1, std::vector<std::int16_t>(kFrame, 100));
    // This voice goes on sounding after the log is switched on, yet gets no entry: a voice is
    // noted when it starts, not while it plays.
    audio.Play(a, 1, false);  // before the log: not noted
    audio.SetPlayLog(true);
    audio.Advance(1.0f / 60);
    const auto va = audio.Play(a, 1, false);
    audio.Advance(1.0f / 60);
    audio.Advance(1.0f / 60);
    audio.Stop(va);
    audio.Play(b, 1, false);
    audio.Advance(1.0f / 60);
    audio.Advance(1.0f / 60);
    // The clock is at 4000 by now, so a stop time overwritten by this second call would show up as
    // 4000 instead of 2400.
    audio.Stop(va);  // already stopped: the note keeps its first stop
    const auto played = audio.TakePlayed();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip, "a");
    EXPECT_EQ(played[0].start, kFrame);
    EXPECT_EQ(played[0].stop, 3 * kFrame);
    EXPECT_EQ(played[1].clip, "b");
    EXPECT_EQ(played[1].start, 3 * kFrame);
    EXPECT_EQ(played[1].stop, -1);  // it ended by itself
    EXPECT_DOUBLE_EQ(played[1].startSeconds(kRate), 3.0 / 60);
    // Taking the entries empties the log, so the check after SetPlayLog(false) starts from
    // nothing.
    EXPECT_TRUE(audio.TakePlayed().empty());
    audio.SetPlayLog(false);
    audio.Play(b, 1, false);
    EXPECT_TRUE(audio.TakePlayed().empty());
}
