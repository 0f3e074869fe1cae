#pragma once
// Building blocks of the scenes' user interface: rectangles, images, texts, buttons with
// pressed states, the house colours, and sprites from resources/UI (loaded once).

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace scenes::ui {

// The house colours: warm paper, deep teal, ink.
inline const glm::vec4 kPaper = engine::Rgb(0xF3EEE4);
inline const glm::vec4 kCard = engine::Rgb(0xFFFCF6);
inline const glm::vec4 kTeal = engine::Rgb(0x1F5662);
inline const glm::vec4 kTealLight = engine::Rgb(0x2E7181);
inline const glm::vec4 kInk = engine::Rgb(0x22303A);
inline const glm::vec4 kMuted = engine::Rgb(0x6B7780);
inline const glm::vec4 kAccent = engine::Rgb(0xD9822B);
inline const glm::vec4 kMarker = engine::Rgb(0x1234A8);
inline const glm::vec4 kWhite{1, 1, 1, 1};

/// A sprite of resources/UI by name ("Play"); nullptr (logged) when missing.
std::shared_ptr<engine::Sprite> Sprite(const std::string& name);
/// A rounded-rectangle sprite for sliced images.
std::shared_ptr<engine::Sprite> Rounded();

/// A child of `parent` with a rectangle: anchored at `anchor` (pivot too, unless given).
engine::RectTransform& Rect(engine::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                            glm::vec2 position = {0, 0});
engine::Image& Image(engine::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                     glm::vec2 position, glm::vec4 color, std::shared_ptr<engine::Sprite> sprite = nullptr);
/// A rounded panel (sliced).
engine::Image& Panel(engine::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                     glm::vec2 position, glm::vec4 color);
/// A text that shrinks to fit its box, down to a readable size (Constants::MIN_READABLE_FONT_SIZE).
engine::Text& Label(engine::GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 position,
                    const std::string& text, float fontSize, glm::vec4 color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, bool bold = false);
/// A Label authored with a phrase key and a TextTranslator: it shows the key's text in the
/// current language from its first frame on.
engine::Text& PhraseLabel(engine::GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 position,
                          const std::string& phraseKey, float fontSize, glm::vec4 color,
                          engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, bool bold = false);
/// A button: a rounded background of `color` that darkens while pressed.
engine::Button& Button(engine::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                       glm::vec2 position, glm::vec4 color);
/// A white icon centred in a button, `size` canvas units square.
engine::Image& Icon(engine::GameObject& button, const std::string& sprite, float size, glm::vec2 position = {0, 0},
                    glm::vec4 color = kWhite);

}  // namespace scenes::ui
