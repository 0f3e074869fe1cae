// SDL's capture device on the dummy driver: it opens at a real rate, hands over what it queued
// and closes, again and again. Where the driver has no capture device, Open fails with the
// fault named and logged, and the closed device hands over nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/sdl_capture.h"
#include "engine/platform/log.h"

namespace {
using engine::CaptureDevice;

TEST(SdlCapture, OpensReadsAndClosesOrNamesItsFault) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::CapturingSink log;
    auto mic = engine::MakeSdlCapture();
    for (int round = 0; round < 2; ++round) {
        std::vector<float> heard;
        if (!mic->Open()) {
            EXPECT_FALSE(mic->isOpen());
            EXPECT_NE(mic->fault(), CaptureDevice::Fault::None);
            EXPECT_FALSE(mic->error().empty());
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Microphone: "));
            EXPECT_TRUE(mic->Read(heard));
            EXPECT_TRUE(heard.empty());
            return;
        }
        EXPECT_TRUE(mic->isOpen());
        EXPECT_EQ(mic->fault(), CaptureDevice::Fault::None);
        EXPECT_GT(mic->frequency(), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_TRUE(mic->Read(heard));
        for (float s : heard) ASSERT_TRUE(s >= -1 && s <= 1);
        mic->Close();
        EXPECT_FALSE(mic->isOpen());
        mic->Close();  // closing a closed device is harmless
    }
}

}  // namespace
