// The SDL_mixer device, opened on SDL's dummy driver (no sound card needed): a play reaches
// the mixer, ends on its own or by Stop, and a reused channel never speaks for an old voice.
// Skipped where no audio driver can be opened at all.
#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "audio_test_support.h"
#include "engine/audio/audio_source.h"
#include "engine/backend/sdl_mixer_audio.h"

namespace {
using namespace engine;
using namespace audio_test;
using namespace std::chrono_literals;

class SdlMixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // never a sound from the test, even outside ctest
        device_ = MakeSdlMixerAudio();
        if (dynamic_cast<HeadlessAudio*>(device_.get())) GTEST_SKIP() << "no audio driver could be opened";
    }
    /// Waits, in real time, until the voice is silent (true) or `limit` has passed (false).
    bool WaitUntilSilent(AudioDevice::Voice voice, std::chrono::milliseconds limit = 3000ms) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (device_->IsPlaying(voice)) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(5ms);
            device_->Advance(0.005f);
        }
        return true;
    }
    engine::CapturingSink log_;
    std::unique_ptr<AudioDevice> device_;
};

TEST_F(SdlMixerAudioTest, OpensAndLogsItsFormat) {
    EXPECT_GT(device_->frequency(), 0);
    EXPECT_TRUE(log_.Contains(LogLevel::Info, "frames"));
}

// "Is playing" is asked of clips of seconds: the mixer runs on its own thread, and a clip of a
// few milliseconds may be over before the question.
TEST_F(SdlMixerAudioTest, APlayReachesTheMixerAndEndsOnItsOwn) {
    auto tone = AudioClip::Create("tone", 44100, 1, Sine(44100, 3.0, 440, 0.5));
    const auto sounding = device_->Play(tone, 1.0f, false);
    ASSERT_NE(sounding, 0u);
    EXPECT_TRUE(device_->IsPlaying(sounding));
    device_->Stop(sounding);
    auto beep = AudioClip::Create("beep", 44100, 1, Sine(44100, 0.05, 440, 0.5));
    const auto voice = device_->Play(beep, 1.0f, false);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(WaitUntilSilent(voice));
    EXPECT_EQ(device_->Time(voice), 0.0f);
}

TEST_F(SdlMixerAudioTest, StopSilencesALoopAtOnce) {
    auto clip = AudioClip::Create("hum", 48000, 2, std::vector<std::int16_t>(2 * 4800, 1000));
    const auto voice = device_->Play(clip, 0.5f, true);
    std::this_thread::sleep_for(150ms);  // longer than the clip: it loops
    EXPECT_TRUE(device_->IsPlaying(voice));
    EXPECT_GE(device_->Time(voice), 0.0f);
    EXPECT_LT(device_->Time(voice), 0.1f);
    device_->SetVolume(voice, 0.25f);
    device_->Stop(voice);
    EXPECT_FALSE(device_->IsPlaying(voice));
    device_->Stop(voice);  // twice is fine
}

TEST_F(SdlMixerAudioTest, AReusedChannelDoesNotSpeakForTheOldVoice) {
    auto shortClip = AudioClip::Create("tick", 48000, 1, std::vector<std::int16_t>(480, 0));
    auto longClip = AudioClip::Create("tone", 48000, 1, std::vector<std::int16_t>(3 * 48000, 0));
    const auto first = device_->Play(shortClip, 1.0f, false);
    ASSERT_TRUE(WaitUntilSilent(first));
    const auto second = device_->Play(longClip, 1.0f, false);  // the first free channel: the same
    EXPECT_TRUE(device_->IsPlaying(second));
    EXPECT_FALSE(device_->IsPlaying(first));
    device_->Stop(first);  // must not stop the second
    EXPECT_TRUE(device_->IsPlaying(second));
}

TEST_F(SdlMixerAudioTest, ChannelsAreAddedWhenEveryOneIsBusy) {
    auto clip = AudioClip::Create("tone", 22050, 1, std::vector<std::int16_t>(3 * 22050, 0));
    std::vector<AudioDevice::Voice> voices;
    for (int i = 0; i < 20; ++i) voices.push_back(device_->Play(clip, 0.1f, false));
    for (auto v : voices) EXPECT_TRUE(device_->IsPlaying(v)) << v;
    EXPECT_THAT(voices, testing::Not(testing::Contains(0u)));
}

TEST_F(SdlMixerAudioTest, OverItsBudgetTheCacheLetsIdleChunksGoButNeverASoundingOne) {
    device_.reset();
    device_ = MakeSdlMixerAudio({.chunkCacheBytes = 1});
    auto tone = AudioClip::Create("tone", 48000, 1, std::vector<std::int16_t>(10 * 48000, 0));
    auto tick = AudioClip::Create("tick", 44100, 1, std::vector<std::int16_t>(44100 / 2, 0));
    const auto long1 = device_->Play(tone, 1.0f, false);
    const auto short1 = device_->Play(tick, 1.0f, false);  // over budget: the tone still sounds
    EXPECT_TRUE(device_->IsPlaying(long1));
    ASSERT_TRUE(WaitUntilSilent(short1));
    const auto short2 = device_->Play(tick, 1.0f, false);  // cached or made again: plays alike
    EXPECT_TRUE(device_->IsPlaying(short2));
    EXPECT_TRUE(device_->IsPlaying(long1));
    tick.reset();
    ASSERT_TRUE(WaitUntilSilent(short2));  // the voice let the clip go; its chunk goes too
    auto other = AudioClip::Create("other", 44100, 1, std::vector<std::int16_t>(3 * 44100, 0));
    EXPECT_TRUE(device_->IsPlaying(device_->Play(other, 1.0f, false)));
}

TEST_F(SdlMixerAudioTest, AnEngineOnTheDevicePlaysSources) {
    testing_support::TempDir data;
    HeadlessPlatform platform(data.str());
    EngineConfig config;
    config.dataDir = data.str();
    config.platform = &platform;
    config.audio = device_.get();
    Engine engine(config);
    auto& source = GameObject::Create("speaker").AddComponent<AudioSource>();
    source.clip = AudioClip::Create("tone", 48000, 1, std::vector<std::int16_t>(3 * 48000, 0));
    source.Play();
    engine.Step(1.0f / 60);
    EXPECT_TRUE(source.isPlaying());
    source.mute = true;
    engine.Step(1.0f / 60);
    EXPECT_TRUE(source.isPlaying());
    Object::Destroy(source.gameObject());
    engine.Step(1.0f / 60);
}

TEST(SdlMixerAudioFallbackTest, WithoutADeviceItWarnsAndRunsSilentlyOnTheVirtualClock) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string kept = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::CapturingSink log;
    auto device = MakeSdlMixerAudio();
    old ? setenv("SDL_AUDIODRIVER", kept.c_str(), 1) : unsetenv("SDL_AUDIODRIVER");
    ASSERT_NE(dynamic_cast<HeadlessAudio*>(device.get()), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No sound: the audio device cannot be opened ("));
    const auto voice = device->Play(Silence(800), 1.0f, false);
    EXPECT_TRUE(device->IsPlaying(voice));
    device->Advance(1.0f / 60);
    EXPECT_FALSE(device->IsPlaying(voice));
}

}  // namespace
