#pragma once
// HeadlessAudio: the audio device of the headless backend and of tests (see audio_device.h).
// No sound card: voices run on the virtual clock, and what would be heard can be captured.
//
// The clock. Advance(s) adds the frame's real seconds to a running total (double); the clock
// in output frames is that total × frequency, rounded to the nearest frame. Rounding the total
// (not each frame) keeps float frame times from drifting: 90 frames of 1/60 s are 72000
// frames at 48 kHz exactly.
//
// A voice. Play, called anywhere in a frame before Advance (or between two Steps), starts the
// voice at the clock of the frame's start: the frame's own Advance already plays its first
// frameSeconds. A clip of L seconds is playing while the frames played since its start are
// fewer than L × frequency (a clip at another rate counts its length rounded up to whole
// output frames), i.e. it stops in the Advance whose summed frame times reach L. A looping
// voice plays until stopped. Stop silences the voice from the current frame on (the frame's
// Advance plays nothing of it). SetVolume applies from the current frame on.
//
// Capture. While SetCapture(true), every Advance appends what would be heard: stereo
// interleaved float frames at frequency(), the sum of the voices × their volumes, not
// clipped, a mono clip on both channels, clips at other rates resampled linearly. TakeMixed
// hands back and forgets what was captured. Off by default, to spare memory in long runs.
//
// Play log. While SetPlayLog(true), every voice started is noted with its clip's name and its
// start on the clock, and its stop when Stop silences it: what was played when, without
// reading samples. TakePlayed hands back and forgets the notes. Off by default, as capture is.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

class HeadlessAudio : public AudioDevice {
public:
    static constexpr int kChannels = 2;  ///< captured frames are stereo

    explicit HeadlessAudio(int frequency = 48000);

    Voice Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetVolume(Voice voice, float volume) override;
    float Time(Voice voice) const override;
    int frequency() const override { return frequency_; }

    /// Output frames since the device was made (the clock described above).
    std::int64_t clock() const { return clock_; }
    /// Starts (clearing what was kept) or stops capturing the mix.
    void SetCapture(bool on);
    bool capturing() const { return capturing_; }
    /// The samples captured since capture began or the last TakeMixed (stereo interleaved).
    std::vector<float> TakeMixed();
    /// One voice started while the play log was on.
    struct PlayedVoice {
        Voice voice = 0;
        std::string clip;         ///< the clip's name
        std::int64_t start = 0;   ///< clock at its start, output frames
        std::int64_t stop = -1;   ///< clock when Stop silenced it; -1 while it was not stopped
        double startSeconds(int frequency) const { return static_cast<double>(start) / frequency; }
    };
    /// Starts (clearing what was noted) or stops noting the voices played.
    void SetPlayLog(bool on);
    /// The voices noted since the log began or the last TakePlayed, in starting order.
    std::vector<PlayedVoice> TakePlayed();
    /// Voices the device still keeps (playing ones; ended ones go in Advance).
    std::size_t VoiceCount() const { return voices_.size(); }

protected:
    void AdvanceClock(float unscaledSeconds) override;

private:
    struct VoiceState {
        Voice id = 0;
        std::shared_ptr<AudioClip> clip;
        std::shared_ptr<const std::vector<std::int16_t>> samples;  // taken when first mixed
        std::int64_t start = 0;   // clock at its start
        std::int64_t length = 0;  // output frames of one pass of the clip
        float volume = 1;
        bool loop = false;
    };
    template <class Voices>
    static auto* FindIn(Voices& voices, Voice voice);  // const or not, as `voices` is
    bool Sounding(const VoiceState& v, std::int64_t at) const;
    void Mix(VoiceState& v, std::int64_t from, std::int64_t to);

    int frequency_;
    double seconds_ = 0;  // summed frame times
    std::int64_t clock_ = 0;
    Voice lastVoice_ = 0;
    std::vector<VoiceState> voices_;
    bool capturing_ = false;
    std::int64_t captureStart_ = 0;  // clock at mixed_[0]
    std::vector<float> mixed_;
    bool logging_ = false;
    std::vector<PlayedVoice> played_;
};

/// The engine's default device.
std::unique_ptr<HeadlessAudio> MakeHeadlessAudio(int frequency = 48000);

}  // namespace engine
