#pragma once
// Text rasterizing: UTF-8 text → a coverage bitmap (white text; the renderer tints it).
//
//   TextStyle      family, bold, pixel size, line spacing, wrap width, horizontal alignment
//   TextBitmap     width × height coverage values, rows top to bottom
//   RasterizeText  lines broken on "\n" (and at spaces or between Chinese characters when a
//                  wrap width is given); each line split into runs of characters that one face
//                  draws, so Latin, Cyrillic, Chinese and music signs all get real glyphs;
//                  runs rendered with TTF_RenderUTF8_Blended and set on a shared baseline
//   FitPixelSize   the size at which a text fits a box (the best fit of Text::minFontSize)

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/font_library.h"
#include "engine/ui/text.h"

namespace engine {

struct TextStyle {
    FontFamily family = FontFamily::Sans;
    bool bold = false;
    int pixelSize = 16;
    float lineSpacing = 1.0f;
    int wrapWidth = 0;  ///< pixels; 0 = no wrapping
    /// Only the horizontal part matters here: where shorter lines sit in the block.
    TextAnchor alignment = TextAnchor::MiddleCenter;
};

struct TextBitmap {
    int width = 0, height = 0;
    std::vector<std::uint8_t> coverage;  ///< width × height, 0…255
    /// The faces the text was drawn with, in order of first use (for checks of font choice).
    std::vector<int> faces;
    bool empty() const { return width == 0 || height == 0; }
};

/// Decodes UTF-8; an invalid byte becomes U+FFFD and decoding goes on with the next byte.
std::vector<char32_t> DecodeUtf8(std::string_view text);

TextBitmap RasterizeText(FontLibrary& fonts, std::string_view utf8, const TextStyle& style);

/// The largest pixel size from style.pixelSize down to minPixelSize at which the text fits a
/// box of maxWidth × maxHeight pixels (minPixelSize when none does). With wrapping the lines are
/// broken at maxWidth.
int FitPixelSize(FontLibrary& fonts, std::string_view utf8, TextStyle style, int maxWidth, int maxHeight, int minPixelSize);

}  // namespace engine
