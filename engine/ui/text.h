#pragma once
// Text: UTF-8 text drawn in its rectangle; "\n" breaks lines. Size is in canvas units.
// The font family is a role; the renderer finds a font for it that covers the text's script
// (Latin, Cyrillic, Chinese) through its FontFinder (engine/render/font_finder.h).
//
// Fitting: a text with a minFontSize draws smaller, when it does not fit its rectangle at its
// font size, down to that readable minimum (lines are broken first when it wraps); a text
// still too big at the minimum is drawn at the minimum. FitTextSize is the one search for the
// size, used by the renderer and by checks of whole screens.

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontFamily { Sans, Serif };

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    // Set-up fields: set them while building; a later change is drawn at the next redraw.
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontFamily font = FontFamily::Sans;
    bool bold = false;
    float lineSpacing = 1.0f;
    /// Break lines that are wider than the rectangle at spaces.
    bool wrap = false;
    /// Canvas units; 0 keeps the font size whatever the text's width (see Fitting above).
    float minFontSize = 0;

private:
    std::string text_;
    float fontSize_ = 40;
};

/// A size from `size` down to `minimum` (both in pixels) whose drawn block, `measure(size)` in
/// pixels, fits `box`: each try shrinks by the block's overflow (at least a pixel), at most
/// eight tries; `minimum` when none fits, `size` when it fits or `minimum` is not below it.
int FitTextSize(int size, int minimum, glm::vec2 box, const std::function<glm::ivec2(int)>& measure);

}  // namespace engine
