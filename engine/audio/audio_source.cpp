/*
 * Ties one voice on the device to the component's enabled life. OnEnable fetches the device and
 * registers a hook that calls Sync, which forwards volume and mute changes; Detach undoes both the
 * voice and the hook.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/platform/log.h"

namespace engine {

AudioSource::~AudioSource() { Detach(); }

void AudioSource::SetVolume(float volume) {
    // NaN fails the comparison and so becomes 0.
    volume_ = volume >= 0 ? std::min(volume, 1.0f) : 0.0f;
    Sync();
}

void AudioSource::Play() {
    if (!clip) {
        Log::Warning("The AudioSource on '" + gameObject().name() + "' has no clip to play");
        return;
    }
    if (!isActiveAndEnabled() || !device_) {
        Log::Warning("The AudioSource on '" + gameObject().name() + "' cannot play '" + clip->name() +
                     "': it is disabled or its object is inactive");
        return;
    }
    // The old voice must stop before its number is overwritten, or a looping sound could no longer
    // be reached.
    if (voice_) device_->Stop(voice_);
    pushedGain_ = Gain();
    voice_ = device_->Play(clip, pushedGain_, loop);
}

void AudioSource::Stop() {
    if (voice_ && device_) device_->Stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const { return voice_ && device_ && device_->IsPlaying(voice_); }

float AudioSource::time() const { return voice_ && device_ ? device_->Time(voice_) : 0.0f; }

void AudioSource::OnEnable() {
    device_ = &Engine::Current().audio();
    // The hook captures this, so it must be removed before the object goes; hence the destructor
    // detaches too.
    syncHook_ = device_->AddSyncHook([this] { Sync(); });
}

void AudioSource::OnDisable() { Detach(); }

void AudioSource::OnDestroy() { Detach(); }

void AudioSource::Sync() {
    if (!voice_ || !device_) return;
    if (const float gain = Gain(); gain != pushedGain_) {
        pushedGain_ = gain;
        device_->SetVolume(voice_, gain);
    }
}

// May run several times, as on disable, destroy and destruction: the zeroed voice and hook make
// repeats do nothing.
void AudioSource::Detach() {
    Stop();
    if (syncHook_ && device_) device_->RemoveSyncHook(syncHook_);
    syncHook_ = 0;
}

}  // namespace engine
