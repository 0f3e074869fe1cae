#pragma once
// OrnamentPlayer: plays an ornament's steps on the virtual clock — the display's hole markers
// take each step's fingering with the moving finger's hole marked in a colour of its own, the
// 3D hands (when the 3D edition is there) take the same pose, and each step sounds its note's
// clip, cut off where the next step begins, so graces are short and nothing leaves a gap.
//
//   Play / Stop / IsPlaying   one ornament at a time; a new Play replaces the one playing
//   SetSpeed / speed          25 %–100 % of full speed, clamped (a beat lasts secondsPerBeat at
//                             100 %); a change applies from the next frame on
//   loop                      start over after the last step, until Stop
//   currentStep               the step showing, -1 when idle
//
// Timing: steps are placed in beats; each frame moves the position on by the frame's real
// (unscaled) seconds × speed / secondsPerBeat, as sounds run on real time. The first step
// shows at once, in the frame Play is called; that frame's time does not count. A step begins
// in the first frame whose position reaches its start. When the ornament ends (or Stop) the
// markers, the moving marks and the hands go back to `homeHoles` and the sound stops.
//
// Moving marks: each hole marker gets a child "Moving", made by `addMovingMarker` (scene
// content: a ring in 2D, a ring on the tube in 3D) when the player starts and for any hole the
// display has been handed since, shown while the step moves that hole.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/flute.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "ornaments/ornament_steps.h"

class OutputController;

class OrnamentPlayer : public engine::Component {
public:
    static constexpr float kMinSpeed = 0.25f, kMaxSpeed = 1.0f;
    static constexpr const char* kMovingMarkerName = "Moving";

    // Scene configuration -------------------------------------------------------------------
    engine::Ref<OutputController> output;  ///< whose hole markers show the steps
    float secondsPerBeat = 0.5f;           ///< a beat at full speed: 120 beats a minute
    /// Gives a hole marker its child "Moving" (not shown); called once per marker lacking it.
    std::function<void(engine::GameObject& hole)> addMovingMarker;
    bool loop = false;

    /// Plays note `noteIndex`'s ornament of `kind`; false (nothing plays) when the note does
    /// not take it. `homeHoles` is the fingering shown before and after.
    bool Play(const Flute& flute, std::size_t noteIndex, OrnamentKind kind, const std::string& homeHoles);
    /// Plays these steps; clips are those of `flute`'s notes named by the steps.
    bool Play(const Flute& flute, std::vector<OrnamentStep> steps, const std::string& homeHoles);
    /// Ends the ornament; with `showHome` the markers and the hands go back to the home
    /// fingering, without it they are left to whoever shows the next note.
    void Stop(bool showHome = true);
    bool IsPlaying() const { return currentStep_ >= 0; }
    int currentStep() const { return currentStep_; }
    const std::vector<OrnamentStep>& steps() const { return steps_; }

    /// Clamped to kMinSpeed…kMaxSpeed (a value outside is warned; NaN gives full speed).
    void SetSpeed(float speed);
    float speed() const { return speed_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Show(const std::string& holes, const std::vector<int>& moving);
    void ShowMoving(const std::vector<int>& moving);
    void Begin(std::size_t step);
    void AddMovingMarkers();

    std::vector<OrnamentStep> steps_;
    std::vector<std::string> clips_;   // clip name of each step's note
    std::vector<double> starts_;       // beat at which each step begins
    double beats_ = 0;                 // the whole ornament
    double position_ = 0;              // beats since the (last) start
    std::int64_t startFrame_ = -1;
    int currentStep_ = -1;
    float speed_ = kMaxSpeed;
    std::string homeHoles_;
    engine::Ref<engine::AudioSource> source_;
};
