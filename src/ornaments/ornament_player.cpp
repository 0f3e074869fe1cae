/*
 * Steps through an ornament on a clock counted in beats and shows and sounds each step as its
 * start is reached. Play lays out parallel lists of clips and start beats and begins step 0;
 * Update moves the position on and calls Begin for each start passed; Begin shows the fingering,
 * then changes the clip. currentStep_ is the switch for it all: below 0, Update and Stop do
 * nothing.
 */
#include "ornaments/ornament_player.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_controller.h"
#include "display/output_controller.h"
#include "engine/core/frame_time.h"
#include "engine/platform/log.h"
#include "mode3d/hand_poses.h"
#include "mode3d/manager_3d_mode.h"

namespace {
// Float lengths summed in double: a start reached within this many beats counts as reached.
constexpr double kEpsilonBeats = 1e-6;
}  // namespace

void OrnamentPlayer::Awake() { source_ = &gameObject().AddComponent<engine::AudioSource>(); }

void OrnamentPlayer::Start() { AddMovingMarkers(); }

void OrnamentPlayer::AddMovingMarkers() {
    // Without a maker the ornaments still play, only without moving marks. Holes that have their
    // mark are passed over, so this can run at every Play.
    if (!addMovingMarker) return;
    auto add = [this](const std::vector<engine::Ref<engine::GameObject>>& holes) {
        for (auto& hole : holes)
            if (engine::GameObject* h = hole.get(); h && !h->FindChild(kMovingMarkerName)) addMovingMarker(*h);
    };
    if (OutputController* out = output.get()) add(out->holes);
    // Every family's 3D holes at once, so a flute switch later adds nothing.
    if (Manager3dMode* mode = Manager3dMode::Instance())
        for (const Manager3dMode::Instrument& instrument : mode->instruments) add(instrument.holes);
}

bool OrnamentPlayer::Play(const Flute& flute, std::size_t noteIndex, OrnamentKind kind, const std::string& homeHoles) {
    return Play(flute, OrnamentSteps(flute, noteIndex, kind), homeHoles);
}

bool OrnamentPlayer::Play(const Flute& flute, std::vector<OrnamentStep> steps, const std::string& homeHoles) {
    // Comes before the check for steps, so a Play that returns false has still ended the ornament
    // before it.
    Stop();
    if (steps.empty()) return false;
    steps_ = std::move(steps);
    clips_.clear();
    starts_.clear();
    beats_ = 0;
    for (const OrnamentStep& step : steps_) {
        auto note = std::find_if(flute.notes.begin(), flute.notes.end(), [&](const Note& n) { return n.name == step.note; });
        // A step whose note the flute lacks gets an empty name rather than no entry, as Begin uses
        // one index for steps_, clips_ and starts_.
        clips_.push_back(note != flute.notes.end() ? note->audioClipName : std::string());
        // Lengths 0.25, 0.25 and 0.5 give starts 0, 0.25 and 0.5, and beats_ ends at 1.
        starts_.push_back(beats_);
        beats_ += step.length;
    }
    homeHoles_ = homeHoles;
    AddMovingMarkers();  // holes handed to the display after the start (the 3D ones) too
    position_ = 0;
    startFrame_ = engine::Time::frameCount();
    Begin(0);
    return true;
}

void OrnamentPlayer::Stop(bool showHome) {
    // When idle the markers may show another note by now, so a Stop too many must not bring the
    // old home fingering back.
    if (currentStep_ < 0) return;
    currentStep_ = -1;
    if (engine::AudioSource* s = source_.get()) s->Stop();
    if (showHome)
        Show(homeHoles_, {});
    else
        ShowMoving({});
}

void OrnamentPlayer::SetSpeed(float speed) {
    // NaN needs its own test: both range comparisons are false for it, and clamp would hand it on
    // into position_.
    if (std::isnan(speed)) {
        engine::Log::Warning("Ornament speed NaN: full speed is used");
        speed = kMaxSpeed;
    } else if (speed < kMinSpeed || speed > kMaxSpeed) {
        engine::Log::Warning("Ornament speed " + std::to_string(speed) + " is outside 0.25-1: clamped");
    }
    speed_ = std::clamp(speed, kMinSpeed, kMaxSpeed);
}

void OrnamentPlayer::Update() {
    if (currentStep_ < 0 || engine::Time::frameCount() == startFrame_) return;
    // A frame of 0.02 s at speed 0.5 and 0.5 s a beat adds 0.02 beats. The lower bound keeps a
    // secondsPerBeat of zero from dividing by zero.
    position_ += static_cast<double>(engine::Time::unscaledDeltaTime()) * speed_ / std::max(secondsPerBeat, 1e-3f);
    // One long frame can pass several starts; the loop begins each of them in turn and leaves the
    // last one showing and sounding.
    while (currentStep_ >= 0) {
        const std::size_t next = static_cast<std::size_t>(currentStep_) + 1;
        if (next < steps_.size()) {
            if (position_ + kEpsilonBeats < starts_[next]) return;
            Begin(next);
            continue;
        }
        if (position_ + kEpsilonBeats < beats_) return;
        if (!loop) {
            Stop();
            return;
        }
        // With 2 beats in all, a position of 2.03 becomes 0.03, so repeats don't drift behind the
        // clock.
        position_ -= beats_;  // start over, keeping what this frame ran past the end
        Begin(0);
    }
}

void OrnamentPlayer::OnDisable() { Stop(); }

void OrnamentPlayer::Begin(std::size_t step) {
    currentStep_ = static_cast<int>(step);
    Show(steps_[step].holes, steps_[step].movingHoles);
    engine::AudioSource* source = source_.get();
    AudioController* audio = Singleton<AudioController>::Instance();
    // The fingering is shown by now and Update doesn't wait for the sound, so without a source or
    // controller the ornament runs on in silence.
    if (!source || !audio) return;
    if (auto clip = audio->GetSoundByName(clips_[step])) {
        source->clip = clip;
        source->Play();  // cuts off the step before: no gap, no overlap
    } else {
        // Otherwise the clip of the step before would sound on through this one.
        source->Stop();
        engine::Log::Info("Ornament step " + std::to_string(step) + ": no clip \"" + clips_[step] + "\"");
    }
}

void OrnamentPlayer::Show(const std::string& holes, const std::vector<int>& moving) {
    // Comes before the test for a display, so the 3D hands follow even when there is none.
    if (Manager3dMode* mode = Manager3dMode::Instance()) mode->PlayNote(holes);
    OutputController* out = output.get();
    if (!out) return;
    const auto covers = HandPoses::Covers(holes);
    for (int i = 0; i < static_cast<int>(out->holes.size()); ++i) {
        // Markers beyond the holes that the fingering describes are shown open.
        const auto cover = i < static_cast<int>(covers.size()) ? covers[static_cast<std::size_t>(i)] : HandPoses::Cover::Open;
        out->SetHoleState(i, cover != HandPoses::Cover::Open, cover == HandPoses::Cover::Half);
    }
    ShowMoving(moving);
}

void OrnamentPlayer::ShowMoving(const std::vector<int>& moving) {
    OutputController* out = output.get();
    if (!out) return;
    for (int i = 0; i < static_cast<int>(out->holes.size()); ++i)
        if (engine::GameObject* hole = out->holes[static_cast<std::size_t>(i)].get())
            if (engine::GameObject* mark = hole->FindChild(kMovingMarkerName))
                mark->SetActive(std::find(moving.begin(), moving.end(), i) != moving.end());
}
