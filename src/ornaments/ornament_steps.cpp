/*
 * Turns the catalogue's ornament records into steps ready to play. Both lookups go through
 * ReadNoteOrnaments, which checks the records, drops what can't be used and works out the moving
 * holes. Nothing is kept between calls, so each lookup reads the note again and repeats its
 * warnings.
 */
#include "ornaments/ornament_steps.h"

#include <optional>

#include "engine/platform/log.h"
#include "mode3d/hand_poses.h"

namespace {

struct ReadOrnament {
    OrnamentKind kind;
    std::vector<OrnamentStep> steps;
};

std::string Where(const Flute& flute, const Note& note, const std::string& kind) {
    return "Ornament '" + kind + "' of " + flute.name + " " + note.name;
}

/// Every usable ornament of the note, warning about what is not.
std::vector<ReadOrnament> ReadNoteOrnaments(const Flute& flute, std::size_t noteIndex) {
    std::vector<ReadOrnament> out;
    if (noteIndex >= flute.notes.size()) {
        engine::Log::Warning("Ornaments: " + flute.name + " has no note " + std::to_string(noteIndex));
        return out;
    }
    const Note& note = flute.notes[noteIndex];
    for (const NoteOrnament& record : note.ornaments) {
        const std::optional<OrnamentKind> kind = ParseOrnamentKind(record.kind);
        if (!kind) {
            engine::Log::Warning(Where(flute, note, record.kind) + " is not an ornament this version knows: ignored");
            continue;
        }
        bool seen = false;
        // Looks only at ornaments already accepted: a first record without a playable step doesn't
        // block a later one of the same kind.
        for (const ReadOrnament& o : out) seen = seen || o.kind == *kind;
        if (seen) continue;
        ReadOrnament ornament{*kind, {}};
        // The warning gives the step's place in the record, counted from 0, so skipped steps don't
        // shift the numbers.
        for (std::size_t s = 0; s < record.steps.size(); ++s) {
            const OrnamentStepRecord& step = record.steps[s];
            if (std::string fault = OrnamentStepFault(flute, step); !fault.empty()) {
                engine::Log::Warning(Where(flute, note, record.kind) + ", step " + std::to_string(s) + ": " + fault +
                                     "; the step is skipped");
                continue;
            }
            ornament.steps.push_back({step.holes, step.note, step.length, {}});
        }
        // An empty ornament must not get past here, as the home fingering is read from its last
        // step.
        if (ornament.steps.empty()) {
            engine::Log::Warning(Where(flute, note, record.kind) + " has no playable step: left out");
            continue;
        }
        // The moving finger: the holes covered otherwise than in the ornament's own note, which
        // every ornament ends on.
        const auto home = HandPoses::Covers(ornament.steps.back().holes);
        // If the last step covers holes 0, 1 and 2 and this one 0, 1 and 3, the moving holes are 2
        // and 3. Half against full cover counts as a difference too. The last step itself gets
        // none.
        for (OrnamentStep& step : ornament.steps) {
            const auto covers = HandPoses::Covers(step.holes);
            for (int h = 0; h < static_cast<int>(covers.size()); ++h)
                if (covers[static_cast<std::size_t>(h)] != home[static_cast<std::size_t>(h)]) step.movingHoles.push_back(h);
        }
        out.push_back(std::move(ornament));
    }
    return out;
}

}  // namespace

std::vector<OrnamentKind> NoteOrnamentKinds(const Flute& flute, std::size_t noteIndex) {
    std::vector<OrnamentKind> kinds;
    for (const ReadOrnament& o : ReadNoteOrnaments(flute, noteIndex)) kinds.push_back(o.kind);
    return kinds;
}

std::vector<OrnamentStep> OrnamentSteps(const Flute& flute, std::size_t noteIndex, OrnamentKind kind) {
    // Moving the steps out is fine because the list is a temporary that belongs to this loop
    // alone.
    for (ReadOrnament& o : ReadNoteOrnaments(flute, noteIndex))
        if (o.kind == kind) return std::move(o.steps);
    return {};
}

float OrnamentBeats(const std::vector<OrnamentStep>& steps) {
    float beats = 0;
    for (const OrnamentStep& s : steps) beats += s.length;
    return beats;
}
