/*
 * Builds clips by two routes and serves their samples. Decode and Create leave the samples in the
 * clip for life; the compressed route keeps an Ogg file in a Source and fills in only the format
 * and length. Samples then decodes that file on demand under the Source's mutex, remembering the
 * result through a weak pointer, so its lifetime belongs to the callers and the engine's cache.
 * Failed decoding is remembered too.
 */
#include "engine/audio/audio_clip.h"

#include <mutex>

#include "engine/audio/clip_decoding.h"
#include "engine/audio/sample_cache.h"
#include "engine/audio/vorbis_decoder.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"

namespace engine {
using namespace clip_decoding;

namespace {

// One shared empty vector stands for "no samples", so callers of Samples may dereference the
// result without testing for null.
const std::shared_ptr<const AudioClip::Samples16>& NoSamples() {
    static const auto none = std::make_shared<const AudioClip::Samples16>();
    return none;
}

}  // namespace

// The mutex guards decoded and damaged, which change in const calls; file and cache are set before
// the clip is handed out and only read afterwards.
struct AudioClip::Source {
    std::vector<unsigned char> file;
    std::mutex mutex;
    std::weak_ptr<const Samples16> decoded;  // while a voice or the recent samples hold them
    std::weak_ptr<DecodedSampleCache> cache;  // the recent samples of the engine it was made under
    bool damaged = false;                    // decoding failed once: not tried (nor logged) again
};

AudioClip::AudioClip(std::string name, int frequency, int channels, std::size_t frames)
    : name_(std::move(name)), frequency_(frequency), channels_(channels), frames_(frames) {}

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::Decode(const std::vector<unsigned char>& bytes, std::string name) {
    Decoded d = DecodeAny(bytes);
    if (!d.error.empty()) {
        LogUndecodable(name, d.error);
        return nullptr;
    }
    return Create(std::move(name), d.frequency, d.channels, std::move(d.samples));
}

// Reports through error instead of logging, because LoadAudioClips calls this from several threads
// and logs the failures later, in order.
std::shared_ptr<AudioClip> AudioClip::MakeCompressed(std::vector<unsigned char>&& bytes, std::string name,
                                                     std::string& error) {
    // Anything but Ogg is decoded here, so the clip has samples_ and no source_, and compressed()
    // is false for it.
    if (!StartsWith(bytes, "OggS")) {
        Decoded d = DecodeAny(bytes);
        error = d.error;
        return error.empty() ? Create(std::move(name), d.frequency, d.channels, std::move(d.samples)) : nullptr;
    }
    error = CheckOggPages(bytes);
    if (!error.empty()) return nullptr;
    OggStream stream(bytes);
    error = stream.error;
    if (!error.empty()) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), stream.frequency, stream.channels, stream.frames));
    clip->source_ = std::make_unique<Source>();
    clip->source_->file = std::move(bytes);
    // The weak pointer lets a clip outlive its engine without keeping the cache alive. With no
    // current engine it stays empty, and samples last only as long as a caller holds them.
    if (Engine* e = Engine::TryCurrent()) clip->source_->cache = e->sampleCache();
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Compressed(std::vector<unsigned char> bytes, std::string name) {
    std::string error;
    auto clip = MakeCompressed(std::move(bytes), name, error);
    if (!clip) LogUndecodable(name, error);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, int channels, std::vector<std::int16_t> samples) {
    std::string bad = CheckFormat(frequency, channels);
    // The format is tested first because a channel count of 0 would make this a division by zero.
    // Five samples in two channels are refused, six make three frames.
    if (bad.empty() && samples.size() % static_cast<std::size_t>(channels) != 0) bad = "its samples are not whole frames";
    if (!bad.empty()) {
        Log::Error("Audio clip '" + name + "' cannot be made: " + bad);
        return nullptr;
    }
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), frequency, channels, frames));
    clip->samples_ = std::make_shared<const Samples16>(std::move(samples));
    return clip;
}

std::shared_ptr<const AudioClip::Samples16> AudioClip::Samples(bool keepForReplay) const {
    if (samples_) return samples_;
    if (!source_) return NoSamples();
    // Held through the whole decode, so when two threads ask at once the second waits and finds
    // the first one's samples.
    std::lock_guard lock(source_->mutex);
    // Locking gives a strong pointer, so samples found here cannot vanish before they are
    // returned.
    std::shared_ptr<const Samples16> samples = source_->decoded.lock();
    if (!samples) {
        if (source_->damaged) return NoSamples();
        Decoded d;
        OggStream stream(source_->file);  // its pages and headers were checked when the clip was made
        if (stream.error.empty())
            stream.Read(d);
        else
            d.error = stream.error;
        if (!d.error.empty()) {
            source_->damaged = true;
            LogUndecodable(name_, d.error);
            return NoSamples();
        }
        // Never more than the headers promised (frames() is what players schedule by); fewer,
        // when a file ends before its last page's position says, are played as they are.
        if (const std::size_t promised = frames_ * static_cast<std::size_t>(channels_); d.samples.size() > promised)
            d.samples.resize(promised);
        d.samples.shrink_to_fit();
        samples = std::make_shared<const Samples16>(std::move(d.samples));
        // Only a weak reference stays in the clip; a strong one would hold the samples for the
        // clip's whole life.
        source_->decoded = samples;
    }
    // Also reached when the samples were still held, so the cache is told of replays and not just
    // of fresh decodes.
    if (keepForReplay)
        if (const auto cache = source_->cache.lock()) cache->Keep(samples);
    return samples;
}

// Also true after a failed decode, since nothing was stored. Another thread may change the answer
// as soon as the lock is released.
bool AudioClip::compressed() const {
    if (!source_) return false;
    std::lock_guard lock(source_->mutex);
    return source_->decoded.expired();
}

std::size_t AudioClip::heldBytes() const {
    if (samples_) return samples_->size() * sizeof(std::int16_t);
    if (!source_) return 0;
    std::lock_guard lock(source_->mutex);
    const auto decoded = source_->decoded.lock();
    return source_->file.size() + (decoded ? decoded->size() * sizeof(std::int16_t) : 0);
}

}  // namespace engine
