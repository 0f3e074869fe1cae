#pragma once
// AudioDevice: where AudioSources play. One per engine (Engine::audio()).
//
//   Play / Stop / IsPlaying / SetVolume / Time   one voice = one clip started by Play
//   Advance                                      once per frame, after the routines
//   AddSyncHook / RemoveSyncHook                 run at the start of every Advance
//
// Implementations: HeadlessAudio (headless_audio.h) follows the virtual clock exactly and can
// hand back what would have been heard; the SDL_mixer device (sdl_mixer_audio.h) plays through
// one mixer channel per voice.
//
// Audio runs on unscaled (real) time: a time scale of 0.5 does not slow a sound down.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class AudioClip;

class AudioDevice {
public:
    using Voice = std::uint64_t;  ///< a clip started by Play; 0 means none; never reused

    virtual ~AudioDevice() = default;

    /// Starts the clip from its beginning at this volume (0…1); returns its voice, 0 when
    /// the clip is null or cannot be played (logged). The device keeps the clip alive while
    /// the voice sounds. `loop` is fixed for the voice's life.
    virtual Voice Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) = 0;
    /// Silences the voice at once; an ended or unknown voice is ignored.
    virtual void Stop(Voice voice) = 0;
    /// True from Play until the clip's end (never, when looping) or Stop.
    virtual bool IsPlaying(Voice voice) const = 0;
    /// Volume 0…1 from now on (mute is a volume of 0 that keeps the voice running).
    virtual void SetVolume(Voice voice, float volume) = 0;
    /// Seconds into the voice's clip (wrapping when looping); 0 when it is not playing.
    virtual float Time(Voice voice) const = 0;
    /// Output sample rate, frames per second.
    virtual int frequency() const = 0;

    /// Called by the engine once per frame with the frame's real length: first the sync
    /// hooks run, then the device's clock moves on (the headless device mixes here).
    void Advance(float unscaledSeconds) {
        for (auto& [id, hook] : syncHooks_) hook();
        AdvanceClock(unscaledSeconds);
    }
    /// A call made at the start of every Advance, before the clock moves: sources push the
    /// settings that scripts write as plain fields (mute) to their voices. Returns its id.
    int AddSyncHook(std::function<void()> hook) {
        syncHooks_.emplace_back(++lastHookId_, std::move(hook));
        return lastHookId_;
    }
    void RemoveSyncHook(int id) {
        std::erase_if(syncHooks_, [id](const auto& h) { return h.first == id; });
    }

protected:
    /// The device's part of Advance.
    virtual void AdvanceClock(float unscaledSeconds) = 0;

private:
    std::vector<std::pair<int, std::function<void()>>> syncHooks_;
    int lastHookId_ = 0;
};

}  // namespace engine
