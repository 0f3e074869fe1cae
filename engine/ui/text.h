#pragma once
// Text: UTF-8 text drawn in its rectangle; "\n" breaks lines. Size is in canvas units.
// The font family is a role; the renderer finds a font for it that covers the text's script
// (Latin, Cyrillic, Chinese) through fontconfig.

#include <string>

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
    /// Above 0: a text too big for its rectangle is drawn smaller, down to this size (best fit),
    /// so one box holds the longer phrases of other languages.
    float minFontSize = 0;

private:
    std::string text_;
    float fontSize_ = 40;
};

}  // namespace engine
