#pragma once
// The headless audio device (see audio_device.h).

#include <memory>

#include "engine/audio/audio_device.h"

namespace engine {

std::unique_ptr<AudioDevice> MakeHeadlessAudio();

}  // namespace engine
