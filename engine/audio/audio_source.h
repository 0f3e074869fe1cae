#pragma once
// AudioSource: a component that plays one clip at a time on the engine's audio device.
//
//   clip / loop / mute     plain fields, read when they matter (see each)
//   volume / SetVolume     0…1, clamped
//   Play / Stop            from the start (playing again restarts); stop at once
//   isPlaying / time       the device's word on this source's sound
//
// Playing needs a live source (enabled, on an active object); disabling or destroying it
// stops its sound. Time is real time: the sound does not slow with the time scale.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/backend/audio_device.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
public:
    ~AudioSource() override;

    /// What Play plays. A sound already playing keeps the clip it began with.
    std::shared_ptr<AudioClip> clip;
    /// Read by Play: a looping sound plays until stopped.
    bool loop = false;
    /// Silences without stopping: the sound and its time run on. Applied at Play and at the
    /// start of every frame's audio step, so a change made anywhere in a frame is heard in it.
    bool mute = false;

    float volume() const { return volume_; }
    /// Clamped to 0…1 (NaN gives 0); applied at once.
    void SetVolume(float volume);

    /// Plays `clip` from its start, cutting off this source's previous sound. Without a clip,
    /// or on a source that is not live, a warning is logged and nothing happens.
    void Play();
    /// Stops this source's sound; nothing playing is fine.
    void Stop();
    /// True from Play until the clip ends (a looping one: until Stop), muted or not.
    bool isPlaying() const;
    /// Seconds into the clip of the sound playing (wrapping when looping); 0 when none.
    float time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float Gain() const { return mute ? 0.0f : volume_; }
    void Sync();  // pushes mute and volume to the voice
    void Detach();

    float volume_ = 1;
    AudioDevice* device_ = nullptr;  // the engine's, from OnEnable on
    AudioDevice::Voice voice_ = 0;
    float pushedGain_ = 1;
    int syncHook_ = 0;
};

}  // namespace engine
