#include "audio/audio_controller.h"

#include <algorithm>
#include <cctype>

#include "engine/core/engine.h"

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

void AudioController::Init() {
    if (initialized_) {
        engine::Log::Warning("The sound manager is already initialised");
        return;
    }
    initialized_ = true;
    sfxSources.clear();
    sounds.clear();
    engine::GameObject& parent = engine::GameObject::Create("SoursesParent");
    parent.SetParent(&gameObject(), true);
    sourcesParent = &parent;
    LoadSounds();
    musicSource = CreateSource();
    for (int i = 0; i < otherSoundsSourcesCount; ++i) sfxSources.emplace_back(CreateSource());
    multipleSfxSources = sfxSources.size() >= 2;
}

void AudioController::LoadSounds() {
    std::string folder = soundsPath;
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    for (auto& c : engine::LoadAudioClips(engine::Engine::Current().resources(), folder)) StoreSound(sounds, c->name(), c);
}

void AudioController::StoreSound(std::map<std::string, std::shared_ptr<engine::AudioClip>>& map, const std::string& name,
                                 std::shared_ptr<engine::AudioClip> clip) {
    map[Lower(name)] = std::move(clip);
}

std::shared_ptr<engine::AudioClip> AudioController::GetSoundByName(const std::string& name) const {
    auto it = sounds.find(Lower(name));
    return it == sounds.end() ? nullptr : it->second;
}

engine::AudioSource* AudioController::CreateSource() {
    engine::GameObject* parent = sourcesParent.get();
    if (!parent) parent = &gameObject();
    return &parent->AddComponent<engine::AudioSource>();
}

float AudioController::PlaySound(const std::string& name, bool isLooped, bool isMusic) {
    clip = GetSoundByName(name);
    if (!clip) {
        engine::Log::Info("Clip with name \"" + name + "\" doesn't exist!");
        return 0;
    }
    const float length = clip->length();
    if (isMusic) {
        if (engine::AudioSource* m = musicSource.get()) {
            m->clip = clip;
            m->loop = isLooped;
            m->Play();
        }
        return length;
    }
    engine::AudioSource* source = nullptr;
    if (multipleSfxSources) {
        for (auto& s : sfxSources)
            if (s && !s->isPlaying()) {
                source = s.get();
                break;
            }
        if (!source) {
            source = CreateSource();
            sfxSources.emplace_back(source);
        }
    } else {
        if (sfxSources.empty() || !sfxSources.front()) {
            sfxSources.clear();
            sfxSources.emplace_back(CreateSource());
        }
        source = sfxSources.front().get();
    }
    source->loop = isLooped;
    source->clip = clip;
    source->Play();
    return length;
}

bool AudioController::IsPlaying() const {
    return std::any_of(sfxSources.begin(), sfxSources.end(), [](auto& s) { return s && s->isPlaying(); });
}

void AudioController::Stop() {
    for (auto& s : sfxSources)
        if (s && s->isPlaying()) s->Stop();
}

void AudioController::SetSfxVolume(float volume) {
    for (auto& s : sfxSources)
        if (s) s->SetVolume(volume);
}

void AudioController::SetMusicVolume(float volume) {
    if (auto* m = musicSource.get()) m->SetVolume(volume);
}

void AudioController::MuteSources(bool withMusic) {
    for (auto& s : sfxSources)
        if (s) s->mute = true;
    if (withMusic)
        if (auto* m = musicSource.get()) m->mute = true;
}

void AudioController::UnMuteSources(bool withMusic) {
    for (auto& s : sfxSources)
        if (s) s->mute = false;
    if (withMusic)
        if (auto* m = musicSource.get(); m && m->clip) m->mute = false;
}
