/*
 * Ranks a fixed list of font files for each text role. The constructor keeps the files that exist,
 * and Find orders their families and offers one file per family, so a caller can fall through the
 * result until a font has the glyph.
 */
#include "engine/render/font_finder.h"

#include <algorithm>
#include <filesystem>

#include "engine/platform/log.h"

namespace engine {

const std::vector<const char*>& PreferredFamilies(FontFamily family) {
    static const std::vector<const char*> sans{"DejaVu Sans", "WenQuanYi Micro Hei", "FreeSerif", "sans-serif"};
    static const std::vector<const char*> serif{"FreeSerif", "DejaVu Serif", "WenQuanYi Micro Hei", "serif"};
    return family == FontFamily::Serif ? serif : sans;
}

FixedFontFinder::FixedFontFinder(std::vector<Entry> fonts) {
    std::error_code ec;
    for (Entry& e : fonts) {
        // The error_code overload does not throw; a file whose status cannot be read counts as
        // missing.
        if (std::filesystem::is_regular_file(e.file, ec))
            fonts_.push_back(std::move(e));
        else
            Log::Warning("The font " + e.file + " is missing; text it would draw falls back to the other fonts");
    }
}

std::vector<FixedFontFinder::Entry> FixedFontFinder::ShippedFonts(const std::string& folder) {
    const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    return {
        {dir + "DejaVuSans.ttf", "DejaVu Sans", false},
        {dir + "DejaVuSans-Bold.ttf", "DejaVu Sans", true},
        {dir + "wqy-microhei.ttc", "WenQuanYi Micro Hei", false},
        {dir + "FreeSerif.ttf", "FreeSerif", false},
    };
}

// With the shipped list, Serif gives FreeSerif, WenQuanYi Micro Hei, then DejaVu Sans, which is
// not among the role's preferences and joins from the list. In bold, DejaVu Sans uses its bold
// file and the other two are synthesized.
std::vector<FoundFont> FixedFontFinder::Find(FontFamily family, bool bold) {
    // Families in the role's order of preference, then the others in list order.
    std::vector<std::string> families;
    auto add = [&families](const std::string& name) {
        if (std::find(families.begin(), families.end(), name) == families.end()) families.push_back(name);
    };
    for (const char* name : PreferredFamilies(family))
        if (std::any_of(fonts_.begin(), fonts_.end(), [name](const Entry& e) { return e.family == name; })) add(name);
    for (const Entry& e : fonts_) add(e.family);

    std::vector<FoundFont> found;
    for (const std::string& name : families) {
        const Entry* regular = nullptr;
        const Entry* boldFile = nullptr;
        for (const Entry& e : fonts_) {
            if (e.family != name) continue;
            if (e.bold && !boldFile) boldFile = &e;
            if (!e.bold && !regular) regular = &e;
        }
        // Never null, as each name in families comes from an entry of fonts_. A family with only a
        // bold file offers it for regular text too.
        const Entry* pick = bold && boldFile ? boldFile : (regular ? regular : boldFile);
        // The coverage test stays empty, so the FontLibrary opens the font to ask it.
        found.push_back({pick->file, pick->index, pick->family, bold && !pick->bold, {}});
    }
    if (found.empty()) Log::Error("Text cannot be drawn: no font files were found");
    return found;
}

}  // namespace engine
