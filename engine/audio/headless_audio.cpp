// Placeholder until the headless mixer lands: nothing plays.
#include "engine/audio/headless_audio.h"

namespace engine {
namespace {
class SilentAudio : public AudioDevice {
public:
    Voice Play(const std::shared_ptr<AudioClip>&, float, bool) override { return 0; }
    void Stop(Voice) override {}
    bool IsPlaying(Voice) const override { return false; }
    void SetVolume(Voice, float) override {}
    float Time(Voice) const override { return 0; }
    void Advance(float) override {}
    int frequency() const override { return 48000; }
};
}  // namespace
std::unique_ptr<AudioDevice> MakeHeadlessAudio() { return std::make_unique<SilentAudio>(); }
}  // namespace engine
