/*
 * Turns what the microphone hears into a verdict on screen and, when following, into moves of the
 * chart. SetListening is the only place where listening_ changes: it opens or closes the device
 * and makes or drops the tracker, the judge and the routine that go with it. While listening,
 * Update calls Listen, which passes samples to the tracker, its pitch frames to the judge, and the
 * judge's held note to Follow and ShowHeard. following_ is true only while listening_ is.
 */
#include "listen/listen_controller.h"

#include <cmath>
#include <cstdio>

#include "catalogue/flute.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "listen/pitch_math.h"
#include "scene/main_scene_controller.h"

namespace {

// Never ends by itself, so SetListening has to stop it through everyFrame_ when listening ends.
engine::Routine EveryFrame() {
    for (;;) co_await engine::NextFrame{};
}

// Reads the leading integer, so "60" gives 60. Empty or non-numeric text gives nothing, which
// leaves the note out of the range and unable to match a heard note.
std::optional<int> MidiOfNote(const Note& note) {
    int midi = 0;
    if (std::sscanf(note.midiNumber.c_str(), "%d", &midi) != 1) return std::nullopt;
    return midi;
}

}  // namespace

void ListenController::Awake() {
    // The click handlers hold a Ref and test it on each click, so a click does nothing once the
    // Ref yields no controller.
    engine::Ref<ListenController> self(this);
    if (engine::Button* b = btnListen.get())
        b->onClick.Add([self] {
            if (ListenController* c = self.get()) c->SetListening(!c->listening());
        });
    if (engine::Button* b = btnFollow.get())
        b->onClick.Add([self] {
            if (ListenController* c = self.get()) c->SetFollowing(!c->following());
        });
}

void ListenController::Start() { Paint(); }

// A disabled controller gets no Update to read the samples, so the microphone is closed here. When
// listening is already off this does nothing.
void ListenController::OnDisable() { SetListening(false); }

// Looked up on every call and possibly null, so each caller checks the result.
MainSceneController* ListenController::Chart() const {
    return engine::Engine::Current().FindObjectOfType<MainSceneController>();
}

void ListenController::SetListening(bool on) {
    if (on == listening_) return;
    engine::CaptureDevice& microphone = engine::Engine::Current().capture();
    if (on) {
        if (!microphone.Open()) {
            using Fault = engine::CaptureDevice::Fault;
            // listening_ is still false here, so a SetFollowing(true) that led to this call also
            // ends with following off.
            following_ = false;
            ShowPhrase(microphone.fault() == Fault::NoDevice  ? "Listen no microphone"
                       : microphone.fault() == Fault::Refused ? "Listen refused"
                                                              : "Listen failed");
            Paint();
            return;
        }
        PitchTracker::Options options;
        options.sampleRate = microphone.frequency();
        // The window and hop keep their length in time at other rates (a power of two).
        const int window = microphone.frequency() >= 64000 ? 4096 : microphone.frequency() >= 32000 ? 2048 : 1024;
        // At 48000 Hz the window is 2048 samples, about 43 ms, and the hop 256, about 5 ms. At
        // 96000 Hz both double in samples and last the same time.
        options.window = window;
        options.hop = window / 8;
        tracker_ = std::make_unique<PitchTracker>(options);
        NoteJudge::Options judging;
        // Half a window in seconds, about 21 ms at 48000 Hz. The judge takes it off the time of a
        // note's first tone to get the note's start.
        judging.onsetLeadSeconds = window / 2.0 / options.sampleRate;
        // A new judge forgets the notes and the target of the last session; Listen sets the target
        // again before it pushes frames.
        judge_ = NoteJudge(judging);
        listening_ = true;
        everyFrame_ = StartRoutine(EveryFrame());
        ShowPhrase("Listen waiting");
    } else {
        microphone.Close();
        listening_ = false;
        following_ = false;
        tracker_.reset();
        samples_.clear();
        StopRoutine(everyFrame_);
        ShowPhrase("");
    }
    Paint();
}

void ListenController::SetFollowing(bool on) {
    if (on && !listening_) SetListening(true);
    // Read after SetListening, which may have failed to open the microphone. Turning following off
    // leaves listening on.
    following_ = on && listening_;
    Paint();
}

void ListenController::Update() {
    if (listening_) Listen();
}

// Gives the lowest and highest note of the flute and, unless following, the chart's note. Without
// a flute or a readable note number the target keeps its defaults.
JudgeTarget ListenController::TargetNow() const {
    JudgeTarget target;
    MainSceneController* chart = Chart();
    if (!chart || !chart->currentFlute) return target;
    bool any = false;
    for (const Note& note : chart->currentFlute->notes)
        if (auto midi = MidiOfNote(note)) {
            // The first readable note sets both bounds, so the defaults of JudgeTarget never mix
            // into the minimum and maximum.
            target.lowMidi = any ? std::min(target.lowMidi, *midi) : *midi;
            target.highMidi = any ? std::max(target.highMidi, *midi) : *midi;
            any = true;
        }
    if (!any) target = {};
    // Following, the player leads: the heard note is judged against itself, not the chart's.
    if (!following_ && chart->currentNote) target.chartMidi = MidiOfNote(*chart->currentNote);
    return target;
}

void ListenController::Listen() {
    engine::CaptureDevice& microphone = engine::Engine::Current().capture();
    if (!microphone.Read(samples_)) {
        // Turning off blanks the phrase, so the failure has to be shown after it.
        SetListening(false);
        ShowPhrase("Listen failed");
        return;
    }
    // Set before the frames are pushed, so that they are judged against the note the chart shows
    // now.
    judge_.SetTarget(TargetNow());
    if (tracker_)
        for (const PitchFrame& frame : tracker_->Push(samples_)) judge_.Push(frame);
    samples_.clear();
    // Taking the ended notes also empties the judge's list, which would otherwise grow as long as
    // listening lasts.
    judge_.TakeEnded();  // only the note being held matters on screen
    if (following_ && judge_.heard()) Follow(*judge_.heard());
    ShowHeard();
}

void ListenController::Follow(const HeardNote& heard) {
    MainSceneController* chart = Chart();
    if (!chart || !chart->currentFlute || !chart->currentNote) return;
    // Listen calls this every frame while a note is held; without this test the chart would be set
    // to the same note again each time. A current note without a readable number never matches, so
    // the chart may still move away from it.
    if (MidiOfNote(*chart->currentNote) == heard.midi) return;
    // When several notes share the number, the first in the flute's list is taken.
    for (const Note& note : chart->currentFlute->notes)
        if (MidiOfNote(note) == heard.midi) {
            chart->SetNoteByName(note.name);
            return;
        }
}

void ListenController::ShowHeard() {
    const std::optional<HeardNote>& heard = judge_.heard();
    ListenMeter* m = meter.get();
    if (!heard) {
        if (m) m->Show(std::nullopt);
        ShowPhrase(judge_.clipping() ? "Listen too loud" : "Listen waiting");
        return;
    }
    // The bar is the charted note's tuning: an octave or another note is said, not metered.
    const bool onTheBar = heard->verdict == VerdictKind::InTune || heard->verdict == VerdictKind::Sharp ||
                          heard->verdict == VerdictKind::Flat;
    if (m) m->Show(onTheBar ? std::optional<float>(heard->centsFromTarget) : std::nullopt);
    // The sign is dropped because the phrase already says sharp or flat: -12.4 cents is shown as
    // 12.
    const std::string cents = std::to_string(static_cast<int>(std::lround(std::fabs(heard->centsFromTarget))));
    switch (heard->verdict) {
        case VerdictKind::InTune: ShowPhrase("Listen in tune"); break;
        case VerdictKind::Sharp: ShowPhrase("Listen sharp", cents); break;
        case VerdictKind::Flat: ShowPhrase("Listen flat", cents); break;
        case VerdictKind::OctaveHigh: ShowPhrase("Listen octave high"); break;
        case VerdictKind::OctaveLow: ShowPhrase("Listen octave low"); break;
        case VerdictKind::OtherNote: {
            ShowPhrase("Listen other note", NameInConvention(heard->midi));
            break;
        }
    }
}

// The heard note's name as the chart shows it when the instrument has the note (the current
// convention, spelled by the instrument's key, written or sounding); else the convention's own
// name for it, looked up quietly (a note heard beyond the convention's names is no error); else
// its catalogue name.
std::string ListenController::NameInConvention(int midi) const {
    const std::string name = Pitch::NameOf(midi);
    MainSceneController* chart = Chart();
    if (!chart) return name;
    if (chart->currentFlute)
        for (const Note& note : chart->currentFlute->notes)
            if (note.name == name) {
                std::string shown = chart->GetNoteNameWithCurrentNaming(name);
                return shown.empty() ? name : shown;
            }
    const auto index = static_cast<std::size_t>(chart->currentNamingConventionIndex);
    // The sign is tested on the original index, since a negative one turns into a huge value in
    // the cast.
    if (chart->currentNamingConventionIndex < 0 || index >= chart->namingProperties.size()) return name;
    for (const NamingItem& item : chart->namingProperties[index].notes)
        if (item.name == name && !item.nameByConvention.empty()) return item.nameByConvention;
    return name;
}

// Records the key even when there is no text object, so shownPhrase() stays right. The first "{0}"
// of the translated line becomes the value. ShowHeard calls this every frame, so the text is set
// only when the key or the finished line differs; an empty line hides the object.
void ListenController::ShowPhrase(const std::string& key, const std::string& value) {
    const bool same = key == shownPhrase_;
    shownPhrase_ = key;
    engine::Text* text = txtListenVerdict.get();
    if (!text) return;
    std::string line = key.empty() ? std::string() : engine::Engine::Current().localization().Text(key);
    if (const auto at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, value);
    if (!same || text->text() != line) text->SetText(line);
    text->gameObject().SetActive(!line.empty());
}

// Derives button colours and meter visibility from the two flags alone, so it has to run after
// they change.
void ListenController::Paint() {
    if (engine::Button* b = btnListen.get())
        if (auto* image = b->GetComponent<engine::Image>()) image->SetColor(listening_ ? onColor : offColor);
    if (engine::Button* b = btnFollow.get())
        if (auto* image = b->GetComponent<engine::Image>()) image->SetColor(following_ ? onColor : offColor);
    if (engine::GameObject* m = meterObject.get()) m->SetActive(listening_);
}
