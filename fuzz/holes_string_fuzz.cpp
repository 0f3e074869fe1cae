// A holes string, read three ways: drawn on the 2D hole markers, checked by the catalogue
// check, covered by the 3D hands. The three must agree on every hole, and a string the check
// finds good draws without a skipped token.
#include <array>
#include <string>

#include "catalogue/catalogue_check.h"
#include "display/output_controller.h"
#include "engine/core/engine.h"
#include "fuzz_targets.h"
#include "mode3d/hand_poses.h"

namespace {

// An engine with an OutputController and six hole markers shaped as the main scene makes them:
// child 1 is the closed marker, its child 0 the half picture and child 1 the full one. Made
// once and kept for the life of the process.
struct HoleMarkers {
    engine::Engine engine;
    OutputController* output = nullptr;
    std::array<engine::GameObject*, CATALOGUE_HOLE_COUNT> closed{};

    HoleMarkers() {
        engine::GameObject& go = engine::GameObject::Create("Output");
        output = &go.AddComponent<OutputController>();
        for (int i = 0; i < CATALOGUE_HOLE_COUNT; ++i) {
            engine::GameObject& hole = engine::GameObject::Create("Hole" + std::to_string(i), go);
            engine::GameObject::Create("Open", hole);
            engine::GameObject& c = engine::GameObject::Create("Closed", hole);
            engine::GameObject::Create("Half", c);
            engine::GameObject::Create("Full", c);
            output->holes.emplace_back(&hole);
            closed[static_cast<std::size_t>(i)] = &c;
        }
        engine.Step(1.0f / 60);
    }
};

HandPoses::Cover Drawn(const engine::GameObject& closed) {
    if (!closed.activeSelf()) return HandPoses::Cover::Open;
    const bool half = closed.Child(0)->activeSelf(), full = closed.Child(1)->activeSelf();
    FuzzCheck(half != full, "a closed marker shows both or neither of its pictures");
    return half ? HandPoses::Cover::Half : HandPoses::Cover::Closed;
}

}  // namespace

int FuzzHolesString(const std::uint8_t* data, std::size_t size) {
    QuietFuzzLog();
    static HoleMarkers* markers = new HoleMarkers;  // kept: the engine lives as long as the process
    const std::string holes(reinterpret_cast<const char*>(data), size);

    Note note;
    note.name = "N";
    note.noteVariants.push_back({"P", holes});
    engine::CapturingSink log;
    markers->output->SetCurrentNote(note, "N", 0);
    const bool skipped = log.Contains(engine::LogLevel::Warning, "is skipped");

    const std::string fault = HolesStringFault(holes);
    FuzzCheck(fault.empty() == !skipped, "the check and the display disagree on whether the string is good");
    const auto covers = HandPoses::Covers(holes);
    for (std::size_t i = 0; i < covers.size(); ++i)
        FuzzCheck(Drawn(*markers->closed[i]) == covers[i], "the 2D markers and the 3D hands cover a hole differently");
    return 0;
}
