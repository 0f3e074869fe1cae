// The headless microphone hears exactly what it is fed, on the virtual clock, and only while open.
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/headless_capture.h"
#include "support/engine_fixture.h"

namespace {
using engine::CaptureDevice;
using engine::HeadlessCapture;

// Values run from 0 to 0.999 and repeat every 1000 samples, so samples dropped or shifted show up
// as a mismatch unless the shift is a multiple of 1000.
std::vector<float> Ramp(std::size_t n) {
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<float>(i % 1000) / 1000.0f;
    return v;
}

TEST(HeadlessCapture, HearsTheFedSamplesExactlyOnTheVirtualClock) {
    HeadlessCapture mic;
    const auto fed = Ramp(50000);
    mic.Feed(fed);
    // If this second were counted, the first 48000 fed samples would be gone and the comparison
    // with fed.begin() below would fail.
    mic.Advance(1.0f);  // closed: no time passes for it
    ASSERT_TRUE(mic.Open());
    std::vector<float> heard;
    for (int f = 0; f < 60; ++f) {
        mic.Advance(1.0f / 60.0f);
        // Read appends to the vector, so the 60 reads of 800 samples add up to 48000. That is also
        // why it is cleared before the later read.
        ASSERT_TRUE(mic.Read(heard));
    }
    // 60 frames of 1/60 s are 48000 samples exactly, the first 48000 fed.
    ASSERT_EQ(heard.size(), 48000u);
    EXPECT_TRUE(std::equal(heard.begin(), heard.end(), fed.begin()));
    // After the fed samples: silence.
    mic.Advance(0.1f);
    heard.clear();
    mic.Read(heard);
    ASSERT_EQ(heard.size(), 4800u);
    // 2000 of the 50000 fed samples were left, so the 4800 read here are those 2000 followed by
    // 2800 zeros. The last fed sample is 0.999, so a zero at the end is real silence.
    EXPECT_TRUE(std::equal(heard.begin(), heard.begin() + 2000, fed.begin() + 48000));
    EXPECT_EQ(heard.back(), 0.0f);
}

TEST(HeadlessCapture, AClipIsHeardAsItsSamples) {
    std::vector<std::int16_t> samples = {0, 16384, -16384, 32767, -32768, 100};
    auto mono = engine::AudioClip::Create("m", 48000, 1, samples);
    // Stereo is averaged to mono: (1000 + 3000) / 2 = 2000 and (-2000 + 2000) / 2 = 0. With the
    // six mono samples fed first, that makes the eight samples the clock is advanced by.
    auto stereo = engine::AudioClip::Create("s", 48000, 2, {1000, 3000, -2000, 2000});
    HeadlessCapture mic;
    mic.FeedClip(*mono);
    mic.FeedClip(*stereo);
    ASSERT_TRUE(mic.Open());
    mic.Advance(8.0f / 48000.0f);
    std::vector<float> heard;
    mic.Read(heard);
    const std::vector<float> expected = {0, 0.5f, -0.5f, 32767 / 32768.0f, -1, 100 / 32768.0f, 2000 / 32768.0f, 0};
    EXPECT_EQ(heard, expected);
}

TEST(HeadlessCapture, FaultsAsAUserWouldMeetThem) {
    HeadlessCapture mic;
    mic.SetAvailability(CaptureDevice::Fault::NoDevice);
    EXPECT_FALSE(mic.Open());
    EXPECT_EQ(mic.fault(), CaptureDevice::Fault::NoDevice);
    mic.SetAvailability(CaptureDevice::Fault::Refused);
    EXPECT_FALSE(mic.Open());
    EXPECT_EQ(mic.fault(), CaptureDevice::Fault::Refused);
    EXPECT_FALSE(mic.isOpen());
    // A refused Open is not final: once the device is available again, opening works and clears
    // the earlier fault.
    mic.SetAvailability(CaptureDevice::Fault::None);
    ASSERT_TRUE(mic.Open());
    EXPECT_EQ(mic.fault(), CaptureDevice::Fault::None);
    // The failure comes to light at the next Read, which returns false, closes the device and
    // leaves both a fault and an error text.
    mic.FailWhileOpen();
    std::vector<float> heard;
    EXPECT_FALSE(mic.Read(heard));
    EXPECT_FALSE(mic.isOpen());
    EXPECT_EQ(mic.fault(), CaptureDevice::Fault::Failed);
    EXPECT_FALSE(mic.error().empty());
}

// The engine advances its microphone with the frame.
class EngineCapture : public testing_support::EngineTest {};

TEST_F(EngineCapture, TheEngineMicrophoneMovesWithTheFrames) {
    // The reference cast throws std::bad_cast if the engine's microphone is of another type, so
    // the test cannot go on with the wrong device.
    auto& mic = dynamic_cast<HeadlessCapture&>(engine().capture());
    mic.Feed(Ramp(1000));
    ASSERT_TRUE(mic.Open());
    Frames(3, 0.005f);
    std::vector<float> heard;
    mic.Read(heard);
    // 3 × 0.005 s × 48000 = 720 samples, though the test never calls Advance: stepping the
    // engine's frames does it.
    EXPECT_EQ(heard.size(), 720u);
}

}  // namespace
