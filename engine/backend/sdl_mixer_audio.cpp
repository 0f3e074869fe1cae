/*
 * Plays clips on SDL_mixer channels and hands out rising voice numbers, so a number stays distinct
 * when its channel is reused. Play fetches or converts the clip's chunk, picks a silent channel
 * and notes the voice in two tables: voice to channel, and channel to its latest voice. The other
 * voice calls reach a channel only while both tables agree. AdvanceClock has to run now and then,
 * as it is what forgets voices that ended by themselves. The factory opens the device before the
 * class exists, and the destructor closes it.
 */
#include "engine/backend/sdl_mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <unordered_map>

#include "engine/audio/audio_clip.h"
#include "engine/backend/headless_audio.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

float Clamp01(float v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN → 0

// MIX_MAX_VOLUME is 128, so 0.5 becomes 64, and 1.7 is clamped to 1 and becomes 128.
int MixVolume(float volume) { return static_cast<int>(std::lround(Clamp01(volume) * MIX_MAX_VOLUME)); }

class SdlMixerAudio final : public AudioDevice {
public:
    SdlMixerAudio(int frequency, Uint16 format, int channels, std::size_t cacheBytes)
        : frequency_(frequency), format_(format), channels_(channels), cacheBytes_(cacheBytes) {
        // Passing -1 asks for the channel count without changing it. A 0 marks a channel that no
        // voice has taken yet.
        channelVoice_.assign(static_cast<std::size_t>(Mix_AllocateChannels(-1)), 0);
    }

    // Channels stop before the chunks they read are freed, and the chunks go while the mixer is
    // still open. The last call balances the factory's SDL_InitSubSystem.
    ~SdlMixerAudio() override {
        Mix_HaltChannel(-1);
        for (auto& c : cache_) Mix_FreeChunk(c.chunk);
        cache_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Returns 0 when nothing was started. Real voices begin at 1, because lastVoice_ is raised
    // before it is used.
    Voice Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override {
        if (!clip) return 0;
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) return 0;
        const int channel = FreeChannel();
        // Set before playing, as the channel still has the volume of its previous sound. A loop
        // count of -1 below repeats without end, 0 plays once.
        Mix_Volume(channel, MixVolume(volume));
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
            Log::Error("Audio clip '" + clip->name() + "' cannot be played: " + SDL_GetError());
            return 0;
        }
        const Voice voice = ++lastVoice_;
        channelVoice_[static_cast<std::size_t>(channel)] = voice;
        voices_[voice] = VoiceState{channel, clip, SDL_GetPerformanceCounter(), loop};
        return voice;
    }

    // A voice whose channel has since gone to another one is only forgotten; the newer sound plays
    // on.
    void Stop(Voice voice) override {
        if (const int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
        voices_.erase(voice);
    }

    bool IsPlaying(Voice voice) const override {
        const int channel = ChannelOf(voice);
        return channel >= 0 && Mix_Playing(channel) != 0;
    }

    void SetVolume(Voice voice, float volume) override {
        if (const int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixVolume(volume));
    }

    // Five seconds after Play, a looping clip of 2 s reports 1 s, the remainder. A clip that plays
    // once is capped at its length, as the counter can run slightly ahead of the mixer. The lookup
    // with at() finds its entry because IsPlaying is true only for a voice in the table.
    float Time(Voice voice) const override {
        if (!IsPlaying(voice)) return 0;
        const VoiceState& v = voices_.at(voice);
        const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - v.started) /
                               static_cast<double>(SDL_GetPerformanceFrequency());
        const double length = static_cast<double>(v.clip->frames()) / v.clip->frequency();
        return static_cast<float>(v.loop && length > 0 ? std::fmod(seconds, length) : std::min(seconds, length));
    }

    int frequency() const override { return frequency_; }

protected:
    // Voices go first: each holds its clip, so dropping the last one can let the clip expire, and
    // its chunk then leaves the cache in the same call.
    void AdvanceClock(float) override {
        // Forget ended voices (their clips may go) and the chunks of clips that are gone.
        std::erase_if(voices_, [this](const auto& entry) { return !IsPlaying(entry.first); });
        std::erase_if(cache_, [this](CachedChunk& c) {
            if (!c.clip.expired()) return false;
            Release(c);
            return true;
        });
    }

private:
    struct VoiceState {
        int channel = -1;
        std::shared_ptr<AudioClip> clip;  // kept alive while it sounds
        Uint64 started = 0;               // performance counter at Play
        bool loop = false;
    };
    struct CachedChunk {
        const AudioClip* key = nullptr;
        std::weak_ptr<AudioClip> clip;  // tells a new clip at a reused address apart
        std::vector<Uint8> data;        // the chunk's samples (Mix_QuickLoad_RAW does not copy)
        Mix_Chunk* chunk = nullptr;
    };

    // The voice's channel while the voice owns it, else -1.
    int ChannelOf(Voice voice) const {
        auto it = voices_.find(voice);
        if (voice == 0 || it == voices_.end()) return -1;
        const int channel = it->second.channel;
        // If voice 3 ended on channel 0 and voice 7 took it over, the slot holds 7 and voice 3
        // gets -1.
        return channelVoice_[static_cast<std::size_t>(channel)] == voice ? channel : -1;
    }

    // The first silent channel is taken. With 8 channels all sounding, 16 are asked for and
    // channel 8, the first new one, is returned. The slot table grows along, one entry per mixer
    // channel.
    int FreeChannel() {
        for (std::size_t c = 0; c < channelVoice_.size(); ++c)
            if (Mix_Playing(static_cast<int>(c)) == 0) return static_cast<int>(c);
        const std::size_t first = channelVoice_.size();
        const int grown = Mix_AllocateChannels(static_cast<int>(std::max<std::size_t>(8, first * 2)));
        channelVoice_.resize(static_cast<std::size_t>(grown), 0);
        return static_cast<int>(first);
    }

    // The clip's chunk in the device format, converted on its first play.
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip) {
        for (auto it = cache_.begin(); it != cache_.end(); ++it) {
            if (it->key != clip.get()) continue;
            // An expired pointer locks to null and so cannot match the clip being played.
            if (it->clip.lock() == clip) {
                cache_.splice(cache_.begin(), cache_, it);  // most recently played first
                return cache_.front().chunk;
            }
            Release(*it);  // an old clip's chunk at a reused address
            cache_.erase(it);
            break;
        }
        CachedChunk entry{clip.get(), clip, Convert(*clip), nullptr};
        // Convert has already logged why there is no data. Nothing is cached, so the next play
        // tries again.
        if (entry.data.empty()) return nullptr;
        entry.chunk = Mix_QuickLoad_RAW(entry.data.data(), static_cast<Uint32>(entry.data.size()));
        if (!entry.chunk) {
            Log::Error("Audio clip '" + clip->name() + "' cannot be made a mixer chunk: " + SDL_GetError());
            return nullptr;
        }
        cached_ += entry.data.size();
        // Moving the entry hands over the vector's buffer without relocating it, so the chunk's
        // pointer to the samples stays valid.
        cache_.push_front(std::move(entry));
        Trim();
        return cache_.front().chunk;
    }

    // Drops the least recently played chunks not sounding now until the budget holds.
    void Trim() {
        // Stops at the front entry, so the chunk just added survives even if it alone exceeds the
        // budget, and ChunkFor can return it. With sizes 4, 3 and 4 MB from newest to oldest and a
        // budget of 9, the oldest goes and 7 remain.
        for (auto it = std::prev(cache_.end()); cached_ > cacheBytes_ && it != cache_.begin();) {
            auto here = it--;
            // Freeing it would cut the sound off, so the total may stay over budget until a later
            // call.
            if (Sounding(here->chunk)) continue;
            Release(*here);
            cache_.erase(here);
        }
    }

    // Both tests are needed: a channel keeps naming its last chunk after the sound has ended.
    bool Sounding(const Mix_Chunk* chunk) const {
        for (std::size_t c = 0; c < channelVoice_.size(); ++c)
            if (Mix_Playing(static_cast<int>(c)) && Mix_GetChunk(static_cast<int>(c)) == chunk) return true;
        return false;
    }

    // Frees only the mixer's header; the samples stay in data until the caller erases the entry,
    // which has to follow.
    void Release(CachedChunk& c) {
        Mix_FreeChunk(c.chunk);  // halts any channel still playing it
        c.chunk = nullptr;
        cached_ -= c.data.size();
    }

    std::vector<Uint8> Convert(const AudioClip& clip) const {
        // The converted chunk is what is kept: the decoded samples go once converted.
        const std::shared_ptr<const AudioClip::Samples16> decoded = clip.Samples(false);
        const AudioClip::Samples16& samples = *decoded;
        if (samples.empty()) {
            Log::Warning("Audio clip '" + clip.name() + "' is empty: nothing to play");
            return {};
        }
        SDL_AudioStream* stream =
            SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), clip.frequency(), format_,
                               static_cast<Uint8>(channels_), frequency_);
        std::vector<Uint8> out;
        // The flush pushes out the samples the resampler holds back; without it the clip's end
        // would be missing.
        if (stream && SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size() * sizeof(std::int16_t))) == 0 &&
            SDL_AudioStreamFlush(stream) == 0) {
            out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
            const int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
            // Only whole frames are kept. In 16-bit stereo a frame is 4 bytes, so 4099 bytes would
            // be cut to 4096.
            const std::size_t frame = SDL_AUDIO_BITSIZE(format_) / 8u * static_cast<std::size_t>(channels_);
            out.resize(got > 0 ? static_cast<std::size_t>(got) / frame * frame : 0);
        }
        if (out.empty()) Log::Error("Audio clip '" + clip.name() + "' cannot be converted for the device: " + SDL_GetError());
        if (stream) SDL_FreeAudioStream(stream);
        return out;
    }

    int frequency_;
    Uint16 format_;
    int channels_;
    std::size_t cacheBytes_;
    // Sum of the data sizes in cache_: ChunkFor adds, Release subtracts.
    std::size_t cached_ = 0;
    Voice lastVoice_ = 0;
    std::vector<Voice> channelVoice_;  // the voice that last took each channel
    std::unordered_map<Voice, VoiceState> voices_;
    std::list<CachedChunk> cache_;  // most recently played first
};

}  // namespace

std::unique_ptr<AudioDevice> MakeSdlMixerAudio(const SdlMixerOptions& options) {
    auto fallBack = [](const std::string& why) -> std::unique_ptr<AudioDevice> {
        Log::Warning("No sound: the audio device cannot be opened (" + why + "); playing silently");
        return MakeHeadlessAudio();
    };
    // A nonzero count means other code has the mixer open. This device halts every channel and
    // closes the mixer at its end, so it does not share it.
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) return fallBack("SDL_mixer is already open elsewhere");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fallBack(SDL_GetError());
    // Only the rate may differ from the request; SDL converts format and channel count itself if
    // the hardware differs.
    if (Mix_OpenAudioDevice(options.frequency, AUDIO_S16SYS, 2, options.bufferFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        // Copied first, since shutting the subsystem down may replace SDL's error text.
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fallBack(error);
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Clips are converted to what was really opened: if 48000 was asked for and 44100 granted,
    // 44100 counts.
    Mix_QuerySpec(&frequency, &format, &channels);
    Log::Info("Audio: " + std::to_string(frequency) + " Hz, " + std::to_string(channels) + " channels, buffer of " +
              std::to_string(options.bufferFrames) + " frames");
    return std::make_unique<SdlMixerAudio>(frequency, format, channels, options.chunkCacheBytes);
}

}  // namespace engine
