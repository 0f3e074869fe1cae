#pragma once
// FontLibrary: the fonts a FontFinder offers (fontconfig on desktops, the page's own fonts in the
// browser), opened with SDL_ttf.
//
//   FaceFor      the face that draws one character of a text in a family: the family's own
//                font when it has the glyph, else the next font the finder ranks that has it
//                (DejaVu Sans → WenQuanYi Micro Hei for Chinese → FreeSerif for music signs)
//   Open         that face opened at a pixel size (kept open, owned by the library)
//   EndFrame     closes the fonts no frame has used for a while
//
// A face is a small id: a font file, its index in the file, and whether bold is synthesized
// because the font has no bold weight of its own (WenQuanYi).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/font_finder.h"
#include "engine/ui/text.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontLibrary {
public:
    FontLibrary();  ///< with MakeDefaultFontFinder()
    explicit FontLibrary(std::unique_ptr<FontFinder> finder);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The face for a character in this family; -1 when no font of the system has the glyph.
    int FaceFor(FontFamily family, bool bold, char32_t codepoint);
    /// The face for the family's ordinary text (the face of a space); -1 when there are no fonts.
    int PrimaryFace(FontFamily family, bool bold) { return FaceFor(family, bold, U' '); }
    /// The face opened at a pixel size; nullptr (logged once) when it cannot be opened.
    TTF_Font* Open(int face, int pixelSize);
    /// True when the face's font has a real glyph for the character (not the missing-glyph box).
    bool ProvidesGlyph(int face, char32_t codepoint);

    /// The family name of a face's font ("" for an unknown face).
    std::string FamilyName(int face) const;
    std::string File(int face) const;

    /// Called once per drawn frame: fonts unused for `keepFrames` frames are closed.
    void EndFrame(int keepFrames = 600);
    std::size_t OpenFontCount() const { return open_.size(); }

private:
    struct Face {
        std::string file;
        int index = 0;
        std::string family;
        bool synthesizeBold = false;
    };
    struct Candidate {
        int face = -1;
        std::function<bool(char32_t)> covers;  // empty: ask the font
    };
    struct Chain {
        bool found = false;
        std::vector<Candidate> candidates;
        std::unordered_map<char32_t, int> byCodepoint;
    };
    struct OpenFont {
        TTF_Font* font = nullptr;
        std::int64_t lastUsed = 0;
    };

    Chain& ChainFor(FontFamily family, bool bold);
    int FaceIdFor(const std::string& file, int index, const std::string& familyName, bool synthesizeBold);

    std::unique_ptr<FontFinder> finder_;  // before the chains: their coverage tests may use it
    bool ttfReady_ = false;
    std::vector<Face> faces_;
    std::map<std::pair<int, bool>, Chain> chains_;
    std::map<std::pair<int, int>, OpenFont> open_;  // (face, pixel size)
    std::map<std::pair<int, int>, bool> failedOpens_;
    std::int64_t frame_ = 0;
};

}  // namespace engine
