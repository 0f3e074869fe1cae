#pragma once
// Made tones for the listening tests and benchmarks: steady or breathy, at a known pitch.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace made_tones {

enum class Shape {
    Sine,      ///< one partial
    Sawtooth,  ///< every harmonic at 1/k, as a bowed or reed tone
    Breathy,   ///< a whistle: a strong fundamental, weak harmonics, vibrato and breath noise
};

struct Tone {
    double hz = 440;
    double seconds = 1;
    Shape shape = Shape::Sine;
    float amplitude = 0.5f;
    double vibratoCents = 0;  ///< depth (±), at 5 Hz
    float noise = 0;          ///< breath noise amplitude
    double fadeSeconds = 0.005;
};

/// A deterministic pseudo-random noise, the same on every machine.
class Noise {
public:
    float Next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<float>(static_cast<std::int64_t>(state_ >> 33) % 2000001 - 1000000) / 1e6f;
    }

private:
    std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

inline std::vector<float> Make(const Tone& t, int rate = 48000) {
    const auto n = static_cast<std::size_t>(t.seconds * rate);
    std::vector<float> out(n);
    Noise noise;
    double phase = 0;
    const double nyquist = rate / 2.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double time = static_cast<double>(i) / rate;
        const double hz = t.hz * std::exp2(t.vibratoCents / 1200.0 * std::sin(2 * std::numbers::pi * 5 * time));
        phase += 2 * std::numbers::pi * hz / rate;
        double v = 0;
        switch (t.shape) {
            case Shape::Sine: v = std::sin(phase); break;
            case Shape::Sawtooth:
                for (int k = 1; k * hz < nyquist * 0.9; ++k) v += std::sin(k * phase) / k * 0.6;
                break;
            case Shape::Breathy:
                v = std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
                v *= 0.75;
                break;
        }
        double gain = 1;
        if (t.fadeSeconds > 0) gain = std::min({1.0, time / t.fadeSeconds, (t.seconds - time) / t.fadeSeconds});
        out[i] = static_cast<float>(gain * t.amplitude * v) + t.noise * noise.Next();
    }
    return out;
}

inline std::vector<float> Silence(double seconds, int rate = 48000) {
    return std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.0f);
}

inline std::vector<float> NoiseOnly(double seconds, float amplitude, int rate = 48000) {
    std::vector<float> out(static_cast<std::size_t>(seconds * rate));
    Noise noise;
    for (float& s : out) s = amplitude * noise.Next();
    return out;
}

inline double Detuned(double midi, double cents) { return 440.0 * std::exp2((midi - 69 + cents / 100) / 12); }

inline void Append(std::vector<float>& to, const std::vector<float>& more) { to.insert(to.end(), more.begin(), more.end()); }

}  // namespace made_tones
