#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>

#include "engine/audio/clip_decoding.h"

namespace engine::clip_decoding {
namespace {

// SDL reads WAV files (PCM of every width, float, ADPCM, a-law, µ-law). By default it accepts
// a data chunk cut short; a truncated file is a fault here, so the strict reading is asked
// for while we decode. Hints are SDL's global state: one decode at a time.
std::mutex wavHintMutex;

}  // namespace

// SDL allocates a chunk's declared length before it reads the chunk, so a few bytes can ask
// for gigabytes. The chunks SDL reads, up to the first data chunk, must lie inside the file.
std::string CheckWavChunks(const std::vector<unsigned char>& b) {
    std::size_t at = 12;  // after "RIFF", the size, "WAVE"
    while (b.size() - at >= 8) {
        const std::size_t length = std::size_t{b[at + 4]} | std::size_t{b[at + 5]} << 8 | std::size_t{b[at + 6]} << 16 |
                                   std::size_t{b[at + 7]} << 24;
        const std::string id(reinterpret_cast<const char*>(b.data() + at), 4);
        if (length > b.size() - at - 8) return "it ends inside its '" + id + "' chunk: truncated?";
        if (id == "data") return {};
        at = std::min(b.size(), at + 8 + length + (length & 1));  // chunks are padded to even sizes
    }
    return {};  // no data chunk: SDL says so
}

Decoded DecodeWav(const std::vector<unsigned char>& bytes) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return Fail("the file is too large");
    if (std::string bad = CheckWavChunks(bytes); !bad.empty()) return Fail("it is not a readable WAV file (" + bad + ")");
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    {
        std::lock_guard lock(wavHintMutex);
        SDL_SetHintWithPriority(SDL_HINT_WAVE_TRUNCATION, "strict", SDL_HINT_OVERRIDE);
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        const bool ok = rw && SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length);
        SDL_ResetHint(SDL_HINT_WAVE_TRUNCATION);
        if (!ok) return Fail(std::string("it is not a readable WAV file (") + SDL_GetError() + ")");
    }
    struct Freer {
        Uint8*& p;
        ~Freer() { SDL_FreeWAV(p); }
    } freer{buffer};
    if (std::string bad = CheckFormat(wavFormat.freq, wavFormat.channels); !bad.empty()) return Fail(bad);
    Decoded d;
    d.frequency = wavFormat.freq;
    d.channels = wavFormat.channels;
    const int inFrame = static_cast<int>(SDL_AUDIO_BITSIZE(wavFormat.format) / 8) * wavFormat.channels;
    const std::size_t frames = length / static_cast<Uint32>(inFrame);
    if (frames * static_cast<std::size_t>(d.channels) > MaxSamples(d.frequency, d.channels))
        return Fail(TooLong());

    if (frames == 0) return d;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, wavFormat.channels, wavFormat.freq) < 0)
        return Fail(std::string("its sample format cannot be converted (") + SDL_GetError() + ")");
    const std::size_t inBytes = frames * static_cast<std::size_t>(inFrame);
    std::vector<Uint8> work(inBytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buffer, inBytes);
    std::size_t outBytes = inBytes;
    if (cvt.needed) {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(inBytes);
        if (SDL_ConvertAudio(&cvt) < 0) return Fail(std::string("its samples cannot be converted (") + SDL_GetError() + ")");
        outBytes = static_cast<std::size_t>(cvt.len_cvt);
    }
    d.samples.resize(outBytes / sizeof(std::int16_t));
    std::memcpy(d.samples.data(), work.data(), d.samples.size() * sizeof(std::int16_t));
    return d;
}

}  // namespace engine::clip_decoding
