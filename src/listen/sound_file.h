#pragma once
// A sound file from outside (a recording for ventage-listen, a made tone for the headless
// microphone): read and decoded, or the fault that stopped it, naming the file.

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

struct SoundFile {
    std::shared_ptr<engine::AudioClip> clip;  ///< null when the file cannot be used
    std::string error;                        ///< names the file and the fault; empty when read
    bool ok() const { return clip != nullptr; }

    /// Reads an OGG Vorbis or WAV file.
    static SoundFile Read(const std::string& path);
};
