#include "scenes/staff.h"

#include <algorithm>

#include "catalogue/pitch.h"
#include "display/output_controller.h"
#include "engine/core/game_object.h"
#include "scenes/ui_kit.h"

namespace scenes {
using namespace engine;

std::optional<StaffPlacement> PlaceOnStaff(const std::string& key) {
    const auto pitch = ParsePitch(key);
    if (!pitch) return std::nullopt;
    StaffPlacement p;
    p.accidental = pitch->accidental > 0 ? '#' : pitch->accidental < 0 ? 'b' : 0;
    // E4 on the bottom line: C4 is two steps below it.
    p.step = (pitch->octave - 4) * 7 + pitch->letter - 2;
    for (int s = -2; s >= p.step; s -= 2) p.ledgers.push_back(s);
    for (int s = 10; s <= p.step; s += 2) p.ledgers.push_back(s);
    p.stemUp = p.step < 4;
    return p;
}

namespace {

void BuildOne(GameObject& parent, const std::string& key, float width, float height) {
    auto placed = PlaceOnStaff(key);
    if (!placed) return;
    auto& root = ui::Rect(parent, key, {0.5f, 0.5f}, {width, height});
    const float gap = kStaffLineGap, half = gap * 0.5f;
    const float bottom = -2 * gap;  // the staff's five lines are centred in the rectangle
    const float left = -width * 0.5f + 10, right = width * 0.5f - 10;
    for (int l = 0; l < 5; ++l)
        ui::Image(root.gameObject(), "Line" + std::to_string(l), {0.5f, 0.5f}, {right - left, 3},
                  {0, bottom + l * gap}, ui::kInk).raycastTarget = false;
    // The G clef's curl sits on the G line (the second from the bottom).
    auto& clef = ui::Label(root.gameObject(), "Clef", {gap * 5, gap * 9}, {left + gap * 1.6f, bottom + gap * 1.55f},
                           "\U0001D11E", gap * 6.6f, ui::kInk);
    clef.font = FontFamily::Serif;
    // The small 8 over the clef: the music sounds an octave above the written notes. Shown by
    // the display for the instruments written so.
    auto& eight = ui::Label(root.gameObject(), OutputController::OCTAVE_ABOVE_MARK, {gap * 2, gap * 1.6f},
                            {left + gap * 1.75f, bottom + gap * 6.3f}, "8", gap * 1.3f, ui::kInk);
    eight.font = FontFamily::Serif;
    eight.bold = true;
    eight.gameObject().SetActive(false);
    const float x = (left + right) * 0.5f + gap * 1.4f;
    const float y = bottom + placed->step * half;
    for (int s : placed->ledgers)
        ui::Image(root.gameObject(), "Ledger" + std::to_string(s), {0.5f, 0.5f}, {gap * 2.4f, 3}, {x, bottom + s * half},
                  ui::kInk).raycastTarget = false;
    auto& head = ui::Image(root.gameObject(), "Head", {0.5f, 0.5f}, {gap * 1.35f, gap * 1.0f}, {x, y}, ui::kInk,
                           ui::Sprite("Circle"));
    head.raycastTarget = false;
    head.transform().SetLocalEulerAngles({0, 0, 20});
    const float stemLength = gap * 3.4f;
    const float stemX = placed->stemUp ? x + gap * 0.62f : x - gap * 0.62f;
    const float stemY = placed->stemUp ? y + stemLength * 0.5f : y - stemLength * 0.5f;
    ui::Image(root.gameObject(), "Stem", {0.5f, 0.5f}, {3, stemLength}, {stemX, stemY}, ui::kInk).raycastTarget = false;
    const float accidentalY = y + (placed->accidental == 'b' ? gap * 0.4f : 0);  // a flat's bowl sits on the note
    if (placed->accidental) {
        auto& acc = ui::Label(root.gameObject(), "Accidental", {gap * 2, gap * 4}, {x - gap * 1.7f, accidentalY},
                              placed->accidental == '#' ? "\u266F" : "\u266D", gap * 2.6f, ui::kInk);
        acc.font = FontFamily::Serif;
    }
    // A note far above or below the staff (ledger lines, its stem) would spill out of the card:
    // such a note is moved just enough to stay inside, and drawn smaller when even that fails.
    const float stemEnd = placed->stemUp ? stemY + stemLength * 0.5f : stemY - stemLength * 0.5f;
    // The G clef's glyph, and the small 8 over it.
    const float clefLow = bottom - gap * 1.7f, clefHigh = bottom + gap * 7.1f;
    const float low = std::min({clefLow, y - gap * 0.6f, stemEnd, placed->accidental ? accidentalY - gap * 2 : y});
    const float high = std::max({clefHigh, y + gap * 0.6f, stemEnd, placed->accidental ? accidentalY + gap * 2 : y});
    const float room = height * 0.5f - 4;
    const float scale = std::min(1.0f, 2 * room / (high - low));
    float shift = 0;
    if (high * scale > room) shift = room - high * scale;
    if (low * scale + shift < -room) shift = -room - low * scale;
    root.SetAnchoredPosition({0, shift});
    root.transform().SetLocalScale({scale, scale, scale});
    root.gameObject().SetActive(false);
}

}  // namespace

void BuildStaffNotes(GameObject& parent, float width, float height) {
    for (int midi = kLowestStaffNote; midi <= kHighestStaffNote; ++midi) {
        const std::string sharp = PitchName(midi, Spelling::Sharps), flat = PitchName(midi, Spelling::Flats);
        BuildOne(parent, sharp, width, height);
        if (flat != sharp) BuildOne(parent, flat, width, height);
    }
}

}  // namespace scenes
