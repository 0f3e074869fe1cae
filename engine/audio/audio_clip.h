#pragma once
// AudioClip: a sound, immutable once made.
//
//   Decode            OGG Vorbis or WAV bytes (told apart by their content) → clip or nullptr
//   Compressed        the same, but an OGG file is only checked now and decoded when played
//   Create            a clip from samples already decoded (generated sounds, tests)
//   name / frequency / channels / frames / length / Samples
//   LoadAudioClip / LoadAudioClips   from the packaged Resources (compressed clips)
//
// Samples are signed 16-bit, interleaved by channel (one frame = `channels` samples), at the
// clip's own frequency; resampling to the output rate is the device's business.
// Decoding needs no audio device. Clips have one or two channels.
//
// A compressed clip keeps its file (~20 KB for a note sound, a tenth of its samples) and
// decodes on the first call of Samples (~2 ms for a note). The samples live while someone holds
// them (a voice that mixes them) and, for the next play, while they are among the most recently
// decoded within the decoded-sample budget of the engine the clip was made under
// (DecodedSampleCache, EngineConfig::decodedSamplesBudget); then they are decoded again. Its
// format and length come from the file's headers, so frames() and length() never decode.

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
    /// Like Decode, but an OGG Vorbis file is kept as it is after its pages, checksums and
    /// headers were checked, and decoded when its samples are first asked for (WAV files are
    /// decoded now). A file whose audio packets turn out damaged then gives no samples (logged).
    static std::shared_ptr<AudioClip> Compressed(std::vector<unsigned char> bytes, std::string name);
    /// A clip of these samples; nullptr and an error when the frequency is not 1…192000, the
    /// channel count is not 1 or 2, or the samples are not whole frames.
    static std::shared_ptr<AudioClip> Create(std::string name, int frequency, int channels,
                                             std::vector<std::int16_t> samples);

    /// Longest clip Decode accepts: a guard against corrupt headers asking for huge buffers.
    static constexpr double kMaxSeconds = 600;

    using Samples16 = std::vector<std::int16_t>;

    const std::string& name() const { return name_; }  ///< file name without extension
    int frequency() const { return frequency_; }         ///< frames per second
    int channels() const { return channels_; }           ///< 1 or 2
    std::size_t frames() const { return frames_; }
    /// Seconds: frames / frequency.
    float length() const { return static_cast<float>(static_cast<double>(frames()) / frequency_); }
    /// The samples, frames() × channels() of them; a compressed clip decodes them now unless
    /// they are still held (never more than its headers promised; fewer if its audio ends
    /// early). Empty when the file's audio turned out damaged (logged once).
    /// `keepForReplay` false: a caller that makes its own copy (a device converting the clip)
    /// does not want them kept among the recently decoded.
    std::shared_ptr<const Samples16> Samples(bool keepForReplay = true) const;
    /// True while the clip keeps only its file (its samples are not held by anyone).
    bool compressed() const;
    /// Bytes the clip holds now: its samples, or its file and the samples decoded from it that
    /// are still held (by a voice or for the next play).
    std::size_t heldBytes() const;

    ~AudioClip();

private:
    struct Source;  // the file of a compressed clip and what was decoded of it
    AudioClip(std::string name, int frequency, int channels, std::size_t frames);
    /// Compressed without logging: nullptr and `error` set when the bytes fail their checks.
    static std::shared_ptr<AudioClip> MakeCompressed(std::vector<unsigned char>&& bytes, std::string name,
                                                     std::string& error);
    friend std::vector<std::shared_ptr<AudioClip>> LoadAudioClips(const Resources&, std::string_view);

    std::string name_;
    int frequency_;
    int channels_;
    std::size_t frames_;
    std::shared_ptr<const Samples16> samples_;  // a decoded clip's samples, for its whole life
    std::unique_ptr<Source> source_;            // a compressed clip's file
};

/// Extensions of the files the loaders read, in the order a path without extension tries them.
const std::vector<std::string>& AudioClipExtensions();

/// The clip at a resource path without extension ("Sounds/WhistleD_D5"), named after the
/// file, compressed; nullptr (logged) when it is missing or fails its checks.
std::shared_ptr<AudioClip> LoadAudioClip(const Resources& resources, std::string_view path);
/// Every clip directly under the folder ("Sounds"), in Resources::List order, compressed.
/// Files that fail their checks are left out (each logged); an empty folder logs a warning.
std::vector<std::shared_ptr<AudioClip>> LoadAudioClips(const Resources& resources, std::string_view folder);

}  // namespace engine
