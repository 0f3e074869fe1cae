/*
 * Plays a tune against frame time. BuildEvents flattens the played notes, with rolls expanded,
 * into a list sorted by start; Update moves position_, counted in whole notes, at the chosen
 * tempo, and Advance starts the events it has reached. A count-in is the same clock set before the
 * starting bar, so clicks and notes share one timeline. SetTune comes first, and Play rebuilds the
 * events if the instrument or shift has changed since. One audio source serves clicks and notes,
 * so a new sound cuts the one before.
 */
#include "tunes/tune_player.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "audio/audio_controller.h"
#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "scene/main_scene_controller.h"
#include "tunes/roll.h"

namespace tunes {

namespace {

/// A short wooden tick for the count-in, made once: 30 ms of a decaying 1.6 kHz tone.
std::shared_ptr<engine::AudioClip> MakeClick() {
    constexpr int kRate = 22050;
    // 661 samples; by the end the decay is down to exp(-4.8), under 1 %, so the clip closes
    // without an audible step.
    std::vector<std::int16_t> samples(kRate * 3 / 100);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        samples[i] = static_cast<std::int16_t>(12000.0 * std::exp(-t * 160.0) * std::sin(2 * 3.14159265358979 * 1600 * t));
    }
    return engine::AudioClip::Create("TuneCountIn", kRate, 1, std::move(samples));
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

void TunePlayer::Awake() {
    source_ = &gameObject().AddComponent<engine::AudioSource>();
    click_ = MakeClick();
}

MainSceneController* TunePlayer::Chart() const {
    if (MainSceneController* m = mainScene.get()) return m;
    return engine::Engine::Current().FindObjectOfType<MainSceneController>();
}

// Null until the main scene is ready; shift() is then 0 and OutOfRange() false, so no note is
// marked for want of an instrument.
const Flute* TunePlayer::CurrentFlute() const {
    const MainSceneController* m = Chart();
    return m && m->ready() ? m->currentFlute : nullptr;
}

int TunePlayer::shift() const {
    const Flute* f = CurrentFlute();
    return tune_ && f ? ShiftFor(*tune_, *f, transposition) : 0;
}

bool TunePlayer::OutOfRange(int played) const {
    const Flute* f = CurrentFlute();
    if (!tune_ || !f || played < 0 || played >= static_cast<int>(tune_->played.size())) return false;
    return NoteFor(*f, tune_->played[static_cast<std::size_t>(played)].midi + shift()) == nullptr;
}

void TunePlayer::SetTune(std::shared_ptr<const Tune> tune) {
    // Stopping first lets listeners get their -1 while the old tune is still in place. The loop
    // goes too, since its bar numbers belong to that tune.
    Stop();
    tune_ = std::move(tune);
    loop_.reset();
    BuildEvents();
}

void TunePlayer::BuildEvents() {
    events_.clear();
    if (!tune_) return;
    // Rolls are the instrument's own: made again when it or the transposition changes.
    builtFor_ = CurrentFlute();
    builtShift_ = shift();
    for (std::size_t i = 0; i < tune_->played.size(); ++i) {
        const PlayedNote& n = tune_->played[i];
        const int index = static_cast<int>(i);
        if (n.roll) {
            // Only the first step of a roll moves the chart, and it shows the main note's pitch
            // even if the step itself sounds another.
            bool first = true;
            for (const PlayedStep& s : RollSteps(n, builtFor_, builtShift_)) {
                events_.push_back({n.start + s.offset, s.length, s.midi, index, first, n.midi});
                first = false;
            }
        } else {
            events_.push_back({n.start, n.length, n.midi, index, !n.grace, n.midi});
        }
    }
    // Stable, so events with equal starts keep the order in which they are played.
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.start < b.start; });
}

void TunePlayer::SetState(State s) {
    if (s == state_) return;
    state_ = s;
    onState.Invoke(s);
}

// With 120 quarter notes a minute a whole note lasts 2 s, which gives 0.5 at 100 % and 0.25 at 50
// %.
double TunePlayer::WholeNotesPerSecond() const {
    if (!tune_) return 0;
    return tempo_ / 100.0 / tune_->SecondsPerWholeNote();
}

void TunePlayer::SetTempoPercent(int percent) { tempo_ = std::clamp(percent, kMinTempo, kMaxTempo); }

// Bar barB must be played at or after the first playing of barA. A reversed pair leaves the
// present loop alone, while a bar that isn't found clears it.
bool TunePlayer::SetLoop(int barA, int barB) {
    if (!tune_ || barB < barA) return false;
    const auto& bars = tune_->playedBars;
    auto a = std::find_if(bars.begin(), bars.end(), [&](const PlayedBar& b) { return b.bar == barA; });
    if (a == bars.end() || std::none_of(a, bars.end(), [&](const PlayedBar& b) { return b.bar == barB; })) {
        engine::Log::Warning("A loop from bar " + std::to_string(barA) + " to bar " + std::to_string(barB) +
                             " is not in the tune \"" + tune_->title + "\"; no loop");
        loop_.reset();
        return false;
    }
    loop_ = std::make_pair(barA, barB);
    return true;
}

std::optional<std::pair<int, int>> TunePlayer::loop() const { return loop_; }

double TunePlayer::LoopStart() const {
    if (!tune_ || !loop_) return 0;
    for (const PlayedBar& b : tune_->playedBars)
        if (b.bar == loop_->first) return b.start.ToDouble();
    return 0;
}

// Takes the first playing of the last bar that starts no earlier than the loop. With bars played 1
// 2 1 3, a loop from 1 to 3 therefore runs through the repeat.
double TunePlayer::LoopEnd() const {
    if (!tune_) return 0;
    if (!loop_) return tune_->playedLength.ToDouble();
    const double start = LoopStart();
    for (const PlayedBar& b : tune_->playedBars)
        if (b.bar == loop_->second && b.start.ToDouble() >= start) return b.end.ToDouble();
    return tune_->playedLength.ToDouble();
}

// The small tolerance keeps an event that starts exactly at the position from being skipped
// through rounding in the doubles.
void TunePlayer::SeekTo(double position) {
    position_ = position;
    next_ = 0;
    while (next_ < events_.size() && events_[next_].start.ToDouble() < position - 1e-9) ++next_;
}

void TunePlayer::Play() {
    if (tune_ && (CurrentFlute() != builtFor_ || shift() != builtShift_)) BuildEvents();
    if (!tune_ || events_.empty()) return;
    if (source_) source_->Stop();
    current_ = -1;
    countInBeat_ = 0;
    const double start = LoopStart();
    // In 6/8 this is two beats of 3/8, so the clock begins 3/4 of a whole note early.
    const double countInLength = countIn ? (tune_->meter.beat() * Rational(tune_->meter.beatsPerBar())).ToDouble() : 0;
    // SeekTo chooses the first event from the real start; position_ is moved back only afterwards,
    // so the count-in doesn't change which note comes first.
    SeekTo(start);
    position_ = start - countInLength;
    soundEnd_ = position_;
    SetState(countInLength > 0 ? State::CountIn : State::Playing);
    // Called at once so the first click or note doesn't wait for the next frame.
    Advance();
}

void TunePlayer::Pause() {
    if (state_ != State::Playing && state_ != State::CountIn) return;
    // Remembered so that Resume returns to an unfinished count-in with its beats still counted.
    pausedFrom_ = state_;
    if (source_) source_->Stop();
    SetState(State::Paused);
}

void TunePlayer::Resume() {
    if (state_ != State::Paused) return;
    // The note that was sounding is heard again, so the player finds their place.
    if (pausedFrom_ == State::Playing && current_ >= 0) {
        // The clip starts afresh but still ends at the note's original end, since position_ has
        // not moved. Grace notes and later steps of a roll are not restarted.
        for (const Event& e : events_)
            if (e.played == current_ && e.showsOnChart && position_ < (e.start + e.length).ToDouble()) {
                StartEvent(e);
                break;
            }
    }
    SetState(pausedFrom_);
}

void TunePlayer::Stop() {
    if (source_) source_->Stop();
    // onNote(-1) goes out only on a real stop, so calling Stop again is silent.
    const bool was = state_ != State::Stopped;
    SetState(State::Stopped);
    if (was) {
        current_ = -1;
        onNote.Invoke(-1);
    }
}

void TunePlayer::TogglePlay() {
    switch (state_) {
        case State::Stopped: Play(); break;
        case State::Paused: Resume(); break;
        default: Pause(); break;
    }
}

int TunePlayer::currentWritten() const {
    if (!tune_ || current_ < 0 || current_ >= static_cast<int>(tune_->played.size())) return -1;
    return tune_->played[static_cast<std::size_t>(current_)].written;
}

int TunePlayer::currentBar() const {
    if (!tune_) return 0;
    if (current_ >= 0 && current_ < static_cast<int>(tune_->played.size())) return tune_->played[static_cast<std::size_t>(current_)].bar;
    if (loop_) return loop_->first;
    return tune_->playedBars.empty() ? 1 : tune_->playedBars.front().bar;
}

// The chart and the listeners are served before the checks on sound, so a note that can't sound
// still moves the display.
void TunePlayer::StartEvent(const Event& e) {
    const Flute* flute = CurrentFlute();
    const Note* note = flute ? NoteFor(*flute, e.midi + shift()) : nullptr;
    if (e.showsOnChart) {
        current_ = e.played;
        if (const Note* shown = flute ? NoteFor(*flute, e.chartMidi + shift()) : nullptr)
            if (MainSceneController* chart = Chart()) chart->SetNoteByName(shown->name);
        onNote.Invoke(currentWritten());
    }
    soundEnd_ = (e.start + e.length).ToDouble();
    if (!source_) return;
    // Comes before the early returns, so the previous note doesn't ring on under a silent one.
    source_->Stop();
    if (!note) return;  // out of range: nothing sounds, the tune view marks it
    AudioController* audio = engine::Engine::Current().FindObjectOfType<AudioController>();
    if (!audio) return;
    auto clip = audio->sounds.find(Lower(note->audioClipName));
    if (clip == audio->sounds.end() || !clip->second) return;
    source_->clip = clip->second;
    source_->loop = false;
    source_->Play();
}

void TunePlayer::Update() {
    if (state_ != State::Playing && state_ != State::CountIn) return;
    position_ += static_cast<double>(engine::Time::deltaTime()) * WholeNotesPerSecond();
    Advance();
}

void TunePlayer::Advance() {
    if (!tune_) return;
    if (state_ == State::CountIn) {
        // One click a beat; the beats are counted back from the first note.
        const double beat = tune_->meter.beat().ToDouble();
        const double start = LoopStart();
        const int beats = tune_->meter.beatsPerBar();
        // In 6/8 from position 0 the clock starts at -0.75: that gives 1 beat heard, and at -0.375
        // it gives 2. The tolerance keeps floor from landing one beat short.
        const int heard = std::min(beats, static_cast<int>(std::floor((position_ - (start - beats * beat)) / beat + 1e-9)) + 1);
        // A long frame can cross several beats, and each is reported; once the start is reached,
        // clicks still due are dropped.
        while (countInBeat_ < heard && position_ < start) {
            ++countInBeat_;
            if (source_ && click_) {
                source_->Stop();
                source_->clip = click_;
                source_->Play();
            }
            onCountIn.Invoke(countInBeat_);
        }
        if (position_ < start - 1e-9) return;
        // No return here, so the first note starts in the same frame that ends the count-in.
        SetState(State::Playing);
    }
    // Checked before notes are started, so an event that begins right at a loop's end, in the bar
    // after it, stays unplayed.
    const double end = LoopEnd();
    if (position_ >= end - 1e-9) {
        if (loop_) {
            const double over = position_ - end;
            SeekTo(LoopStart() + over);
        } else {
            Stop();
            return;
        }
    }
    // Every note that began by now starts (in a long frame several: the last one is heard).
    while (next_ < events_.size() && events_[next_].start.ToDouble() <= position_ + 1e-9) StartEvent(events_[next_++]);
    // Cuts a clip that is longer than its note, which is what makes rests silent.
    if (source_ && source_->isPlaying() && position_ >= soundEnd_ - 1e-9) source_->Stop();
}

}  // namespace tunes
