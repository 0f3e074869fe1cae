/*
 * Builds notes with verdicts out of single pitch frames. Push sets aside frames that are not
 * tones, corrects octave slips, then either extends the held note or gathers tones in run_ until
 * enough of them agree to begin a new one. The held note is judged by its recent pitch; once ended
 * it is judged by its mean pitch and waits in ended_ for TakeEnded. Durations are differences of
 * frame times, so frames have to come in time order.
 */
#include "listen/note_judge.h"

#include <algorithm>
#include <cmath>

#include "listen/pitch_math.h"

namespace {

constexpr double kQuarterTone = 0.5;        // in MIDI units
constexpr float kLowOctaveOddShare = 0.25f;  // odd harmonics a real lower octave must show
constexpr float kChartLowerOddShare = 0.15f; // energy at the charted note that makes "octave high" its own note

// Needs at least one value. With an even count it gives the upper of the middle two: 60 and 62
// give 62. It works on a copy because nth_element reorders.
double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

}  // namespace

void NoteJudge::SetTarget(const JudgeTarget& target) {
    // Callers may set the target every frame; only a real change judges the held note again.
    if (target == target_) return;
    target_ = target;
    Rejudge();
}

bool NoteJudge::IsTone(const PitchFrame& f) const {
    return f.hz > 0 && !f.clipped && f.confidence >= options_.minConfidence && f.levelDb >= options_.silenceDb &&
           f.harmonicity >= options_.minHarmonicity && f.fundamentalShare >= options_.minFundamentalShare;
}

// Moves a pitch by an octave only when that lands it within a quarter tone of the charted note and
// the harmonics agree. With 72 charted, a frame at 60.1 with an oddShare of 0.1 becomes 72.1; with
// 0.3 it stays 60.1.
double NoteJudge::ResolveOctave(const PitchFrame& f) const {
    const double midi = Pitch::MidiOf(f.hz);
    if (!target_.chartMidi) return midi;
    const double fromChart = midi - *target_.chartMidi;
    if (std::fabs(fromChart + 12) <= kQuarterTone && f.oddShare < kLowOctaveOddShare) return midi + 12;
    if (std::fabs(fromChart - 12) <= kQuarterTone && f.lowerOddShare > kChartLowerOddShare) return midi - 12;
    return midi;
}

std::optional<HeardNote> NoteJudge::Judge(double midi, const JudgeTarget& target, float inTuneCents) {
    if (midi < target.lowMidi - 12 - kQuarterTone || midi > target.highMidi + 12 + kQuarterTone) return std::nullopt;
    HeardNote n;
    n.midi = static_cast<int>(std::lround(midi));
    n.cents = static_cast<float>((midi - n.midi) * 100);
    n.targetMidi = target.chartMidi.value_or(n.midi);
    const double d = (midi - n.targetMidi) * 100;
    if (std::fabs(d) <= inTuneCents) {
        n.verdict = VerdictKind::InTune;
        n.centsFromTarget = static_cast<float>(d);
    } else if (std::fabs(d) <= 50) {
        n.verdict = d > 0 ? VerdictKind::Sharp : VerdictKind::Flat;
        n.centsFromTarget = static_cast<float>(d);
    } else if (std::fabs(d - 1200) <= 50) {
        n.verdict = VerdictKind::OctaveHigh;
        n.centsFromTarget = static_cast<float>(d - 1200);
    } else if (std::fabs(d + 1200) <= 50) {
        n.verdict = VerdictKind::OctaveLow;
        n.centsFromTarget = static_cast<float>(d + 1200);
    } else {
        n.verdict = VerdictKind::OtherNote;
        n.centsFromTarget = n.cents;
    }
    return n;
}

bool NoteJudge::Push(const PitchFrame& frame) {
    clipping_ = frame.clipped;
    const auto before = held_;
    // Cents that move within the same verdict do not count as a change.
    auto changed = [&] {
        if (before.has_value() != held_.has_value()) return true;
        return held_ && (before->midi != held_->midi || before->verdict != held_->verdict ||
                         before->targetMidi != held_->targetMidi);
    };
    if (!IsTone(frame)) {
        run_.clear();
        // A short gap leaves the note held until releaseSeconds have passed since the last tone,
        // while a run that was building is dropped at once.
        if (held_ && frame.time - lastTone_ > options_.releaseSeconds) EndHeld();
        return changed();
    }
    const double midi = ResolveOctave(frame);
    lastTone_ = frame.time;
    // A tone that goes on with the held note (which may bend: it is followed by its recent pitch).
    if (held_ && std::fabs(midi - recent_) <= kQuarterTone) {
        run_.clear();
        heldSum_ += midi;
        ++heldCount_;
        const double step = frame.time - held_->end;
        // recent_ drifts towards each new tone, so a slow bend can travel further than a quarter
        // tone and remain one note.
        recent_ += (midi - recent_) * (1 - std::exp(-std::max(0.0, step) / options_.recentSeconds));
        held_->end = frame.time;
        Rejudge();
        return changed();
    }
    // Otherwise it may begin a new note: a run of tones that agree.
    run_.push_back({frame.time, midi});
    std::vector<double> pitches;
    for (const Tone& t : run_) pitches.push_back(t.midi);
    const double median = Median(pitches);
    // Tones that stray from the run's median, and all before them, cannot begin the note.
    for (std::size_t i = run_.size(); i-- > 0;)
        if (std::fabs(run_[i].midi - median) * 100 > options_.stableCents) {
            run_.erase(run_.begin(), run_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            break;
        }
    // Each tone stands for one hop, so four tones 5 ms apart count as 20 ms, not 15.
    const double hop = run_.size() >= 2 ? run_[1].time - run_[0].time : 0;
    if (run_.empty() || run_.back().time - run_.front().time + hop < options_.stableSeconds) return changed();
    // Must come before the sums are reset, as EndHeld takes the old note's mean from them.
    if (held_) EndHeld();
    heldSum_ = 0;
    heldCount_ = 0;
    for (const Tone& t : run_) heldSum_ += t.midi, ++heldCount_;
    recent_ = heldSum_ / heldCount_;
    const double start = std::max(0.0, run_.front().time - options_.onsetLeadSeconds);
    run_.clear();
    if (auto judged = Judge(recent_, target_, options_.inTuneCents)) {
        held_ = *judged;
        held_->start = start;
        held_->end = frame.time;
    }
    return changed();
}

// Judge returns a fresh note, so start and end are carried over. A held note now out of range is
// dropped without going to ended_.
bool NoteJudge::Rejudge() {
    if (!held_ || heldCount_ == 0) return false;
    auto judged = Judge(recent_, target_, options_.inTuneCents);
    if (!judged) {
        held_.reset();
        return true;
    }
    judged->start = held_->start;
    judged->end = held_->end;
    held_ = *judged;
    return true;
}

// heldCount_ is at least 1 whenever a note is held, so the division is defined. A mean outside the
// range leaves no ended note.
void NoteJudge::EndHeld() {
    // An ended note is told by its whole length's mean pitch.
    if (held_)
        if (auto whole = Judge(heldSum_ / heldCount_, target_, options_.inTuneCents)) {
            whole->start = held_->start;
            whole->end = held_->end;
            ended_.push_back(*whole);
        }
    held_.reset();
    heldSum_ = 0;
    heldCount_ = 0;
}

// Ends the held note without waiting for the release time; a run too short to be a note is lost.
void NoteJudge::Finish() {
    run_.clear();
    EndHeld();
}

std::vector<HeardNote> NoteJudge::TakeEnded() {
    std::vector<HeardNote> out = std::move(ended_);
    // A moved-from vector has no guaranteed contents, so it is cleared before reuse.
    ended_.clear();
    return out;
}
