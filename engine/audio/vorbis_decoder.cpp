/*
 * Decodes an Ogg Vorbis file held in memory into interleaved 16-bit samples. DecodeOgg checks the
 * pages first, then opens an OggStream, whose constructor reads the format and length, and finally
 * lets Read pull the audio through vorbisfile. The callbacks give vorbisfile a file-like view of
 * the bytes through one MemoryReader, whose position they share. Read may only follow a
 * constructor that left error empty, because it relies on the checked rate and channel count.
 */
#include "engine/audio/vorbis_decoder.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace engine::clip_decoding {
namespace {

std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
    auto& r = *static_cast<MemoryReader*>(source);
    if (size == 0) return 0;
    // Whole items only, as fread does: with 10 bytes left, size 4 and count 5, it copies 2 items
    // and leaves 2 bytes. Dividing what is left, rather than multiplying size by count, cannot
    // overflow.
    const std::size_t items = std::min(count, (r.size - r.pos) / size);
    std::memcpy(out, r.data + r.pos, items * size);
    r.pos += items * size;
    return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& r = *static_cast<MemoryReader*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r.pos)
                                           : whence == SEEK_END ? static_cast<ogg_int64_t>(r.size) : -1;
    // An unknown whence arrives as base -1. The bounds are compared without adding base and
    // offset, which could overflow; landing exactly on the end is allowed.
    if (base < 0 || offset < -base || offset > static_cast<ogg_int64_t>(r.size) - base) return -1;
    r.pos = static_cast<std::size_t>(base + offset);
    return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->pos); }

std::string VorbisError(int code) {
    switch (code) {
        case OV_EREAD: return "read error";
        case OV_ENOTVORBIS: return "not Vorbis data";
        case OV_EVERSION: return "unsupported Vorbis version";
        case OV_EBADHEADER: return "bad Vorbis header";
        case OV_EFAULT: return "internal decoder fault";
        case OV_HOLE: return "corrupt or missing data";
        case OV_EBADLINK: return "bad link in the stream";
        case OV_EINVAL: return "invalid stream";
        default: return "error " + std::to_string(code);
    }
}

}  // namespace

OggStream::OggStream(const std::vector<unsigned char>& bytes) : reader_{bytes.data(), bytes.size()} {
    // No close callback, as the bytes belong to the caller. vorbisfile keeps the address of
    // reader_, so the object must stay where it was built.
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    if (int rc = ov_open_callbacks(&reader_, &file_, nullptr, 0, callbacks); rc < 0) {
        error = "it is not a readable OGG Vorbis file (" + VorbisError(rc) + ")";
        return;
    }
    // Set before the remaining checks, so the destructor frees the decoder even when one of them
    // fails.
    open_ = true;
    const vorbis_info* info = ov_info(&file_, -1);
    if (!info) {
        error = "it has no Vorbis stream information";
        return;
    }
    frequency = static_cast<int>(info->rate);
    channels = info->channels;
    if (error = CheckFormat(info->rate, info->channels); !error.empty()) return;
    // The total counts frames, not single values, hence the multiplication by channels below.
    // Negative totals are error codes and must be ruled out before the unsigned casts.
    const ogg_int64_t total = ov_pcm_total(&file_, -1);
    if (total < 0) error = "its length cannot be read (" + VorbisError(static_cast<int>(total)) + ")";
    else if (static_cast<std::uint64_t>(total) * static_cast<std::uint64_t>(channels) > MaxSamples(frequency, channels))
        error = TooLong();
    else frames = static_cast<std::size_t>(total);
}

OggStream::~OggStream() {
    if (open_) ov_clear(&file_);
}

void OggStream::Read(Decoded& d) {
    d.frequency = frequency;
    d.channels = channels;
    // What the headers promise, but no more than a minute ahead: a few bytes of a crafted
    // last page must not reserve the longest clip's worth.
    const std::size_t minute = static_cast<std::size_t>(frequency) * 60;
    // For 48000 Hz stereo at most 5,760,000 values are reserved; longer audio makes the vector
    // grow as it is decoded.
    d.samples.reserve(std::min(frames, minute) * static_cast<std::size_t>(channels));
    const std::size_t limit = MaxSamples(frequency, channels);
    constexpr int kBigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    char buffer[16384];
    int section = 0;
    for (;;) {
        // Asks for signed 16-bit values in the machine's own byte order, so the bytes can be
        // copied straight into the samples. A call may return less than the buffer holds; 0 means
        // the end.
        const long got = ov_read(&file_, buffer, sizeof buffer, kBigEndian, 2, 1, &section);
        if (got == 0) break;
        if (got < 0) {
            d.error = "its audio data is damaged (" + VorbisError(static_cast<int>(got)) + ")";
            return;
        }
        const vorbis_info* now = ov_info(&file_, section);
        // An Ogg file may chain several streams, each with its own format, while the result
        // carries only one rate and channel count.
        if (!now || now->channels != channels || now->rate != frequency) {
            d.error = "its chained streams change the channel count or the sample rate";
            return;
        }
        const std::size_t n = static_cast<std::size_t>(got) / sizeof(std::int16_t);
        // Checked again on the decoded amount, before the vector grows, so the limit does not
        // depend on the length the file declares.
        if (d.samples.size() + n > limit) {
            d.error = TooLong();
            return;
        }
        const std::size_t at = d.samples.size();
        d.samples.resize(at + n);
        std::memcpy(d.samples.data() + at, buffer, n * sizeof(std::int16_t));
    }
    if (d.samples.size() % static_cast<std::size_t>(channels) != 0) d.error = "its audio data ends inside a frame";
}

Decoded DecodeOgg(const std::vector<unsigned char>& bytes) {
    if (std::string bad = CheckOggPages(bytes); !bad.empty()) return Fail(bad);
    OggStream stream(bytes);
    if (!stream.error.empty()) return Fail(stream.error);
    Decoded d;
    // Damage found here is reported in d.error, and d still holds the samples decoded before it.
    stream.Read(d);
    return d;
}

}  // namespace engine::clip_decoding
