#pragma once
// PitchTracker: what pitch is sounding, hop by hop, from a stream of mono samples. The pitch is
// aubio's (YIN by default — aubio's "yinfast", the same YIN computed with an FFT — with its
// confidence and silence threshold; aubio's YIN-FFT weighs the spectrum for voices and gives no
// confidence on the pure tones of a whistle); around it the tracker measures what the judge
// needs to trust it:
//
//   level        the hop's level in dB SPL (aubio_db_spl): silence is below options.silenceDb
//   clipped      samples at full scale in the hop: the microphone overloaded
//   harmonicity  the share of the window's spectrum that lies on the harmonics of the pitch;
//                breath noise and a second voice lower it
//   fundamental  the first harmonic's share of them: two voices that YIN hears as their common
//                subharmonic leave it empty
//   octave       the spectrum's word on octave errors: a pitch whose double (or triple…) carries
//                nearly all its harmonics' energy is a subharmonic (the note is that multiple);
//                a pitch whose lower octave has odd harmonics of its own is twice the note played
//                (taken down); at the top of the range the pitch is refined on the spectral peak
//
// Push takes any number of samples and hands back one Frame per completed hop. Nothing heard is
// kept beyond the analysis window.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct PitchFrame {
    double time = 0;          ///< seconds of the stream at the end of the hop
    float hz = 0;             ///< the pitch after the octave check; 0 when none was found
    float confidence = 0;     ///< aubio's confidence, 0…1
    float levelDb = -120;     ///< the hop's level
    bool clipped = false;     ///< the hop touched full scale
    float harmonicity = 0;    ///< 0…1, see above; 0 when there is no pitch
    float oddShare = 0;       ///< odd harmonics' share of the harmonics of `hz`
    float lowerOddShare = 0;  ///< the same for hz / 2 (energy a true lower octave would have)
    float fundamentalShare = 0;  ///< the first harmonic's share: a wind tone's is large; two
                                 ///< voices heard as their common subharmonic have none
};

class PitchTracker {
public:
    struct Options {
        int sampleRate = 48000;
        int window = 2048;              ///< samples analysed for each hop
        int hop = 256;                  ///< samples between two frames (5.3 ms at 48 kHz)
        std::string method = "yinfast";  ///< aubio's pitch method: YIN, computed with an FFT
        float silenceDb = -55;          ///< quieter hops give no pitch
        float tolerance = 0.15f;         ///< YIN's threshold on its difference function
    };

    explicit PitchTracker(const Options& options);
    PitchTracker() : PitchTracker(Options{}) {}
    ~PitchTracker();
    PitchTracker(const PitchTracker&) = delete;
    PitchTracker& operator=(const PitchTracker&) = delete;

    /// Analyses the samples; one frame per hop completed by them, in order.
    std::vector<PitchFrame> Push(const float* samples, std::size_t count);
    std::vector<PitchFrame> Push(const std::vector<float>& samples) { return Push(samples.data(), samples.size()); }
    /// False when aubio refused the options (logged); such a tracker finds no pitch.
    bool ok() const { return aubio_ != nullptr; }
    const Options& options() const { return options_; }

private:
    struct Aubio;  // aubio's objects and their buffers
    PitchFrame Analyse();
    // parity 0: all harmonics, 1: odd only
    float HarmonicEnergy(float hz, int parity, int lastHarmonic = 1 << 20) const;
    float Refined(float hz) const;

    Options options_;
    std::unique_ptr<Aubio> aubio_;
    std::vector<float> hopSamples_;  // the hop being filled
    std::vector<float> window_;      // the last `window` samples, oldest first
    std::vector<float> power_;       // power spectrum of the window, when a pitch was found
    std::size_t samplesSeen_ = 0;
};
