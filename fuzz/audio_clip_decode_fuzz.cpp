// Sound files: bytes that are no OGG Vorbis or WAV, or are damaged, give no clip; a clip made
// has one or two channels, a supported rate, whole frames and at most the longest length. The
// same bytes as a compressed clip: its samples, decoded later, are whole frames and never more
// than its headers promised (none, for audio found damaged then). A WAV file with a chunk that
// runs past its end gives no clip, and reading it never asks SDL for much more memory than the
// file's samples could fill (SDL allocates a chunk's declared length before reading it).
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "fuzz_targets.h"

namespace {

// SDL's allocations, through the C library, noting the largest single request.
std::atomic<std::size_t> largestSdlRequest{0};
void Note(std::size_t bytes) {
    std::size_t seen = largestSdlRequest.load();
    while (bytes > seen && !largestSdlRequest.compare_exchange_weak(seen, bytes)) {
    }
}
void* Malloc(std::size_t n) {
    Note(n);
    return std::malloc(n);
}
void* Calloc(std::size_t count, std::size_t n) {
    Note(count * n);
    return std::calloc(count, n);
}
void* Realloc(void* p, std::size_t n) {
    Note(n);
    return std::realloc(p, n);
}

void WatchSdlAllocations() {
    static const bool installed = SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, std::free) == 0;
    (void)installed;
    largestSdlRequest = 0;
}

std::uint32_t Le32(const std::vector<unsigned char>& b, std::size_t at) {
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 | std::uint32_t{b[at + 3]} << 24;
}

/// True when a RIFF / WAVE file has a chunk, up to its first data chunk, that ends past the file.
bool WavChunkOverruns(const std::vector<unsigned char>& b) {
    if (b.size() < 12 || !std::equal(b.begin(), b.begin() + 4, "RIFF") || !std::equal(b.begin() + 8, b.begin() + 12, "WAVE"))
        return false;
    for (std::size_t at = 12; b.size() - at >= 8;) {
        const std::uint64_t end = at + 8 + std::uint64_t{Le32(b, at + 4)};
        if (end > b.size()) return true;
        if (std::equal(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4, "data")) return false;
        at = static_cast<std::size_t>(end + (end & 1));
        if (at > b.size()) return false;
    }
    return false;
}

}  // namespace

int FuzzAudioClipDecode(const std::uint8_t* data, std::size_t size) {
    QuietFuzzLog();
    const std::vector<unsigned char> bytes(data, data + size);
    const bool overruns = WavChunkOverruns(bytes);
    for (const bool compressed : {false, true}) {
        WatchSdlAllocations();
        const auto clip = compressed ? engine::AudioClip::Compressed(bytes, "fuzz") : engine::AudioClip::Decode(bytes, "fuzz");
        // 16-bit samples from 4-bit ADPCM are four times the file, and SDL keeps a copy or two.
        FuzzCheck(largestSdlRequest <= 16 * size + (1u << 16), "SDL was asked for far more memory than the file holds");
        if (!clip) continue;
        FuzzCheck(!overruns, "a WAV file with a chunk that runs past its end gave a clip");
        FuzzCheck(clip->channels() == 1 || clip->channels() == 2, "a clip of another channel count was made");
        FuzzCheck(clip->frequency() >= 1 && clip->frequency() <= 192000, "a clip of an unsupported rate was made");
        FuzzCheck(clip->length() <= engine::AudioClip::kMaxSeconds, "a clip beyond the longest length was made");
        const auto samples = clip->Samples();
        const std::size_t promised = clip->frames() * static_cast<std::size_t>(clip->channels());
        FuzzCheck(samples->size() % static_cast<std::size_t>(clip->channels()) == 0, "a clip ends inside a frame");
        FuzzCheck(compressed ? samples->size() <= promised : samples->size() == promised, "a clip's samples are not its frames");
    }
    return 0;
}
