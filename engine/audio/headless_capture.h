#pragma once
// HeadlessCapture: the microphone of the headless backend and of tests (see capture_device.h).
// It hears exactly what it is fed, on the virtual clock.
//
// Feeding. Feed appends mono samples, FeedClip a clip (two channels averaged, another rate
// resampled linearly; at the device's rate the clip's samples / 32768 exactly). What is fed
// waits until the device is open; after the fed samples it hears silence.
//
// The clock. While open, Advance(s) adds the frame's real seconds to a running total (double);
// the samples heard since Open are that total × frequency, rounded to the nearest sample (the
// total, not each frame, is rounded, as HeadlessAudio does), so 60 frames of 1/60 s hear
// exactly 48000 samples at 48 kHz. Read hands over what was heard and not yet read. Time does
// not run while the device is closed, and closing drops what was heard and not read (the fed
// samples not yet heard stay for the next Open).
//
// Faults, for tests of what a user sees: SetAvailability (no microphone, refused) makes Open
// fail; FailWhileOpen makes the next Read report that the device stopped.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/audio/capture_device.h"

namespace engine {

class AudioClip;

class HeadlessCapture : public CaptureDevice {
public:
    explicit HeadlessCapture(int frequency = 48000);

    bool Open() override;
    void Close() override;
    bool isOpen() const override { return open_; }
    bool Read(std::vector<float>& out) override;
    int frequency() const override { return frequency_; }
    void Advance(float unscaledSeconds) override;

    // Test and script controls --------------------------------------------------------------
    /// Appends samples to what the microphone will hear.
    void Feed(const std::vector<float>& samples);
    /// Appends a clip, mixed to mono and brought to the device's rate.
    void FeedClip(const AudioClip& clip);
    /// Fed samples not yet heard.
    std::size_t pending() const { return fed_.size(); }
    /// What the next Open meets: Fault::None (a working microphone, the default), NoDevice,
    /// Refused or Failed.
    void SetAvailability(Fault fault) { availability_ = fault; }
    /// The next Read reports that the device stopped (and closes it).
    void FailWhileOpen() { failNext_ = true; }
    /// Times Open succeeded (tests check that the microphone is opened only when asked).
    int opens() const { return opens_; }

private:
    int frequency_;
    bool open_ = false;
    Fault availability_ = Fault::None;
    bool failNext_ = false;
    int opens_ = 0;
    double seconds_ = 0;         // heard since Open
    std::int64_t heard_ = 0;     // samples heard since Open
    std::deque<float> fed_;      // fed, not yet heard
    std::vector<float> unread_;  // heard, not yet read
};

}  // namespace engine
