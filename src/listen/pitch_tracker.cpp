#include "listen/pitch_tracker.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"

namespace {

constexpr float kFullScale = 0.999f;
constexpr int kClippedSamples = 3;          // this many at full scale in one hop is an overload
constexpr float kHighestHarmonicHz = 10000;  // the spectrum is weighed up to here
constexpr float kLowestSpectrumHz = 80;      // below: hum and handling noise, not the note
constexpr int kMaxMultiple = 4;             // subharmonics looked through: up to a quarter of the note
constexpr float kMultipleShare = 0.9f;      // a multiple holding this much of the energy is the note
constexpr float kRefineAboveHz = 1000;      // YIN's period has few samples up here
constexpr float kTrueLowerOddShare = 0.35f;  // the lower octave's odd harmonics this full: it is the note

}  // namespace

struct PitchTracker::Aubio {
    aubio_pitch_t* pitch = nullptr;
    fvec_t* in = nullptr;
    fvec_t* out = nullptr;
    aubio_fft_t* fft = nullptr;
    fvec_t* windowed = nullptr;
    fvec_t* shape = nullptr;  // Hann window for the spectrum
    cvec_t* spectrum = nullptr;
    ~Aubio() {
        if (pitch) del_aubio_pitch(pitch);
        if (in) del_fvec(in);
        if (out) del_fvec(out);
        if (fft) del_aubio_fft(fft);
        if (windowed) del_fvec(windowed);
        if (shape) del_fvec(shape);
        if (spectrum) del_cvec(spectrum);
    }
};

PitchTracker::PitchTracker(const Options& options) : options_(options) {
    const bool sane = options_.sampleRate > 0 && options_.hop > 0 && options_.window >= options_.hop &&
                      (options_.window & (options_.window - 1)) == 0;
    auto aubio = std::make_unique<Aubio>();
    if (sane) {
        const auto window = static_cast<uint_t>(options_.window), hop = static_cast<uint_t>(options_.hop);
        aubio->pitch = new_aubio_pitch(options_.method.c_str(), window, hop, static_cast<uint_t>(options_.sampleRate));
        aubio->fft = new_aubio_fft(window);
        aubio->shape = new_aubio_window(const_cast<char_t*>("hanningz"), window);
    }
    if (!aubio->pitch || !aubio->fft || !aubio->shape) {
        engine::Log::Error("The pitch tracker cannot be made with method '" + options_.method + "', a window of " +
                           std::to_string(options_.window) + " and a hop of " + std::to_string(options_.hop) + " at " +
                           std::to_string(options_.sampleRate) + " Hz: it hears nothing");
        return;
    }
    aubio_pitch_set_unit(aubio->pitch, "Hz");
    aubio_pitch_set_silence(aubio->pitch, options_.silenceDb);
    aubio_pitch_set_tolerance(aubio->pitch, options_.tolerance);
    aubio->in = new_fvec(static_cast<uint_t>(options_.hop));
    aubio->out = new_fvec(1);
    aubio->windowed = new_fvec(static_cast<uint_t>(options_.window));
    aubio->spectrum = new_cvec(static_cast<uint_t>(options_.window));
    aubio_ = std::move(aubio);
    window_.assign(static_cast<std::size_t>(options_.window), 0.0f);
    hopSamples_.reserve(static_cast<std::size_t>(options_.hop));
}

PitchTracker::~PitchTracker() = default;

std::vector<PitchFrame> PitchTracker::Push(const float* samples, std::size_t count) {
    std::vector<PitchFrame> frames;
    if (!aubio_) {
        samplesSeen_ += count;
        return frames;
    }
    const auto hop = static_cast<std::size_t>(options_.hop);
    for (std::size_t i = 0; i < count; ++i) {
        hopSamples_.push_back(samples[i]);
        if (hopSamples_.size() < hop) continue;
        samplesSeen_ += hop;
        frames.push_back(Analyse());
        hopSamples_.clear();
    }
    return frames;
}

PitchFrame PitchTracker::Analyse() {
    const auto hop = static_cast<std::size_t>(options_.hop);
    PitchFrame frame;
    frame.time = static_cast<double>(samplesSeen_) / options_.sampleRate;
    int atFullScale = 0;
    for (std::size_t i = 0; i < hop; ++i) {
        const float s = std::isfinite(hopSamples_[i]) ? std::clamp(hopSamples_[i], -1.0f, 1.0f) : 0.0f;
        aubio_->in->data[i] = s;
        atFullScale += std::fabs(s) >= kFullScale;
    }
    std::rotate(window_.begin(), window_.begin() + static_cast<std::ptrdiff_t>(hop), window_.end());
    std::copy(aubio_->in->data, aubio_->in->data + hop, window_.end() - static_cast<std::ptrdiff_t>(hop));
    frame.clipped = atFullScale >= kClippedSamples;
    frame.levelDb = aubio_db_spl(aubio_->in);
    if (!std::isfinite(frame.levelDb)) frame.levelDb = -120;

    aubio_pitch_do(aubio_->pitch, aubio_->in, aubio_->out);
    const float hz = aubio_->out->data[0];
    frame.confidence = std::clamp(static_cast<float>(aubio_pitch_get_confidence(aubio_->pitch)), 0.0f, 1.0f);
    const float nyquist = options_.sampleRate / 2.0f;
    if (!(hz > 0) || hz >= nyquist / 2) return frame;

    // The spectrum of the same window, for the checks aubio does not make.
    std::copy(window_.begin(), window_.end(), aubio_->windowed->data);
    fvec_weight(aubio_->windowed, aubio_->shape);
    aubio_fft_do(aubio_->fft, aubio_->windowed, aubio_->spectrum);
    const std::size_t bins = aubio_->spectrum->length;
    power_.resize(bins);
    for (std::size_t b = 0; b < bins; ++b) power_[b] = aubio_->spectrum->norm[b] * aubio_->spectrum->norm[b];

    // A pitch whose multiple carries nearly all of its harmonics' energy is a subharmonic of
    // the note (YIN took the period of two or three cycles): the note is that multiple.
    float pitch = hz;
    const float all = HarmonicEnergy(hz, 0);
    for (int m = kMaxMultiple; m >= 2; --m)
        if (all > 0 && hz * static_cast<float>(m) < kHighestHarmonicHz &&
            HarmonicEnergy(hz * static_cast<float>(m), 0) >= kMultipleShare * all) {
            pitch = hz * static_cast<float>(m);
            break;
        }
    // A lower octave with odd harmonics of its own is the note (YIN took half a period).
    if (pitch == hz && hz / 2 >= kLowestSpectrumHz) {
        const float lowerAll = HarmonicEnergy(hz / 2, 0);
        if (lowerAll > 0 && HarmonicEnergy(hz / 2, 1) / lowerAll > kTrueLowerOddShare) pitch = hz / 2;
    }
    pitch = Refined(pitch);
    frame.hz = pitch;
    const float binHz = static_cast<float>(options_.sampleRate) / static_cast<float>(options_.window);
    float total = 0;
    for (std::size_t b = static_cast<std::size_t>(kLowestSpectrumHz / binHz);
         b < bins && static_cast<float>(b) * binHz <= kHighestHarmonicHz; ++b)
        total += power_[b];
    const float harmonics = HarmonicEnergy(pitch, 0);
    frame.harmonicity = total > 0 ? std::min(1.0f, harmonics / total) : 0;
    frame.oddShare = harmonics > 0 ? HarmonicEnergy(pitch, 1) / harmonics : 0;
    frame.fundamentalShare = harmonics > 0 ? HarmonicEnergy(pitch, 1, 1) / harmonics : 0;
    const float lower = HarmonicEnergy(pitch / 2, 0);
    frame.lowerOddShare = lower > 0 ? HarmonicEnergy(pitch / 2, 1) / lower : 0;
    return frame;
}

// Above kRefineAboveHz a period is a few tens of samples and YIN's interpolated period is off
// by up to 3 cents; the fundamental's peak in the spectrum, interpolated on its log magnitude
// (a parabola through three bins), places it to a fraction of a cent. Pitches the peak does not
// confirm (no clear peak within a bin of YIN's word) stay as YIN gave them.
float PitchTracker::Refined(float hz) const {
    if (hz < kRefineAboveHz) return hz;
    const float binHz = static_cast<float>(options_.sampleRate) / static_cast<float>(options_.window);
    const auto centre = static_cast<std::size_t>(std::lround(hz / binHz));
    if (centre < 2 || centre + 2 >= power_.size()) return hz;
    std::size_t peak = centre;
    for (std::size_t b = centre - 1; b <= centre + 1; ++b)
        if (power_[b] > power_[peak]) peak = b;
    const float a = std::log(power_[peak - 1] + 1e-20f), b = std::log(power_[peak] + 1e-20f),
                c = std::log(power_[peak + 1] + 1e-20f);
    const float curve = a - 2 * b + c;
    if (!(curve < 0) || b < a || b < c) return hz;
    const float offset = 0.5f * (a - c) / curve;  // −0.5…0.5 bins
    const float refined = (static_cast<float>(peak) + offset) * binHz;
    return std::fabs(refined - hz) <= binHz ? refined : hz;
}

// Power in the bins around the harmonics of `hz` (every one, or the odd ones; up to the
// lastHarmonic-th), below 10 kHz.
// Each harmonic takes the bins within two of its centre, the main lobe of the Hann window.
float PitchTracker::HarmonicEnergy(float hz, int parity, int lastHarmonic) const {
    const float binHz = static_cast<float>(options_.sampleRate) / static_cast<float>(options_.window);
    const auto bins = static_cast<int>(power_.size());
    const float top = std::min(kHighestHarmonicHz, options_.sampleRate / 2.0f);
    float sum = 0;
    int last = -1;  // harmonics closer than the lobe share bins: count each bin once
    for (int k = 1; hz * static_cast<float>(k) <= top && k <= lastHarmonic; ++k) {
        if (parity == 1 && k % 2 == 0) continue;
        const float centre = hz * static_cast<float>(k) / binHz;
        const int from = std::max({0, last + 1, static_cast<int>(std::floor(centre - 2))});
        const int to = std::min(bins - 1, static_cast<int>(std::ceil(centre + 2)));
        for (int b = from; b <= to; ++b) sum += power_[static_cast<std::size_t>(b)];
        last = std::max(last, to);
    }
    return sum;
}
