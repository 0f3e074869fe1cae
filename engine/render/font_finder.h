#pragma once
// FontFinder: where the FontLibrary's fonts come from.
//
//   Find                the fonts that draw a family, best first
//   MakeDefaultFontFinder  the platform's finder: fontconfig on desktops, the fonts shipped with
//                       the page in the browser (a build picks one of the two files)
//   FixedFontFinder     a fixed list of font files, ranked per family by the list's order;
//                       ShippedFonts is the list the browser edition ships
//
// Both rank the same fonts for the same roles: DejaVu Sans for Latin and Cyrillic, WenQuanYi
// Micro Hei for Chinese, FreeSerif for the musical symbols of the staff.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/text.h"

namespace engine {

/// One font a finder offers for a family.
struct FoundFont {
    std::string file;
    int index = 0;               ///< face index in a collection (.ttc)
    std::string family;          ///< its family name ("DejaVu Sans")
    bool synthesizeBold = false; ///< bold asked for, and the font has no bold weight of its own
    /// True when the font has a glyph for the character; empty: the library asks the font itself.
    std::function<bool(char32_t)> covers;
};

class FontFinder {
public:
    virtual ~FontFinder() = default;
    /// The fonts for a family in the regular or bold weight, best first; empty when none (logged).
    virtual std::vector<FoundFont> Find(FontFamily family, bool bold) = 0;
};

/// The families each role asks for, in order of preference.
const std::vector<const char*>& PreferredFamilies(FontFamily family);

/// A fixed list of font files. A family's fonts are those of the list in the order of
/// PreferredFamilies, then the rest in list order; for bold, a family's bold file where it has one,
/// else its regular file with bold synthesized. Files that do not exist are left out (logged once).
class FixedFontFinder : public FontFinder {
public:
    struct Entry {
        std::string file;
        std::string family;
        bool bold = false;
        int index = 0;
    };
    explicit FixedFontFinder(std::vector<Entry> fonts);
    /// The fonts the browser edition ships, as files of `folder` (cmake/web.cmake packs them).
    static std::vector<Entry> ShippedFonts(const std::string& folder);
    std::vector<FoundFont> Find(FontFamily family, bool bold) override;

private:
    std::vector<Entry> fonts_;
};

std::unique_ptr<FontFinder> MakeDefaultFontFinder();

}  // namespace engine
