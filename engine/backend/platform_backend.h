#pragma once
// The contract between the engine and a backend. A backend fills in:
//   PlatformBackend   links, screen sleep, screenshots, the platform's name, the user's data
//                     folder and preferred languages (this header)
//   AudioDevice       playback of clips (audio_device.h)
//   CaptureDevice     the microphone (capture_device.h)
//   Renderer          draws a frame into the backend's SDL renderer (renderer.h)
// and EngineConfig hands them to the engine. The headless backend (headless.h,
// headless_renderer.h, headless_audio.h, headless_capture.h) records and draws offscreen for
// tests; the SDL one (sdl_platform.h, sdl_loop.h, sdl_mixer_audio.h, sdl_capture.h) does it
// for real. Only the backend's own headers name SDL types.
//
//   NullPlatform      a quiet stand-in used when an engine is made without a backend

#include <string>
#include <vector>

namespace engine {

class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;
    /// "Linux", "Windows", "macOS", "Android", "iOS", …
    virtual std::string PlatformName() const = 0;
    virtual std::string DataDir() const = 0;
    virtual std::vector<std::string> PreferredLocales() const { return {}; }
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual void SetScreenSleepTimeout(int timeout) = 0;
    /// Saves the next drawn frame as a PNG; false when it cannot.
    virtual bool SaveScreenshot(const std::string& file) = 0;
    /// Android: put the application in the background without quitting.
    virtual bool MoveTaskToBack() { return false; }
};

class NullPlatform : public PlatformBackend {
public:
    std::string PlatformName() const override { return "Headless"; }
    std::string DataDir() const override { return {}; }
    bool OpenUrl(const std::string&) override { return false; }
    void SetScreenSleepTimeout(int) override {}
    bool SaveScreenshot(const std::string&) override { return false; }
};

}  // namespace engine
