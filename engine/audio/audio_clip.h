#pragma once
// AudioClip: a decoded sound, immutable once made.
//
//   Decode            OGG Vorbis or WAV bytes (told apart by their content) → clip or nullptr
//   Create            a clip from samples already decoded (generated sounds, tests)
//   name / frequency / channels / frames / length / samples
//   LoadAudioClip / LoadAudioClips   from the packaged Resources
//
// Samples are signed 16-bit, interleaved by channel (one frame = `channels` samples), at the
// clip's own frequency; resampling to the output rate is the device's business. 16-bit halves
// the memory of float for the ~190 note sounds kept for the whole run.
// Decoding needs no audio device. Clips have one or two channels.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources;

class AudioClip {
public:
    /// Decodes an OGG Vorbis or WAV file. Bytes that cannot be decoded — not one of the two
    /// formats, truncated, corrupt (an Ogg page whose checksum is wrong), more than two
    /// channels, a rate above 192 kHz, longer than kMaxSeconds — give nullptr and an error
    /// "Audio clip '<name>' cannot be decoded: <reason>".
    static std::shared_ptr<AudioClip> Decode(const std::vector<unsigned char>& bytes, std::string name);
    /// A clip of these samples; nullptr and an error when the frequency is not 1…192000, the
    /// channel count is not 1 or 2, or the samples are not whole frames.
    static std::shared_ptr<AudioClip> Create(std::string name, int frequency, int channels,
                                             std::vector<std::int16_t> samples);

    /// Longest clip Decode accepts: a guard against corrupt headers asking for huge buffers.
    static constexpr double kMaxSeconds = 600;

    const std::string& name() const { return name_; }  ///< file name without extension
    int frequency() const { return frequency_; }         ///< frames per second
    int channels() const { return channels_; }           ///< 1 or 2
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    /// Seconds: frames / frequency.
    float length() const { return static_cast<float>(static_cast<double>(frames()) / frequency_); }
    const std::vector<std::int16_t>& samples() const { return samples_; }

private:
    AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples)
        : name_(std::move(name)), frequency_(frequency), channels_(channels), samples_(std::move(samples)) {}

    std::string name_;
    int frequency_;
    int channels_;
    std::vector<std::int16_t> samples_;
};

/// Extensions of the files the loaders read, in the order a path without extension tries them.
const std::vector<std::string>& AudioClipExtensions();

/// The clip at a resource path without extension ("Sounds/WhistleD_D5"), named after the
/// file; nullptr (logged) when it is missing or cannot be decoded.
std::shared_ptr<AudioClip> LoadAudioClip(const Resources& resources, std::string_view path);
/// Every clip directly under the folder ("Sounds"), in Resources::List order. Files that do
/// not decode are left out (each logged); an empty folder logs a warning. Decoding runs on
/// several threads.
std::vector<std::shared_ptr<AudioClip>> LoadAudioClips(const Resources& resources, std::string_view folder);

}  // namespace engine
