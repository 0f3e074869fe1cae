#pragma once
// OggStream: an open Vorbis stream over bytes in memory (libvorbisfile with memory callbacks);
// `error` says why it could not be opened. Internal to engine/audio.

#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/clip_decoding.h"

namespace engine::clip_decoding {

/// Where a stream reads from: bytes in memory and a position in them.
struct MemoryReader {
    const unsigned char* data;
    std::size_t size;
    std::size_t pos = 0;
};

class OggStream {
public:
    /// Opens the stream; `bytes` must outlive it.
    explicit OggStream(const std::vector<unsigned char>& bytes);
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    /// Every sample of the stream, into `d` (its error set when the audio is damaged).
    void Read(Decoded& d);

    std::string error;
    int frequency = 0;
    int channels = 0;
    std::size_t frames = 0;  ///< what the stream's headers and last page promise

private:
    MemoryReader reader_;
    OggVorbis_File file_{};
    bool open_ = false;
};

}  // namespace engine::clip_decoding
