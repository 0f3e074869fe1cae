#pragma once
// The decoders behind AudioClip. The clip's jobs, one file each:
//   clip_decoding.cpp       the result type, the format checks shared by both formats, DecodeAny
//   ogg_pages.cpp           the Ogg page walk (every page whole, in order, its checksum right)
//   vorbis_decoder.cpp      OggStream: a Vorbis stream over bytes in memory, DecodeOgg
//   wav_decoder.cpp         the WAV chunk walk and DecodeWav (through SDL)
//   sample_cache.cpp        the recent decoded samples (DecodedSampleCache)
//   audio_clip_loading.cpp  clips from the packaged resources
//   audio_clip.cpp          the clip itself: made, compressed, decoded when played
// Internal to engine/audio: AudioClip (audio_clip.h) is the interface.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::clip_decoding {

// Decoding's result: samples, or the reason they could not be had.
struct Decoded {
    int frequency = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
    std::string error;  // empty on success
};

Decoded Fail(std::string reason);
/// The most samples a clip of this format may have (AudioClip::kMaxSeconds).
std::size_t MaxSamples(int frequency, int channels);
std::string TooLong();
/// Empty when the rate and channel count are supported, else why not.
std::string CheckFormat(long frequency, int channels);
bool StartsWith(const std::vector<unsigned char>& bytes, const char* magic, std::size_t at = 0);

/// Empty when every Ogg page is whole, in a row from the start, its checksum right, the last
/// one marking the end of stream; else what is wrong.
std::string CheckOggPages(const std::vector<unsigned char>& bytes);
Decoded DecodeOgg(const std::vector<unsigned char>& bytes);
/// Empty when the chunks SDL reads, up to the first data chunk, lie inside the file.
std::string CheckWavChunks(const std::vector<unsigned char>& bytes);
Decoded DecodeWav(const std::vector<unsigned char>& bytes);
/// OGG Vorbis or WAV, told apart by their content.
Decoded DecodeAny(const std::vector<unsigned char>& bytes);
/// The one message for a clip whose file cannot be decoded.
void LogUndecodable(const std::string& name, const std::string& reason);

}  // namespace engine::clip_decoding
