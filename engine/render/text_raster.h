#pragma once
// Text rasterizing: UTF-8 text → a coverage bitmap (white text; the renderer tints it).
//
//   TextStyle      family, bold, pixel size, line spacing, wrap width, horizontal alignment
//   TextBitmap     width × height coverage values, rows top to bottom
//   RasterizeText  lines broken on "\n" (and at spaces or between Chinese characters when a
//                  wrap width is given); each line split into runs of characters that one face
//                  draws, so Latin, Cyrillic, Chinese and music signs all get real glyphs;
//                  runs rendered with TTF_RenderUTF8_Blended and set on a shared baseline
//   UnbreakableWords  what wrapping never cuts: a fitted text keeps each of them on one line
//   LimitText      what of a text is drawn at most: kMaxTextCharacters in all and
//                  kMaxLineCharacters a line, the rest elided with "…"; RasterizeText also
//                  keeps the bitmap within kMaxTextSide pixels a side (lines cut, or dropped, with
//                  "…"), so no text, however long, can take more than a bounded amount of memory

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
    bool elided = false;  ///< some of the text did not fit the limits and was left out
    bool empty() const { return width == 0 || height == 0; }
};

/// Decodes UTF-8; an invalid byte becomes U+FFFD and decoding goes on with the next byte.
std::vector<char32_t> DecodeUtf8(std::string_view text);

inline constexpr std::size_t kMaxTextCharacters = 4000;
inline constexpr std::size_t kMaxLineCharacters = 1000;
inline constexpr int kMaxTextSide = 8192;

/// The text cut to the character limits, "…" where something was left out; `elided` tells.
std::string LimitText(std::string_view utf8, bool& elided);

TextBitmap RasterizeText(FontLibrary& fonts, std::string_view utf8, const TextStyle& style);

/// The words a wrapped text must keep whole: its space-separated parts, leaving out those with
/// Chinese (or other CJK) characters, which break between characters. A text fits a box only
/// if each of these fits its width on one line.
std::vector<std::string_view> UnbreakableWords(std::string_view utf8);

}  // namespace engine
