/*
 * Hands prepared samples to the caller as microphone input, at the pace of the frame times given
 * to Advance. Samples cross two queues: Feed and FeedClip fill the first, Advance moves them to
 * the second as time passes, and Read empties the second into the caller's vector. While the
 * device is closed, Advance moves nothing and Read returns true without adding anything.
 */
#include "engine/audio/headless_capture.h"

#include <cmath>

#include "engine/audio/audio_clip.h"

namespace engine {

HeadlessCapture::HeadlessCapture(int frequency) : frequency_(frequency > 0 ? frequency : 48000) {}

bool HeadlessCapture::Open() {
    if (open_) return true;
    switch (availability_) {
        case Fault::None: break;
        case Fault::NoDevice: SetFault(Fault::NoDevice, "there is no microphone"); return false;
        case Fault::Refused: SetFault(Fault::Refused, "access to the microphone was refused"); return false;
        case Fault::Failed: SetFault(Fault::Failed, "the microphone cannot be opened"); return false;
    }
    SetFault(Fault::None, {});
    open_ = true;
    // A failure requested before Open is forgotten here, so FailWhileOpen has to follow Open.
    failNext_ = false;
    // Both counters restart together: with an old heard_ and a new seconds_, the device would stay
    // mute until the time caught up.
    seconds_ = 0;
    heard_ = 0;
    ++opens_;
    return true;
}

void HeadlessCapture::Close() {
    open_ = false;
    unread_.clear();
}

bool HeadlessCapture::Read(std::vector<float>& out) {
    if (!open_) return true;
    // The failure is reported once: Close drops the unread samples, and later Reads return true on
    // the closed device.
    if (failNext_) {
        failNext_ = false;
        Close();
        SetFault(Fault::Failed, "the microphone stopped");
        return false;
    }
    out.insert(out.end(), unread_.begin(), unread_.end());
    unread_.clear();
    return true;
}

void HeadlessCapture::Advance(float unscaledSeconds) {
    if (!open_) return;
    if (unscaledSeconds > 0) seconds_ += unscaledSeconds;  // NaN and negative frames: no time
    // At 48000 Hz, frames of 0.00001 s give totals of 0.48, 0.96 and 1.44 samples, so 0, 1 and 1
    // heard.
    const auto total = static_cast<std::int64_t>(std::llround(seconds_ * frequency_));
    for (; heard_ < total; ++heard_) {
        if (fed_.empty()) {
            unread_.push_back(0.0f);
            continue;
        }
        unread_.push_back(fed_.front());
        fed_.pop_front();
    }
}

void HeadlessCapture::Feed(const std::vector<float>& samples) { fed_.insert(fed_.end(), samples.begin(), samples.end()); }

void HeadlessCapture::FeedClip(const AudioClip& clip) {
    const auto samples = clip.Samples(false);
    const int channels = clip.channels();
    const std::size_t frames = samples->size() / static_cast<std::size_t>(channels);
    auto mono = [&](std::size_t i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += (*samples)[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        return sum / static_cast<float>(channels) / 32768.0f;
    };
    if (frames == 0) return;
    if (clip.frequency() == frequency_) {
        for (std::size_t i = 0; i < frames; ++i) fed_.push_back(mono(i));
        return;
    }
    const double step = static_cast<double>(clip.frequency()) / frequency_;
    // A 24000 Hz clip of 3 frames on a 48000 Hz device has step 0.5 and gives 6 samples, at
    // positions 0 to 2.5; the last blends frame 2 with silence.
    const auto out = static_cast<std::size_t>(std::ceil(static_cast<double>(frames) / step));
    for (std::size_t n = 0; n < out; ++n) {
        const double pos = static_cast<double>(n) * step;
        const auto i = static_cast<std::size_t>(pos);
        const auto t = static_cast<float>(pos - static_cast<double>(i));
        const float next = i + 1 < frames ? mono(i + 1) : 0.0f;
        fed_.push_back(mono(i) * (1 - t) + next * t);
    }
}

}  // namespace engine
