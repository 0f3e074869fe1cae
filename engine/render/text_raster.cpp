/*
 * Turns UTF-8 text into a coverage bitmap through SDL_ttf. The text is limited, decoded and split
 * at line breaks; each paragraph gets a face and an advance per glyph and is wrapped into lines.
 * The lines are then measured as runs of one face, which fixes the bitmap's size, and only after
 * that are the runs rendered and merged into it. Text beyond the limits on characters, lines or
 * width is replaced by an ellipsis and reported as elided. All sizes are in pixels.
 */
#include "engine/render/text_raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kEllipsis = 0x2026;
constexpr int kMaxPixelSize = 1024;

// The lead byte carries the length and the highest bits, each later byte six more. U+2026 takes
// the three-byte branch and becomes E2 80 A6.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A no-break space is not counted, so lines do not break at it.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Chinese and Japanese text has no spaces: a line may break between any two such characters.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// One character to draw. While a paragraph is being shaped, face -2 means not yet chosen.
struct Glyph {
    char32_t cp;
    int face;
    int advance;
};

// Neighbouring glyphs of one face, rendered in a single call; x is the run's offset from the left
// end of its line.
struct Run {
    int face;
    std::string utf8;
    int x = 0;
};

// Wrapping fills only the glyphs; RasterizeText works out the rest. The skip is the distance to
// the next line before line spacing is applied, and top is the line's y in the bitmap.
struct Line {
    explicit Line(std::vector<Glyph> g) : glyphs(std::move(g)) {}
    std::vector<Glyph> glyphs;
    std::vector<Run> runs;
    int width = 0, ascent = 0, descent = 0, skip = 0, top = 0;
};

// Control characters are dropped, so the result can be shorter than the input. Advances are
// measured glyph by glyph and leave out kerning, so their sum is an estimate used for wrapping and
// cutting.
std::vector<Glyph> ShapeParagraph(FontLibrary& fonts, const std::vector<char32_t>& cps, const TextStyle& style, int primary) {
    std::vector<Glyph> glyphs;
    glyphs.reserve(cps.size());
    for (char32_t cp : cps) {
        if (cp == U'\t') cp = U' ';
        if (cp < 0x20 || cp == 0x7F) continue;
        int face = -2;  // spaces take the face of their neighbours, so runs do not split at them
        if (!IsSpace(cp)) {
            face = fonts.FaceFor(style.family, style.bold, cp);
            if (face < 0) face = primary;  // no font has it: the primary font's missing-glyph mark
        }
        glyphs.push_back({cp, face, 0});
    }
    // Spaces first take the face before them; leading ones have none and wait for the backward
    // pass. Faces -2, 3, -2, 5 become -2, 3, 3, 5 here and 3, 3, 3, 5 after it.
    int previous = -2;
    for (Glyph& g : glyphs) {
        if (g.face == -2) g.face = previous;
        previous = g.face;
    }
    // Starting from the primary face also settles a paragraph made of spaces alone.
    int next = primary;
    for (auto it = glyphs.rbegin(); it != glyphs.rend(); ++it) {
        if (it->face == -2) it->face = next;
        next = it->face;
    }
    for (Glyph& g : glyphs) {
        if (g.face == -2) g.face = primary;
        int minx, maxx, miny, maxy, advance = 0;
        if (TTF_Font* font = fonts.Open(g.face, style.pixelSize))
            if (TTF_GlyphMetrics32(font, g.cp, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
        g.advance = advance;
    }
    return glyphs;
}

// Trailing spaces would otherwise count towards the line's width and push centred or right-aligned
// text to the left.
void TrimSpaces(std::vector<Glyph>& glyphs) {
    while (!glyphs.empty() && IsSpace(glyphs.back().cp)) glyphs.pop_back();
}

// Greedy: as many glyphs as fit, breaking at the last opportunity (after a space, or beside a
// Chinese character); a word wider than the line breaks where it overflows.
void Wrap(std::vector<Glyph> glyphs, int width, std::vector<Line>& lines) {
    // Without a wrap width the paragraph stays one line and keeps its trailing spaces.
    if (width <= 0) {
        lines.emplace_back(std::move(glyphs));
        return;
    }
    std::size_t start = 0;
    while (true) {
        int x = 0;
        // A lastBreak equal to start means that no opportunity has been found on this line yet.
        std::size_t lastBreak = start, i = start;
        for (; i < glyphs.size(); ++i) {
            if (i > start && (IsSpace(glyphs[i - 1].cp) || IsCjk(glyphs[i].cp) || IsCjk(glyphs[i - 1].cp)))
                lastBreak = i;
            // Spaces may hang over the edge, as they are trimmed later. A first glyph is accepted
            // even when too wide, which guarantees progress. At width 50 with glyphs of 10, "abc
            // defg" overflows at "e", goes back to the break before "d" and yields "abc" and
            // "defg".
            if (i > start && !IsSpace(glyphs[i].cp) && x + glyphs[i].advance > width) break;
            x += glyphs[i].advance;
        }
        // An empty paragraph also ends here and adds an empty line, so blank lines keep their
        // place.
        if (i >= glyphs.size()) {
            lines.emplace_back(std::vector<Glyph>(glyphs.begin() + static_cast<long>(start), glyphs.end()));
            TrimSpaces(lines.back().glyphs);
            return;
        }
        const std::size_t end = lastBreak > start ? lastBreak : i;
        lines.emplace_back(std::vector<Glyph>(glyphs.begin() + static_cast<long>(start), glyphs.begin() + static_cast<long>(end)));
        TrimSpaces(lines.back().glyphs);
        start = end;
        while (start < glyphs.size() && IsSpace(glyphs[start].cp)) ++start;
        // If only spaces were left, no further line is added.
        if (start >= glyphs.size()) return;
    }
}

// Copies a run's coverage (the alpha of a white blended rendering) into the bitmap; where runs
// touch, the stronger coverage wins.
void Blit(SDL_Surface* surface, TextBitmap& out, int left, int top) {
    // In this format the top byte of each 32-bit pixel is its alpha. A converted copy is freed
    // below, while the surface passed in stays the caller's.
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const int ty = top + y;
        // Rendered glyphs can reach past the measured size, so pixels outside the bitmap are
        // skipped.
        if (ty < 0 || ty >= out.height) continue;
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                static_cast<std::size_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            const int tx = left + x;
            if (tx < 0 || tx >= out.width) continue;
            std::uint8_t& dst = out.coverage[static_cast<std::size_t>(ty) * out.width + tx];
            dst = std::max(dst, static_cast<std::uint8_t>(row[x] >> 24));
        }
    }
    SDL_UnlockSurface(argb);
    if (argb != surface) SDL_FreeSurface(argb);
}

// Cuts a laid-out line to `maxWidth` pixels, ending it with an ellipsis.
void CutLine(FontLibrary& fonts, Line& line, int maxWidth, const TextStyle& style, int primary) {
    int ellipsis = 0, minx, maxx, miny, maxy;
    if (TTF_Font* font = fonts.Open(primary, style.pixelSize))
        if (TTF_GlyphMetrics32(font, kEllipsis, &minx, &maxx, &miny, &maxy, &ellipsis) != 0) ellipsis = 0;
    // Room for the ellipsis is held back at each step. With a limit of 100, glyphs of 10 and an
    // ellipsis of 12, eight glyphs stay: 80 + 12 fits, 90 + 12 does not.
    int x = 0;
    std::size_t keep = 0;
    while (keep < line.glyphs.size() && x + line.glyphs[keep].advance + ellipsis <= maxWidth) x += line.glyphs[keep++].advance;
    line.glyphs.resize(keep);
    // It is added even when every glyph fits, because the last line kept must also show that lines
    // below it were dropped.
    line.glyphs.push_back({kEllipsis, primary, ellipsis});
}

}  // namespace

// Decoding does not fail: a byte that starts no valid sequence becomes one replacement character,
// and reading resumes at the very next byte.
std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        int length = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            length = 1;
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            length = 2;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4;
            cp = b & 0x07;
        }
        // Length 0 means a stray continuation byte or an impossible lead byte. The bounds test
        // comes first, so a sequence cut off by the end of the text is not read past it.
        bool valid = length > 0 && i + length <= n;
        for (int k = 1; valid && k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // The smallest code point each length may encode, which rejects overlong forms. C0 80
        // decodes to 0, below 0x80, and gives two replacement characters.
        static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
        if (!valid) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// Holds the text to kMaxTextCharacters characters and each line to kMaxLineCharacters. Characters
// are encoded anew, so malformed bytes come out as replacement characters.
std::string LimitText(std::string_view utf8, bool& elided) {
    elided = false;
    // The first kMaxTextCharacters characters lie within four times as many bytes.
    const std::vector<char32_t> cps = DecodeUtf8(utf8.substr(0, std::min(utf8.size(), 4 * kMaxTextCharacters + 4)));
    std::string out;
    out.reserve(std::min(utf8.size(), 4 * kMaxTextCharacters + 8));
    // Line breaks add to count but not to line; the ellipses and the characters left out of a long
    // line add to neither total.
    std::size_t count = 0, line = 0;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        // Tested before a character is added, so a text of exactly the limit passes without an
        // ellipsis.
        if (count == kMaxTextCharacters) {
            AppendUtf8(out, kEllipsis);
            elided = true;
            break;
        }
        if (c == U'\n') {
            line = 0;
        } else if (line == kMaxLineCharacters) {
            // The rest of this line is left out; the next line starts after its break.
            AppendUtf8(out, kEllipsis);
            elided = true;
            while (i + 1 < cps.size() && cps[i + 1] != U'\n') ++i;
            ++line;
            continue;
        } else {
            ++line;
        }
        AppendUtf8(out, c);
        ++count;
    }
    return out;
}

// Gives an empty bitmap when there is no text, no positive size, no usable primary font or nothing
// with a width.
TextBitmap RasterizeText(FontLibrary& fonts, std::string_view utf8, const TextStyle& requested) {
    TextBitmap out;
    TextStyle style = requested;
    if (style.pixelSize <= 0 || utf8.empty()) return out;
    style.pixelSize = std::min(style.pixelSize, kMaxPixelSize);
    const int primary = fonts.PrimaryFace(style.family, style.bold);
    if (primary < 0 || !fonts.Open(primary, style.pixelSize)) return out;

    std::vector<Line> lines;
    std::vector<char32_t> paragraph;
    const std::string limited = LimitText(utf8, out.elided);
    const std::vector<char32_t> all = DecodeUtf8(limited);
    // Runs one step past the end to flush the last paragraph. Text ending in a line break
    // therefore gets an empty last line.
    for (std::size_t i = 0; i <= all.size(); ++i) {
        if (i == all.size() || all[i] == U'\n') {
            Wrap(ShapeParagraph(fonts, paragraph, style, primary), style.wrapWidth, lines);
            paragraph.clear();
        } else if (all[i] != U'\r') {
            // Carriage returns are dropped, so CR LF counts as one line break.
            paragraph.push_back(all[i]);
        }
    }

    // Lines that would reach below the bitmap's limit are left out; the last one shown says so.
    if (TTF_Font* font = fonts.Open(primary, style.pixelSize)) {
        // At least 1, since a line spacing of zero would otherwise lead to a division by zero
        // below.
        const int skip = std::max(1, static_cast<int>(static_cast<float>(TTF_FontLineSkip(font)) * std::max(0.0f, style.lineSpacing) + 0.5f));
        const std::size_t fit = static_cast<std::size_t>(std::max(1, (kMaxTextSide - 2 * TTF_FontHeight(font)) / skip));
        if (lines.size() > fit) {
            lines.erase(lines.begin() + static_cast<long>(fit), lines.end());
            CutLine(fonts, lines.back(), kMaxTextSide, style, primary);
            out.elided = true;
        }
    }

    int top = 0, width = 0, height = 0;
    for (Line& line : lines) {
        int lineWidth = 0;
        for (const Glyph& g : line.glyphs) lineWidth += g.advance;
        // Must come before the runs are built, because cutting replaces the glyphs they are made
        // from.
        if (lineWidth > kMaxTextSide) {
            CutLine(fonts, line, kMaxTextSide, style, primary);
            out.elided = true;
        }
        for (const Glyph& g : line.glyphs) {
            if (line.runs.empty() || line.runs.back().face != g.face) line.runs.push_back({g.face, {}});
            AppendUtf8(line.runs.back().utf8, g.cp);
        }
        std::vector<int> lineFaces;
        for (Run& run : line.runs) {
            run.x = line.width;
            int w = 0, h = 0;
            if (TTF_Font* font = fonts.Open(run.face, style.pixelSize); font && TTF_SizeUTF8(font, run.utf8.c_str(), &w, &h) == 0)
                line.width += w;
            lineFaces.push_back(run.face);
            if (std::find(out.faces.begin(), out.faces.end(), run.face) == out.faces.end()) out.faces.push_back(run.face);
        }
        // An empty line has no runs; the primary face gives it its height.
        if (lineFaces.empty()) lineFaces.push_back(primary);
        for (int face : lineFaces)
            if (TTF_Font* font = fonts.Open(face, style.pixelSize)) {
                line.ascent = std::max(line.ascent, TTF_FontAscent(font));
                // SDL_ttf reports the descent as a negative number, hence the sign.
                line.descent = std::max(line.descent, -TTF_FontDescent(font));
                line.skip = std::max(line.skip, TTF_FontLineSkip(font));
            }
        line.top = top;
        // Spacing moves the next line but does not add to the height below the last. Two lines
        // with ascent 20, descent 5 and skip 30 at spacing 1 have tops 0 and 30 and a height of
        // 55.
        height = std::max(height, top + line.ascent + line.descent);
        top += static_cast<int>(static_cast<float>(line.skip) * std::max(0.0f, style.lineSpacing) + 0.5f);
        width = std::max(width, line.width);
    }
    if (width <= 0 || height <= 0) return {};

    out.width = width;
    out.height = height;
    // Blit keeps the larger value, so the coverage has to start at zero.
    out.coverage.assign(static_cast<std::size_t>(width) * height, 0);
    const SDL_Color white{255, 255, 255, 255};
    for (const Line& line : lines) {
        int left = 0;
        // Only the horizontal part of the anchor matters here. A line of 61 in a width of 100
        // starts at 19 when centred and at 39 when right-aligned.
        switch (style.alignment) {
            case TextAnchor::UpperCenter:
            case TextAnchor::MiddleCenter:
            case TextAnchor::LowerCenter: left = (width - line.width) / 2; break;
            case TextAnchor::UpperRight:
            case TextAnchor::MiddleRight:
            case TextAnchor::LowerRight: left = width - line.width; break;
            default: break;
        }
        for (const Run& run : line.runs) {
            TTF_Font* font = fonts.Open(run.face, style.pixelSize);
            if (!font || run.utf8.empty()) continue;
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, run.utf8.c_str(), white);
            // A run that cannot be rendered is left out, but its width stays reserved.
            if (!surface) continue;
            // Faces of different height share one baseline: in a line with ascent 20, a run with
            // ascent 15 starts 5 pixels lower.
            Blit(surface, out, left + run.x, line.top + line.ascent - TTF_FontAscent(font));
            SDL_FreeSurface(surface);
        }
    }
    return out;
}

}  // namespace engine

namespace engine {

// Lists the words that hold no character from U+2E80 up, as a line may break inside many of those
// scripts. A word with malformed bytes is left out too, since its replacement characters lie above
// that bound. The results are views into the given text, which must outlive them.
std::vector<std::string_view> UnbreakableWords(std::string_view utf8) {
    std::vector<std::string_view> words;
    for (std::size_t start = 0; start <= utf8.size();) {
        const std::size_t end = std::min(utf8.find_first_of(" \n", start), utf8.size());
        const std::string_view word = utf8.substr(start, end - start);
        const auto cps = DecodeUtf8(word);
        if (!word.empty() && std::none_of(cps.begin(), cps.end(), [](char32_t c) { return c >= 0x2E80; }))
            words.push_back(word);
        // Steps over the separator. For "ab cd" start goes 0, 3, 6, and 6 is past the size of 5,
        // which ends the loop.
        start = end + 1;
    }
    return words;
}

}  // namespace engine
