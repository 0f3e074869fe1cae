#include "scenes/staff.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "scenes/ui_kit.h"

namespace scenes {
using namespace engine;

std::optional<StaffPlacement> PlaceOnStaff(const std::string& key) {
    static const std::string letters = "CDEFGAB";
    if (key.size() < 2) return std::nullopt;
    const auto letter = letters.find(key[0]);
    if (letter == std::string::npos) return std::nullopt;
    std::size_t i = 1;
    StaffPlacement p;
    if (key[i] == '#' || key[i] == 'b') p.accidental = key[i++];
    if (i >= key.size() || key[i] < '0' || key[i] > '9' || i + 1 != key.size()) return std::nullopt;
    const int octave = key[i] - '0';
    // E4 on the bottom line: C4 is two steps below it.
    p.step = (octave - 4) * 7 + static_cast<int>(letter) - 2;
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
    if (placed->accidental) {
        auto& acc = ui::Label(root.gameObject(), "Accidental", {gap * 2, gap * 4}, {x - gap * 1.7f, y + (placed->accidental == 'b' ? gap * 0.4f : 0)},
                              placed->accidental == '#' ? "\u266F" : "\u266D", gap * 2.6f, ui::kInk);
        acc.font = FontFamily::Serif;
    }
    // A note far above or below the staff (ledger lines, its stem) would spill out of the card:
    // such a note is moved just enough to stay inside, and drawn smaller when even that fails.
    const float stemEnd = placed->stemUp ? stemY + stemLength * 0.5f : stemY - stemLength * 0.5f;
    const float clefLow = bottom - gap * 1.7f, clefHigh = bottom + gap * 5.9f;  // the G clef's glyph
    const float low = std::min({clefLow, y - gap * 0.6f, stemEnd, placed->accidental ? y - gap * 2 : y});
    const float high = std::max({clefHigh, y + gap * 0.6f, stemEnd, placed->accidental ? y + gap * 2 : y});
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
    static const char* names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    for (int midi = 57; midi <= 100; ++midi) {
        const std::string key = std::string(names[midi % 12]) + std::to_string(midi / 12 - 1);
        BuildOne(parent, key, width, height);
    }
}

}  // namespace scenes
