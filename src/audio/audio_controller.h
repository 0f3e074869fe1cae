#pragma once
// AudioController: the one store and player of sound clips. Init loads every clip under
// "Sounds/" into a map by lower-cased name and makes the playback sources — one for music, a
// pool of effect sources — on a child object "SoursesParent". PlaySound plays on the first
// idle effect source (the pool grows when all are busy) and returns the clip's length.
// DecodeAhead decodes the named clips on a worker thread while the screen waits for the user,
// so that a note's first press finds its samples (within the engine's decoded-sample budget).

#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "frame/singleton.h"

class AudioController : public Singleton<AudioController> {
public:
    int otherSoundsSourcesCount = 3;

    void Init();
    /// Plays the clip of that name (letter case ignored); its length in seconds, 0 when no
    /// clip has that name.
    float PlaySound(const std::string& name, bool isLooped = false, bool isMusic = false);
    /// The clip of that name (letter case ignored), nullptr when there is none.
    std::shared_ptr<engine::AudioClip> GetSoundByName(const std::string& name) const;
    /// True while an effect source plays (music is not looked at).
    bool IsPlaying() const;
    /// Stops every playing effect source (music plays on).
    void Stop();
    void SetSfxVolume(float volume);
    void SetMusicVolume(float volume);
    void MuteSources(bool withMusic = true);
    void UnMuteSources(bool withMusic = true);
    /// Decodes the clips of these names (letter case ignored; unknown ones are passed over) in
    /// this order, on a worker thread, as many as the engine's decoded-sample budget holds;
    /// they are kept among the recently decoded. A new call replaces the one under way. The
    /// browser edition, which has one thread, does not decode ahead.
    void DecodeAhead(const std::vector<std::string>& names);
    /// Waits until the decoding asked for last has ended (for tests and benchmarks).
    void WaitForDecodeAhead();
    ~AudioController() override;

    // State ---------------------------------------------------------------------------------
    std::map<std::string, std::shared_ptr<engine::AudioClip>> sounds;
    std::string soundsPath = "Sounds/";
    std::shared_ptr<engine::AudioClip> clip;
    engine::Ref<engine::GameObject> sourcesParent;
    engine::Ref<engine::AudioSource> musicSource;
    std::vector<engine::Ref<engine::AudioSource>> sfxSources;
    bool multipleSfxSources = false;
    bool initialized() const { return initialized_; }

private:
    void LoadSounds();
    static void StoreSound(std::map<std::string, std::shared_ptr<engine::AudioClip>>& map, const std::string& name,
                           std::shared_ptr<engine::AudioClip> clip);
    engine::AudioSource* CreateSource();

    void StopDecodeAhead();

    bool initialized_ = false;
    std::thread decoder_;  // DecodeAhead's worker; it holds its clips, not this component
    std::atomic<bool> stopDecoding_{false};
};
