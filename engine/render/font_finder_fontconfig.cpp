// The desktop's font finder: the system's fonts as fontconfig ranks them for each role.
#include <fontconfig/fontconfig.h>

#include "engine/platform/log.h"
#include "engine/render/font_finder.h"

namespace engine {
namespace {

// Keeps the configuration and the sorted font sets for its whole life, because the coverage tests
// it hands out hold bare pointers into those sets. The finder must therefore outlive the fonts it
// found.
class FontconfigFinder : public FontFinder {
public:
    FontconfigFinder() : config_(FcInitLoadConfigAndFonts()) {
        if (!config_) Log::Error("Text cannot be drawn: fontconfig found no configuration");
    }
    ~FontconfigFinder() override {
        // The sets go before the configuration they were sorted from.
        for (FcFontSet* set : sets_) FcFontSetDestroy(set);
        if (config_) FcConfigDestroy(config_);
    }
    // A copy would destroy the same handles a second time.
    FontconfigFinder(const FontconfigFinder&) = delete;
    FontconfigFinder& operator=(const FontconfigFinder&) = delete;

    std::vector<FoundFont> Find(FontFamily family, bool bold) override {
        std::vector<FoundFont> found;
        if (!config_) return found;
        FcPattern* pattern = FcPatternCreate();
        // Families are appended, so their order in the pattern is their order of preference.
        for (const char* name : PreferredFamilies(family))
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        // fontconfig needs both substitutions before a sort: the first applies the configuration's
        // rules, the second fills in what is still unset.
        FcConfigSubstitute(config_, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        // FcFalse turns trimming off, so fonts that add no new characters stay in the list as
        // well.
        FcFontSet* fonts = FcFontSort(config_, pattern, FcFalse, nullptr, &result);
        FcPatternDestroy(pattern);
        if (!fonts || fonts->nfont == 0) {
            // An empty set is still allocated and is not in sets_ yet, so it is freed here.
            if (fonts) FcFontSetDestroy(fonts);
            Log::Error("Text cannot be drawn: fontconfig knows no fonts");
            return found;
        }
        sets_.push_back(fonts);  // the charsets the found fonts test against live in the set
        for (int i = 0; i < fonts->nfont; ++i) {
            FcPattern* font = fonts->fonts[i];
            FcChar8* file = nullptr;
            FcCharSet* charset = nullptr;
            FcBool outline = FcFalse;
            // Without a file the font cannot be opened, and without a charset its coverage is
            // unknown.
            if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
            if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) continue;
            // Bitmap-only fonts cannot be drawn at any size.
            if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline) continue;
            // These values stand when the font does not state the property.
            int index = 0, weight = FC_WEIGHT_REGULAR;
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
            FcChar8* familyName = nullptr;
            FcPatternGetString(font, FC_FAMILY, 0, &familyName);
            // The strings are copied, while the charset is captured as a pointer. A medium font
            // gets synthesized bold; a demibold one already counts as bold.
            found.push_back({reinterpret_cast<const char*>(file), index,
                             familyName ? reinterpret_cast<const char*>(familyName) : "",
                             bold && weight < FC_WEIGHT_DEMIBOLD,
                             [charset](char32_t c) { return FcCharSetHasChar(charset, c) != FcFalse; }});
        }
        return found;
    }

private:
    FcConfig* config_ = nullptr;
    std::vector<FcFontSet*> sets_;
};

}  // namespace

std::unique_ptr<FontFinder> MakeDefaultFontFinder() { return std::make_unique<FontconfigFinder>(); }

}  // namespace engine
