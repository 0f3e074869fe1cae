#pragma once
// AudioController: the one store and player of sound clips. Init loads every clip under
// "Sounds/" into a map by lower-cased name and makes the playback sources — one for music, a
// pool of effect sources — on a child object "SoursesParent". PlaySound plays on the first
// idle effect source (the pool grows when all are busy) and returns the clip's length.

#include <map>
#include <memory>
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

    bool initialized_ = false;
};
