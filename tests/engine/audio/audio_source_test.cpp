// AudioSource on the headless device: the playing state is exact on the virtual clock; loop,
// stop, restart, mute (time runs on), volume; disabling or destroying stops the sound.
#include <gmock/gmock.h>

#include "audio_test_support.h"
#include "engine/audio/audio_source.h"

namespace {
using namespace engine;
using namespace audio_test;

class AudioSourceTest : public AudioEngineTest {
protected:
    AudioSource& MakeSource(std::shared_ptr<AudioClip> clip, std::string name = "speaker") {
        auto& go = GameObject::Create(std::move(name));
        auto& source = go.AddComponent<AudioSource>();
        source.clip = std::move(clip);
        return source;
    }
    /// Frames stepped until the source stops (at most `limit`).
    int FramesUntilSilent(AudioSource& source, float seconds, int limit = 100000) {
        int frames = 0;
        while (source.isPlaying() && frames < limit) {
            Frames(1, seconds);
            ++frames;
        }
        return frames;
    }
};

// A clip of L seconds started before a frame is playing after k frames of dt while k·dt < L,
// the sums rounded to output frames: it stops in the frame whose summed time reaches L.
TEST_F(AudioSourceTest, PlaysForExactlyTheFramesThatSumToTheClipsLength) {
    struct Case {
        std::size_t clipFrames;
        int clipFrequency;
        float frameSeconds;
        int framesPlaying;  // the frame count after which isPlaying() is first false
    };
    const Case cases[] = {
        {72000, 48000, 1.0f / 60, 90},   // 1.5 s at 60 fps: 90 × (1/60 as a float) ≥ 1.5 s
        {72000, 48000, 0.1f, 15},        // 0.1 is not exact as a float either
        {72001, 48000, 1.0f / 60, 91},   // one output frame longer: one more frame
        {71999, 48000, 1.0f / 60, 90},
        {67200, 48000, 0.7f, 2},         // 1.4 s: two frames of 0.7f sum to 1.39999998 → 67200
        {66150, 44100, 1.0f / 60, 90},   // 1.5 s at 44.1 kHz
        {79380, 44100, 1.0f / 60, 108},  // a note sound: 1.8 s
        {79380, 44100, 1.0f / 30, 54},
        {24000, 48000, 0.25f, 2},
        {24000, 48000, 1.0f, 1},         // a frame longer than the clip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clipFrames << " frames at " << c.clipFrequency << " Hz, frames of " << c.frameSeconds);
        AudioSource& source = MakeSource(Silence(c.clipFrames, c.clipFrequency));
        source.Play();
        EXPECT_TRUE(source.isPlaying());
        EXPECT_EQ(FramesUntilSilent(source, c.frameSeconds), c.framesPlaying);
        EXPECT_EQ(source.time(), 0.0f);
    }
}

TEST_F(AudioSourceTest, TimeIsTheSummedFrameTimeSincePlay) {
    AudioSource& source = MakeSource(Silence(96000));  // 2 s
    Frames(7);
    source.Play();
    EXPECT_EQ(source.time(), 0.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(source.time(), 0.5f);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(source.time(), 0.75f);
}

TEST_F(AudioSourceTest, AudioDoesNotSlowWithTheTimeScale) {
    AudioSource& source = MakeSource(Silence(72000));
    Time::SetTimeScale(0.25f);
    source.Play();
    EXPECT_EQ(FramesUntilSilent(source, 1.0f / 60), 90);
    Time::SetTimeScale(0);
    source.Play();
    EXPECT_EQ(FramesUntilSilent(source, 1.0f / 60), 90);
}

TEST_F(AudioSourceTest, ALoopingSourcePlaysUntilStoppedAndItsTimeWraps) {
    AudioSource& source = MakeSource(Silence(24000));  // 0.5 s
    source.loop = true;
    source.Play();
    Frames(40);  // 0.667 s
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 1.0f / 6, 1e-4f);
    Frames(600);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopIsReadByPlay) {
    AudioSource& source = MakeSource(Silence(24000));
    source.Play();
    source.loop = true;  // too late for this sound
    EXPECT_EQ(FramesUntilSilent(source, 1.0f / 60), 30);
}

TEST_F(AudioSourceTest, StopEndsTheSoundAtOnceAndStoppingTwiceIsFine) {
    AudioSource& source = MakeSource(Silence(48000));
    source.Stop();  // nothing playing
    source.Play();
    Frames(10);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    source.Stop();
    EXPECT_EQ(audio().VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayingAgainRestartsFromTheStart) {
    AudioSource& source = MakeSource(Silence(72000));
    source.Play();
    Frames(60);
    source.Play();
    EXPECT_EQ(source.time(), 0.0f);
    EXPECT_EQ(FramesUntilSilent(source, 1.0f / 60), 90);
    EXPECT_EQ(audio().VoiceCount(), 0u);  // the first sound did not linger
}

TEST_F(AudioSourceTest, MuteSilencesButTheSoundRunsOn) {
    AudioSource& source = MakeSource(Silence(72000));
    source.Play();
    Frames(30);
    source.mute = true;
    Frames(30);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 1.0f);
    source.mute = false;
    EXPECT_EQ(FramesUntilSilent(source, 1.0f / 60), 30);
}

TEST_F(AudioSourceTest, VolumeIsClampedToZeroToOne) {
    AudioSource& source = MakeSource(Silence(10));
    EXPECT_EQ(source.volume(), 1.0f);
    for (auto [given, kept] : {std::pair{0.25f, 0.25f}, {-1.0f, 0.0f}, {7.0f, 1.0f}, {std::nanf(""), 0.0f}}) {
        source.SetVolume(given);
        EXPECT_EQ(source.volume(), kept) << given;
    }
}

TEST_F(AudioSourceTest, DisablingOrDeactivatingOrDestroyingStopsTheSound) {
    AudioSource& a = MakeSource(Silence(48000), "a");
    a.Play();
    Frames(1);
    a.SetEnabled(false);
    EXPECT_FALSE(a.isPlaying());
    a.SetEnabled(true);
    EXPECT_FALSE(a.isPlaying());  // enabling again does not resume

    AudioSource& b = MakeSource(Silence(48000), "b");
    b.Play();
    b.gameObject().SetActive(false);
    EXPECT_FALSE(b.isPlaying());

    AudioSource& c = MakeSource(Silence(48000), "c");
    c.Play();
    Object::Destroy(c.gameObject());
    Frames(1);
    EXPECT_EQ(audio().VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayWithoutAClipOrOnAnInactiveSourceWarnsAndDoesNothing) {
    AudioSource& source = MakeSource(nullptr, "Speaker");
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(log_.Count(LogLevel::Warning, "The AudioSource on 'Speaker' has no clip to play"), 1);

    source.clip = Silence(480, 48000, "C5");
    source.SetEnabled(false);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "The AudioSource on 'Speaker' cannot play 'C5'"));
    EXPECT_EQ(audio().VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, TheSoundKeepsTheClipItBeganWith) {
    AudioSource& source = MakeSource(Silence(48000));
    source.Play();
    std::weak_ptr<AudioClip> first = source.clip;
    source.clip = Silence(10);
    Frames(30);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FALSE(first.expired());
    Frames(30);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(first.expired());  // the device let it go with the sound
}

TEST_F(AudioSourceTest, AnEmptyClipNeverPlays) {
    AudioSource& source = MakeSource(Silence(0));
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    source.loop = true;
    source.Play();
    Frames(1);
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
