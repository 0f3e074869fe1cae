/*
 * Sets the label's text and lays out its octave dots as child objects, which are found again by
 * name and reused on later calls. Sizes and distances are shares of the font size, so the dots
 * follow the label's size each time it is shown.
 */
#include "display/note_label_view.h"

#include <cstdlib>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace {

/// The numeral stands after an accidental sign (U+266F ♯ or U+266D ♭, three bytes in UTF-8).
bool StartsWithSign(const std::string& text) {
    return text.size() > 3 && static_cast<unsigned char>(text[0]) == 0xE2 && static_cast<unsigned char>(text[1]) == 0x99 &&
           (static_cast<unsigned char>(text[2]) == 0xAF || static_cast<unsigned char>(text[2]) == 0xAD);
}

}  // namespace

void ShowNoteLabel(engine::Text& label, const NoteLabel& name, const std::shared_ptr<engine::Sprite>& dot) {
    label.SetText(name.text);
    engine::GameObject& go = label.gameObject();
    const int count = std::abs(name.octaveDots);
    // At font size 100 the dots are 16 wide and stand at 60, 84, 108 and so on from the middle
    // line, or at the same distances below it.
    const float size = label.fontSize();
    // The numeral's glyph is about 0.72 of the font size tall, centred on the label's middle line.
    const float dotSize = size * 0.16f, first = size * 0.6f, step = size * 0.24f;
    const float x = StartsWithSign(name.text) ? size * 0.3f : 0.0f;
    // Runs past `count` to hide dots left from an earlier name, and stops at the first index
    // without an object. Going from three dots to one updates dot 0, hides 1 and 2 and ends at 3.
    // This needs the numbering to have no gaps.
    for (int i = 0;; ++i) {
        const std::string dotName = "OctaveDot" + std::to_string(i);
        engine::GameObject* d = go.FindChild(dotName);
        if (i >= count) {
            if (!d) break;
            d->SetActive(false);
            continue;
        }
        if (!d) {
            d = &engine::GameObject::Create(dotName, go);
            auto& rect = d->AddComponent<engine::RectTransform>();
            rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            auto& image = d->AddComponent<engine::Image>();
            // The sprite is set only when the dot is made; size, place and colour are renewed on
            // each call.
            image.SetSprite(dot);
            image.raycastTarget = false;
        }
        auto* rect = d->GetComponent<engine::RectTransform>();
        rect->SetSizeDelta({dotSize, dotSize});
        const float y = first + static_cast<float>(i) * step;
        rect->SetAnchoredPosition({x, name.octaveDots > 0 ? y : -y});
        if (auto* image = d->GetComponent<engine::Image>()) image->SetColor(label.color());
        d->SetActive(true);
    }
}
