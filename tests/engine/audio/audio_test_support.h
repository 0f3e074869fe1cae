#pragma once
// Helpers of the audio tests: sounds made in code, WAV files built byte by byte, the fixtures
// folder, and an engine whose device is the headless one.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/backend/headless_audio.h"
#include "support/engine_fixture.h"

namespace audio_test {

inline std::filesystem::path FixturesDir() { return std::filesystem::path(__FILE__).parent_path() / "fixtures"; }

/// A sine of `hz` at `amplitude` (0…1), `seconds` long, mono.
inline std::vector<std::int16_t> Sine(int frequency, double seconds, double hz, double amplitude) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(std::llround(frequency * seconds)));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(std::lround(amplitude * 32767 * std::sin(2 * std::numbers::pi * hz * i / frequency)));
    return s;
}

/// A silent clip with exactly `frames` frames.
inline std::shared_ptr<engine::AudioClip> Silence(std::size_t frames, int frequency = 48000, std::string name = "silence") {
    return engine::AudioClip::Create(std::move(name), frequency, 1, std::vector<std::int16_t>(frames, 0));
}

/// A WAV file: a "fmt " chunk of this format tag, then a "data" chunk of these bytes.
inline std::vector<unsigned char> Wav(int frequency, int channels, int bits, const std::vector<unsigned char>& data,
                                      std::uint16_t formatTag = 1) {
    std::vector<unsigned char> b;
    auto text = [&](const char* t) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(t[i])); };
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { b.push_back(static_cast<unsigned char>(v)); b.push_back(static_cast<unsigned char>(v >> 8)); };
    const auto block = static_cast<std::uint16_t>(channels * bits / 8);
    text("RIFF");
    u32(static_cast<std::uint32_t>(4 + 8 + 16 + 8 + data.size()));
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(formatTag);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(frequency));
    u32(static_cast<std::uint32_t>(frequency) * block);
    u16(block);
    u16(static_cast<std::uint16_t>(bits));
    text("data");
    u32(static_cast<std::uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

/// Little-endian bytes of 16-bit samples.
inline std::vector<unsigned char> Bytes16(const std::vector<std::int16_t>& samples) {
    std::vector<unsigned char> b;
    for (std::int16_t s : samples) {
        b.push_back(static_cast<unsigned char>(s & 0xff));
        b.push_back(static_cast<unsigned char>((s >> 8) & 0xff));
    }
    return b;
}

/// An engine on the headless device, with helpers to reach it.
class AudioEngineTest : public testing_support::EngineTest {
protected:
    engine::HeadlessAudio& audio() {
        auto* headless = dynamic_cast<engine::HeadlessAudio*>(&engine().audio());
        if (!headless) throw std::logic_error("the test engine's audio device is not the headless one");
        return *headless;
    }
};

}  // namespace audio_test
