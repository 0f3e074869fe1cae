#pragma once
// The SDL_mixer audio device of the sdl backend (see audio_device.h).
//
// One mixer channel per voice: channels are allocated as voices need them and reused once
// their sound has ended; a voice remembers its channel, so a reused channel never reports
// the sound of another voice. A clip is converted once (SDL_AudioStream: rate, channels,
// format) into a chunk of the device's format and kept, so its next play starts at once;
// the converted chunks kept are held under a byte budget, least recently played first out.
// IsPlaying is SDL_mixer's word (Mix_Playing of the voice's channel); Time is real time since
// Play. SetVolume maps 0…1 onto the channel volume 0…128.
//
// When the device cannot be opened a warning names SDL's error and the factory hands back a
// HeadlessAudio instead: the application runs on, silent, with exact playing states.

#include <cstddef>
#include <memory>

#include "engine/backend/audio_device.h"

namespace engine {

struct SdlMixerOptions {
    int frequency = 48000;                      ///< asked for; the device may choose another
    int bufferFrames = 256;                     ///< small, so that a press is heard at once
    /// Converted clips kept for instant replays (decoding a compressed note and converting it
    /// take ~3.5 ms). A note sound is ~0.35 MB at 48 kHz stereo: this holds the 24 notes of an
    /// instrument with a few to spare, not the whole catalogue.
    std::size_t chunkCacheBytes = 9u << 20;
};

/// Opens the default output device through SDL_mixer (stereo, 16-bit); a HeadlessAudio when
/// that fails.
std::unique_ptr<AudioDevice> MakeSdlMixerAudio(const SdlMixerOptions& options = {});

}  // namespace engine
