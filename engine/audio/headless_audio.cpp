/*
 * Plays clips against a clock counted in output frames, moved only by AdvanceClock. Play stamps a
 * voice with the current clock, and position and end follow from the distance to that stamp. While
 * capturing, each advance mixes the voices into a buffer whose first frame is captureStart_;
 * otherwise no samples are touched. Stopped and finished voices are removed from the list, after
 * which their numbers find nothing.
 */
#include "engine/audio/headless_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace engine {
namespace {

float Clamp01(float v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN → 0

// Output frames of one pass of a clip: its own frames at its own rate, rounded up.
std::int64_t LengthAt(const AudioClip& clip, int frequency) {
    const auto frames = static_cast<std::int64_t>(clip.frames());
    if (clip.frequency() == frequency) return frames;
    // Adding the divisor less one rounds up, so the tail is not cut: 100 frames at 44100 Hz last
    // 108.84 frames at 48000 Hz, giving 109.
    return (frames * frequency + clip.frequency() - 1) / clip.frequency();
}

}  // namespace

HeadlessAudio::HeadlessAudio(int frequency) : frequency_(frequency > 0 ? frequency : 48000) {}

std::unique_ptr<HeadlessAudio> MakeHeadlessAudio(int frequency) { return std::make_unique<HeadlessAudio>(frequency); }

AudioDevice::Voice HeadlessAudio::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    if (!clip) return 0;
    VoiceState v;
    v.id = ++lastVoice_;
    v.clip = clip;
    v.start = clock_;
    v.length = LengthAt(*clip, frequency_);
    v.volume = Clamp01(volume);
    v.loop = loop;
    if (logging_) played_.push_back({lastVoice_, clip->name(), clock_, -1});
    voices_.push_back(std::move(v));
    return lastVoice_;
}

// A template so that const and non-const callers share one search. The pointer is good only until
// voices_ next changes.
template <class Voices>
auto* HeadlessAudio::FindIn(Voices& voices, Voice voice) {
    auto it = std::find_if(voices.begin(), voices.end(), [voice](const VoiceState& v) { return v.id == voice; });
    return voice != 0 && it != voices.end() ? &*it : nullptr;
}

void HeadlessAudio::Stop(Voice voice) {
    // Only a voice cut off while sounding gets a stop time; one that ran out keeps -1 in the log.
    // The search runs backwards because recent voices are at the end.
    if (const VoiceState* v = FindIn(voices_, voice); logging_ && v && Sounding(*v, clock_))
        for (auto it = played_.rbegin(); it != played_.rend(); ++it)
            if (it->voice == voice) {
                it->stop = clock_;
                break;
            }
    std::erase_if(voices_, [voice](const VoiceState& v) { return v.id == voice; });
}

bool HeadlessAudio::Sounding(const VoiceState& v, std::int64_t at) const {
    // The length test comes first so that an empty looping clip does not count as playing forever.
    // A voice started at 1000 with length 109 sounds at 1108 but not at 1109.
    return v.length > 0 && (v.loop || at - v.start < v.length);
}

bool HeadlessAudio::IsPlaying(Voice voice) const {
    const VoiceState* v = FindIn(voices_, voice);
    return v && Sounding(*v, clock_);
}

void HeadlessAudio::SetVolume(Voice voice, float volume) {
    if (VoiceState* v = FindIn(voices_, voice)) v->volume = Clamp01(volume);
}

float HeadlessAudio::Time(Voice voice) const {
    const VoiceState* v = FindIn(voices_, voice);
    if (!v || !Sounding(*v, clock_)) return 0;
    const double seconds = static_cast<double>(clock_ - v->start) / frequency_;
    // A loop wraps at the clip's own duration: 5 seconds into a 2-second clip reads 1.
    return static_cast<float>(v->loop ? std::fmod(seconds, static_cast<double>(v->clip->frames()) / v->clip->frequency())
                                      : seconds);
}

void HeadlessAudio::SetPlayLog(bool on) {
    // Switching on while already on keeps the entries gathered so far.
    if (on && !logging_) played_.clear();
    logging_ = on;
}

std::vector<HeadlessAudio::PlayedVoice> HeadlessAudio::TakePlayed() {
    std::vector<PlayedVoice> out = std::move(played_);
    played_.clear();
    return out;
}

void HeadlessAudio::SetCapture(bool on) {
    if (on && !capturing_) {
        mixed_.clear();
        captureStart_ = clock_;
    }
    capturing_ = on;
}

std::vector<float> HeadlessAudio::TakeMixed() {
    std::vector<float> out = std::move(mixed_);
    mixed_.clear();
    // The buffer is empty again, so its first frame must now mean the current clock; Mix and the
    // resize both index from here.
    captureStart_ = clock_;
    return out;
}

void HeadlessAudio::AdvanceClock(float unscaledSeconds) {
    if (unscaledSeconds > 0) seconds_ += unscaledSeconds;  // NaN and negative frames: no time
    // Rounding the running total, not each frame, stops errors adding up: steps of 1/128 s at
    // 44100 Hz end at 345, 689 and 1034, so they take 345, 344 and 345 frames.
    const auto next = static_cast<std::int64_t>(std::llround(seconds_ * frequency_));
    if (capturing_) {
        // Resizing keeps what was mixed and not yet taken, and adds silence for the voices to be
        // summed into.
        mixed_.resize(static_cast<std::size_t>(next - captureStart_) * kChannels, 0.0f);
        for (VoiceState& v : voices_) Mix(v, clock_, next);
    }
    clock_ = next;
    // Runs after mixing, so a voice that ends within this step is still heard up to its end.
    std::erase_if(voices_, [this](const VoiceState& v) { return !Sounding(v, clock_); });
}

void HeadlessAudio::Mix(VoiceState& v, std::int64_t from, std::int64_t to) {
    const AudioClip& clip = *v.clip;
    // The voice keeps the pointer, so later steps neither ask the clip again nor risk a second
    // decode.
    if (!v.samples) v.samples = clip.Samples();  // a compressed clip decodes only when heard
    const int channels = clip.channels();
    const auto frames = static_cast<std::int64_t>(v.samples->size() / static_cast<std::size_t>(channels));
    const std::int16_t* samples = v.samples->data();
    if (frames == 0 || v.volume == 0) return;
    // Scales 16-bit samples to -1…1: 16384 at volume 0.5 adds 0.25. Voices are summed without a
    // limit, so the mix can exceed that range.
    const float gain = v.volume / 32768.0f;
    const bool sameRate = clip.frequency() == frequency_;
    const double step = static_cast<double>(clip.frequency()) / frequency_;
    // Sample of channel c at clip frame i; past the end: the loop's start, else silence.
    auto at = [&](std::int64_t i, int c) -> float {
        if (i >= frames) {
            if (!v.loop) return 0;
            i %= frames;
        }
        // A mono clip's single channel feeds each output channel.
        return samples[i * channels + std::min(c, channels - 1)];
    };
    float* out = mixed_.data();
    // Starts no earlier than the voice itself, which keeps the played count from going negative.
    for (std::int64_t n = std::max(from, v.start); n < to; ++n) {
        const std::int64_t played = n - v.start;
        if (!v.loop && played >= v.length) break;
        float* frame = out + (n - captureStart_) * kChannels;
        if (sameRate) {
            const std::int64_t i = played % frames;
            for (int c = 0; c < kChannels; ++c) frame[c] += gain * at(i, c);
        } else {
            double pos = static_cast<double>(played) * step;
            if (v.loop) pos = std::fmod(pos, static_cast<double>(frames));
            // Blends the two nearest clip frames. A 24000 Hz clip at 48000 Hz has step 0.5, so
            // output frame 3 is position 1.5: half of frame 1 plus half of frame 2.
            const auto i = static_cast<std::int64_t>(pos);
            const auto t = static_cast<float>(pos - static_cast<double>(i));
            for (int c = 0; c < kChannels; ++c) frame[c] += gain * (at(i, c) * (1 - t) + at(i + 1, c) * t);
        }
    }
}

}  // namespace engine
