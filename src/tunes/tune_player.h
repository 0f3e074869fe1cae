#pragma once
// TunePlayer: plays a tune along on the chart. Each note sounds with the current instrument's
// clip and is shown through the main scene's own note setting (fingering, name, staff note and
// 3D hands follow); the tune is transposed for the instrument (see tab.h).
//
//   SetTune           the tune to play (stops what plays)
//   Play / Pause / Resume / Stop / TogglePlay
//   SetTempoPercent   25 %–200 % of the tune's tempo, at once, also while playing
//   countIn           one bar of clicks before the first note (and after Play only)
//   SetLoop(a, b)     play bars a to b over and over (written bar numbers); ClearLoop
//   onNote            the written note now sounding (index into Tune::written), -1 when stopped
//
// Time is the engine's game time: on the headless clock a test steps it exactly.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/callbacks.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "tunes/tab.h"
#include "tunes/tune.h"

class MainSceneController;

namespace tunes {

class TunePlayer : public engine::Component {
public:
    enum class State { Stopped, CountIn, Playing, Paused };
    static constexpr int kMinTempo = 25, kMaxTempo = 200;

    // Scene configuration -------------------------------------------------------------------
    /// The chart to follow; found in the scene when not set.
    engine::Ref<MainSceneController> mainScene;
    bool countIn = true;
    Transposition transposition = Transposition::FingeredTheSame;

    // Operations ----------------------------------------------------------------------------
    void SetTune(std::shared_ptr<const Tune> tune);
    const Tune* tune() const { return tune_.get(); }
    /// From the start of the tune (or of the loop), after the count-in when it is on.
    void Play();
    void Pause();
    void Resume();
    void Stop();
    /// Play when stopped, pause when playing, resume when paused.
    void TogglePlay();
    void SetTempoPercent(int percent);
    int tempoPercent() const { return tempo_; }
    /// False (and no loop) when the bars are not in the tune or b comes before a.
    bool SetLoop(int barA, int barB);
    void ClearLoop() { loop_.reset(); }
    std::optional<std::pair<int, int>> loop() const;

    State state() const { return state_; }
    /// Whole notes from the start of the tune; negative during the count-in.
    double position() const { return position_; }
    /// The played note last started (index into Tune::played), -1 before the first.
    int currentPlayed() const { return current_; }
    /// Its written note, -1 when none.
    int currentWritten() const;
    /// Its written bar, or the bar the loop starts at before the first note.
    int currentBar() const;
    /// Semitones the tune is moved by on the current instrument.
    int shift() const;
    /// Whether the tune's note `played` is outside the current instrument's range.
    bool OutOfRange(int played) const;
    /// Clicks of the count-in heard so far in this count-in (1 … beats per bar).
    int countInBeat() const { return countInBeat_; }

    engine::Callbacks<int> onNote;
    engine::Callbacks<State> onState;
    engine::Callbacks<int> onCountIn;

protected:
    void Awake() override;
    void Update() override;

private:
    struct Event {
        Rational start, length;
        int midi = -1;
        int played = -1;
        bool showsOnChart = true;  ///< grace notes and the later steps of a roll only sound
        int chartMidi = -1;        ///< what the chart shows for it (a roll: its note)
    };
    void BuildEvents();
    const Flute* builtFor_ = nullptr;  // the instrument the events' rolls were made for
    int builtShift_ = 0;
    /// Count-in clicks, the loop, the notes due by the current position.
    void Advance();
    void SetState(State s);
    void StartEvent(const Event& e);
    void SeekTo(double position);
    double WholeNotesPerSecond() const;
    const Flute* CurrentFlute() const;
    MainSceneController* Chart() const;
    double LoopStart() const;
    double LoopEnd() const;

    std::shared_ptr<const Tune> tune_;
    std::vector<Event> events_;
    std::size_t next_ = 0;
    State state_ = State::Stopped;
    State pausedFrom_ = State::Playing;
    double position_ = 0;
    double soundEnd_ = 0;  // position at which the sounding note ends
    int tempo_ = 100;
    int current_ = -1;
    int countInBeat_ = 0;
    std::optional<std::pair<int, int>> loop_;
    engine::Ref<engine::AudioSource> source_;
    std::shared_ptr<engine::AudioClip> click_;
};

}  // namespace tunes
