/*
 * Holds the checks and messages the decoders share, and picks a decoder by the file's first bytes.
 * Failures travel as text in Decoded::error, so callers decide whether and when to log them.
 */
#include "engine/audio/clip_decoding.h"

#include <cstring>

#include "engine/audio/audio_clip.h"
#include "engine/platform/log.h"

namespace engine::clip_decoding {

Decoded Fail(std::string reason) {
    Decoded d;
    d.error = std::move(reason);
    return d;
}

std::size_t MaxSamples(int frequency, int channels) {
    // Whole frames are counted before channels are applied: 48000 Hz stereo gives 28,800,000
    // frames, so 57,600,000 samples.
    return static_cast<std::size_t>(AudioClip::kMaxSeconds * frequency) * static_cast<std::size_t>(channels);
}

std::string TooLong() { return "it is longer than " + std::to_string(static_cast<int>(AudioClip::kMaxSeconds)) + " seconds"; }

std::string CheckFormat(long frequency, int channels) {
    if (channels < 1 || channels > 2) return "it has " + std::to_string(channels) + " channels (only 1 or 2 are supported)";
    if (frequency < 1 || frequency > 192000) return "its sample rate " + std::to_string(frequency) + " Hz is not supported";
    return {};
}

bool StartsWith(const std::vector<unsigned char>& bytes, const char* magic, std::size_t at) {
    const std::size_t n = std::strlen(magic);
    // The size test comes first, so a file shorter than the marker gives false and is not read
    // past its end.
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
}

Decoded DecodeAny(const std::vector<unsigned char>& bytes) {
    if (bytes.empty()) return Fail("the file is empty");
    if (StartsWith(bytes, "OggS")) return DecodeOgg(bytes);
    // RIFF alone is not enough: the form name at byte 8 must be WAVE, which takes at least 12
    // bytes.
    if (StartsWith(bytes, "RIFF") && StartsWith(bytes, "WAVE", 8)) return DecodeWav(bytes);
    return Fail("it is neither OGG Vorbis nor WAV");
}

void LogUndecodable(const std::string& name, const std::string& reason) {
    Log::Error("Audio clip '" + name + "' cannot be decoded: " + reason);
}

}  // namespace engine::clip_decoding
