/*
 * Init fills the clip map and then creates the music source and the effect pool; until it has run,
 * PlaySound finds no clip and returns 0. Playing looks a clip up by lower-cased name and starts it
 * on a source. DecodeAhead picks clips from the same map but gives its worker shared pointers to
 * them, so the thread reads nothing of this component except stopDecoding_.
 */
#include "audio/audio_controller.h"

#include <algorithm>
#include <cctype>

#include "engine/core/engine.h"
#include "engine/platform/parallel.h"

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

// The worker has to be joined here: it reads stopDecoding_ through `this`, and destroying a
// std::thread that is still joinable ends the program.
AudioController::~AudioController() { StopDecodeAhead(); }

// The worker looks at the flag between clips, so the join waits at most for the clip being
// decoded. The flag is cleared after the join, or the next worker would stop at once.
void AudioController::StopDecodeAhead() {
    stopDecoding_ = true;
    if (decoder_.joinable()) decoder_.join();
    stopDecoding_ = false;
}

void AudioController::WaitForDecodeAhead() {
    if (decoder_.joinable()) decoder_.join();
}

void AudioController::DecodeAhead(const std::vector<std::string>& names) {
    StopDecodeAhead();
#ifdef __EMSCRIPTEN__
    // The browser edition has one thread (see ParallelFor): each clip decodes on its first play.
    (void)names;
    return;
#endif
    const auto cache = engine::Engine::Current().sampleCache();
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    std::size_t bytes = 0;
    for (const std::string& name : names) {
        const auto it = sounds.find(Lower(name));
        if (it == sounds.end() || !it->second || !it->second->compressed()) continue;
        // Several names can lead to one clip; it is queued and counted against the budget once.
        if (std::find(clips.begin(), clips.end(), it->second) != clips.end()) continue;
        // The decoded size at 16 bits a sample: 48000 frames in stereo count as 48000 * 2 * 2 =
        // 192000 bytes.
        const std::size_t size = it->second->frames() * static_cast<std::size_t>(it->second->channels()) * sizeof(std::int16_t);
        if (bytes + size > cache->budget()) break;  // the budget would let the first ones go again
        bytes += size;
        clips.push_back(it->second);
    }
    if (clips.empty()) return;
    decoder_ = std::thread([this, clips = std::move(clips)] {
        for (const auto& c : clips) {
            if (stopDecoding_) break;
            // Called for its decoding alone; the returned samples are not used here.
            c->Samples();
        }
        engine::EndWorkThread();
    });
}

void AudioController::Init() {
    if (initialized_) {
        engine::Log::Warning("The sound manager is already initialised");
        return;
    }
    initialized_ = true;
    sfxSources.clear();
    sounds.clear();
    engine::GameObject& parent = engine::GameObject::Create("SoursesParent");
    // Made before any source, because CreateSource puts sources on this object and falls back to
    // the component's own object without it.
    parent.SetParent(&gameObject(), true);
    sourcesParent = &parent;
    LoadSounds();
    musicSource = CreateSource();
    for (int i = 0; i < otherSoundsSourcesCount; ++i) sfxSources.emplace_back(CreateSource());
    // Decides how PlaySound chooses a source: with two or more it looks for an idle one, otherwise
    // each new effect takes over the single source.
    multipleSfxSources = sfxSources.size() >= 2;
}

void AudioController::LoadSounds() {
    std::string folder = soundsPath;
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    for (auto& c : engine::LoadAudioClips(engine::Engine::Current().resources(), folder)) StoreSound(sounds, c->name(), c);
}

void AudioController::StoreSound(std::map<std::string, std::shared_ptr<engine::AudioClip>>& map, const std::string& name,
                                 std::shared_ptr<engine::AudioClip> clip) {
    // Names that differ only in letter case share a key, and the clip stored last wins.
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
        // The length is returned even when there is no music source to play on.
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
            // The new source stays in the pool, so three busy sources and a fourth sound leave
            // four sources for later calls.
            sfxSources.emplace_back(source);
        }
    } else {
        // Replaces the single source when its object is gone, so that the front entry can be used
        // below.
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
