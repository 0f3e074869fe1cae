#pragma once
// ListenController: Listen and Follow on the main screen.
//
//   Listen   the microphone opens; what it hears goes through the tracker and the judge against
//            the chart's current note and instrument; the meter shows the cents and the verdict
//            text says what was heard (in tune, sharp or flat by N cents, an octave high or low,
//            another note, named in the current convention)
//   Follow   listening too, and the chart goes to each note the player holds that the current
//            instrument has (fingering, name, staff, 3D hands: the chart's own note change)
//
// The microphone is open only while Listen is on (turning Listen off also ends Follow; turning
// Follow on turns Listen on). No microphone, a refused permission or a device that stops: the
// verdict text says so in the current language and Listen turns itself off. What is heard is
// analysed as it comes and forgotten; nothing is stored or sent. While listening, a routine
// asks for every frame, so the window loop does not sleep between the microphone's buffers.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "listen/listen_meter.h"
#include "listen/note_judge.h"
#include "listen/pitch_tracker.h"

class MainSceneController;

class ListenController : public engine::Component {
public:
    // Scene configuration -------------------------------------------------------------------
    engine::Ref<engine::Button> btnListen;
    engine::Ref<engine::Button> btnFollow;
    engine::Ref<engine::GameObject> meterObject;  ///< shown while listening
    engine::Ref<ListenMeter> meter;
    engine::Ref<engine::Text> txtListenVerdict;
    glm::vec4 onColor{0.85f, 0.51f, 0.17f, 1};
    glm::vec4 offColor{0.12f, 0.34f, 0.38f, 1};

    // Operations ----------------------------------------------------------------------------
    void SetListening(bool on);
    void SetFollowing(bool on);
    bool listening() const { return listening_; }
    bool following() const { return following_; }
    const NoteJudge& judge() const { return judge_; }
    /// The phrase key of what the verdict text shows now ("Listen in tune", …; empty: nothing).
    const std::string& shownPhrase() const { return shownPhrase_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Listen();  // one frame's hearing
    void ShowHeard();
    void Follow(const HeardNote& heard);
    void ShowPhrase(const std::string& key, const std::string& value = {});
    void Paint();
    JudgeTarget TargetNow() const;
    std::string NameInConvention(int midi) const;
    MainSceneController* Chart() const;

    bool listening_ = false;
    bool following_ = false;
    std::unique_ptr<PitchTracker> tracker_;  // made when the microphone opens, at its rate
    NoteJudge judge_;
    std::vector<float> samples_;
    engine::RoutineHandle everyFrame_;
    std::string shownPhrase_;
};
