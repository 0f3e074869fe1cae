#include <array>
#include <cstring>

#include "engine/audio/clip_decoding.h"

namespace engine::clip_decoding {
namespace {


// vorbisfile skips a page whose checksum is wrong and stops quietly at a file cut short, so
// a damaged or truncated file would decode to a shorter sound. Walk the pages first: each one
// whole, in a row from the start, its checksum right, the last one marking the end of stream.
std::uint32_t OggCrc(const unsigned char* data, std::size_t size, std::size_t checksumAt) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char byte = i >= checksumAt && i < checksumAt + 4 ? 0 : data[i];  // the field counts as zero
        crc = (crc << 8) ^ table[((crc >> 24) & 0xff) ^ byte];
    }
    return crc;
}

}  // namespace

std::string CheckOggPages(const std::vector<unsigned char>& b) {
    constexpr std::size_t kHeader = 27;
    const std::size_t size = b.size();
    std::size_t page = 0;
    for (std::size_t p = 0; p < size; ++page) {
        if (size - p < kHeader || p + kHeader + b[p + 26] > size) return "the file ends inside an Ogg page (truncated?)";
        if (std::memcmp(b.data() + p, "OggS", 4) != 0 || b[p + 4] != 0)
            return "Ogg page " + std::to_string(page) + " is damaged (no page where one should start)";
        const std::size_t segments = b[p + 26];
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += b[p + kHeader + i];
        const std::size_t length = kHeader + segments + body;
        if (p + length > size) return "the file ends inside an Ogg page (truncated?)";
        const std::uint32_t stored = std::uint32_t{b[p + 22]} | std::uint32_t{b[p + 23]} << 8 |
                                     std::uint32_t{b[p + 24]} << 16 | std::uint32_t{b[p + 25]} << 24;
        if (OggCrc(b.data() + p, length, 22) != stored)
            return "Ogg page " + std::to_string(page) + " is damaged (its checksum is wrong)";
        if (p + length == size && (b[p + 5] & 0x04) == 0) return "the stream ends without its end-of-stream page (truncated?)";
        p += length;
    }
    return {};
}

}  // namespace engine::clip_decoding
