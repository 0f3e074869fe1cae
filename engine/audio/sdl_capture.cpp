/*
 * Records from the system's default microphone through SDL's queue. Open starts SDL's audio
 * subsystem, opens the device and lets it run; Read then drains the queue by polling, and Close
 * undoes both starts. A nonzero device_ is the sole mark of being open, and it goes with exactly
 * one hold on the subsystem.
 */
#include "engine/audio/sdl_capture.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {
namespace {

bool SaysDenied(std::string message) {
    std::transform(message.begin(), message.end(), message.begin(), [](unsigned char c) { return std::tolower(c); });
    return message.find("permission") != std::string::npos || message.find("denied") != std::string::npos;
}

class SdlCapture final : public CaptureDevice {
public:
    explicit SdlCapture(const SdlCaptureOptions& options) : options_(options), frequency_(options.frequency) {}
    ~SdlCapture() override { Close(); }

    bool Open() override {
        if (device_ != 0) return true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            SetFault(Fault::Failed, std::string("sound is not available: ") + SDL_GetError());
            return false;
        }
        if (SDL_GetNumAudioDevices(1) == 0) {  // -1 means "cannot tell": try the default anyway
            // SDL counts the starts of a subsystem, so each failure after a successful start gives
            // its own back; otherwise audio would stay up after the last user quit.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            SetFault(Fault::NoDevice, "there is no microphone");
            return false;
        }
        SDL_AudioSpec want{};
        want.freq = options_.frequency;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = static_cast<Uint16>(options_.bufferFrames);
        SDL_AudioSpec have{};
        device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device_ == 0) {
            // Copied before the subsystem quits, since later SDL calls may overwrite the message.
            const std::string error = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            SetFault(SaysDenied(error) ? Fault::Refused : Fault::Failed, "the microphone cannot be opened (" + error + ")");
            return false;
        }
        // Only the rate may differ from what was asked; SDL converts format and channels, so Read
        // can count on mono floats. The rate stays after Close, until another Open.
        frequency_ = have.freq;
        SetFault(Fault::None, {});
        // SDL opens devices paused, and nothing is queued until this call.
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void Close() override {
        if (device_ == 0) return;
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool isOpen() const override { return device_ != 0; }

    bool Read(std::vector<float>& out) override {
        if (device_ == 0) return true;
        if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
            // Closing discards whatever SDL still had queued, so the last moments before the stop
            // are not delivered.
            Close();
            SetFault(Fault::Failed, "the microphone stopped");
            return false;
        }
        float chunk[1024];
        // SDL counts bytes here: a full chunk is 4096 bytes, or 1024 samples. The loop ends when
        // the queue is empty, and out is appended to, not cleared.
        for (Uint32 got; (got = SDL_DequeueAudio(device_, chunk, sizeof chunk)) > 0;)
            out.insert(out.end(), chunk, chunk + got / sizeof(float));
        return true;
    }

    int frequency() const override { return frequency_; }

private:
    SdlCaptureOptions options_;
    int frequency_;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<CaptureDevice> MakeSdlCapture(const SdlCaptureOptions& options) { return std::make_unique<SdlCapture>(options); }

}  // namespace engine
