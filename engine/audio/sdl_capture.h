#pragma once
// The SDL capture device of the sdl backend (see capture_device.h): SDL_OpenAudioDevice with
// capture on, mono 32-bit float, 48 kHz asked for (the device may give another rate, which
// frequency() then says), a buffer of 256 samples so that a note is heard within milliseconds.
// SDL queues what it hears (no callback); Read dequeues it. A device SDL reports stopped
// (unplugged, taken away) is a failure while open.
//
// Faults: no capture device listed → NoDevice; SDL refusing to open it — which is how a denied
// microphone permission shows on Android and in browsers — → Refused when the system says
// access was denied, else Failed; both with SDL's message.

#include <memory>

#include "engine/audio/capture_device.h"

namespace engine {

struct SdlCaptureOptions {
    int frequency = 48000;  ///< asked for
    int bufferFrames = 256;
};

std::unique_ptr<CaptureDevice> MakeSdlCapture(const SdlCaptureOptions& options = {});

}  // namespace engine
