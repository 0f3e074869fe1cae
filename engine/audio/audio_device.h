#pragma once
// AudioDevice: where AudioSources play. One per engine. The headless device follows the
// virtual clock exactly and can hand back what would have been heard; the SDL device plays
// through SDL_mixer, one channel per source.

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class AudioClip;

class AudioDevice {
public:
    using Voice = std::uint64_t;  ///< a playing clip; 0 means none

    virtual ~AudioDevice() = default;
    /// Starts the clip from its beginning at this volume (0…1); returns its voice.
    virtual Voice Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    /// Seconds played of the voice's clip (0 when it is not playing).
    virtual float Time(Voice voice) const = 0;
    /// Called once per frame with the frame's real length (the headless device advances here).
    virtual void Advance(float unscaledSeconds) = 0;
    /// Output sample rate.
    virtual int frequency() const = 0;
};

}  // namespace engine
