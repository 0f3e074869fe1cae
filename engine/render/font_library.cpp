#include "engine/render/font_library.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "engine/platform/log.h"

namespace engine {
namespace {

// The fonts each role asks for, in order of preference. Characters the first one lacks are
// looked for in the others and then in whatever fontconfig ranks next.
const std::vector<const char*>& FamiliesOf(FontFamily family) {
    static const std::vector<const char*> sans{"DejaVu Sans", "WenQuanYi Micro Hei", "FreeSerif", "sans-serif"};
    static const std::vector<const char*> serif{"FreeSerif", "DejaVu Serif", "WenQuanYi Micro Hei", "serif"};
    return family == FontFamily::Serif ? serif : sans;
}

}  // namespace

FontLibrary::FontLibrary() {
    if (TTF_Init() == 0)
        ttfReady_ = true;
    else
        Log::Error(std::string("Text cannot be drawn: SDL_ttf did not start: ") + TTF_GetError());
    config_ = FcInitLoadConfigAndFonts();
    if (!config_) Log::Error("Text cannot be drawn: fontconfig found no configuration");
}

FontLibrary::~FontLibrary() {
    for (auto& [key, f] : open_) TTF_CloseFont(f.font);
    open_.clear();
    for (auto& [key, chain] : chains_)
        if (chain.fonts) FcFontSetDestroy(chain.fonts);
    if (config_) FcConfigDestroy(config_);
    if (ttfReady_) TTF_Quit();
}

FontLibrary::Chain& FontLibrary::ChainFor(FontFamily family, bool bold) {
    const auto key = std::make_pair(static_cast<int>(family), bold);
    auto found = chains_.find(key);
    if (found != chains_.end()) return found->second;
    Chain& chain = chains_[key];
    if (!config_) return chain;

    FcPattern* pattern = FcPatternCreate();
    for (const char* name : FamiliesOf(family))
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    chain.fonts = FcFontSort(config_, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!chain.fonts || chain.fonts->nfont == 0) {
        Log::Error("Text cannot be drawn: fontconfig knows no fonts");
        return chain;
    }
    for (int i = 0; i < chain.fonts->nfont; ++i) {
        FcPattern* font = chain.fonts->fonts[i];
        FcChar8* file = nullptr;
        FcCharSet* charset = nullptr;
        FcBool outline = FcFalse;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) continue;
        // Bitmap-only fonts cannot be drawn at any size.
        if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline) continue;
        int index = 0, weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        FcChar8* familyName = nullptr;
        FcPatternGetString(font, FC_FAMILY, 0, &familyName);
        const bool synthesize = bold && weight < FC_WEIGHT_DEMIBOLD;
        const int face = FaceIdFor(reinterpret_cast<const char*>(file), index,
                                   familyName ? reinterpret_cast<const char*>(familyName) : "", synthesize);
        chain.candidates.push_back({face, charset});
    }
    return chain;
}

int FontLibrary::FaceIdFor(const std::string& file, int index, const std::string& familyName, bool synthesizeBold) {
    for (std::size_t i = 0; i < faces_.size(); ++i)
        if (faces_[i].file == file && faces_[i].index == index && faces_[i].synthesizeBold == synthesizeBold)
            return static_cast<int>(i);
    faces_.push_back({file, index, familyName, synthesizeBold});
    return static_cast<int>(faces_.size() - 1);
}

int FontLibrary::FaceFor(FontFamily family, bool bold, char32_t codepoint) {
    Chain& chain = ChainFor(family, bold);
    if (auto it = chain.byCodepoint.find(codepoint); it != chain.byCodepoint.end()) return it->second;
    int face = -1;
    for (const Candidate& c : chain.candidates)
        if (FcCharSetHasChar(static_cast<const FcCharSet*>(c.charset), codepoint)) {
            face = c.face;
            break;
        }
    chain.byCodepoint[codepoint] = face;
    return face;
}

TTF_Font* FontLibrary::Open(int face, int pixelSize) {
    if (!ttfReady_ || face < 0 || face >= static_cast<int>(faces_.size()) || pixelSize <= 0) return nullptr;
    const auto key = std::make_pair(face, pixelSize);
    if (auto it = open_.find(key); it != open_.end()) {
        it->second.lastUsed = frame_;
        return it->second.font;
    }
    if (failedOpens_.count(key)) return nullptr;
    const Face& f = faces_[face];
    TTF_Font* font = TTF_OpenFontIndex(f.file.c_str(), pixelSize, f.index);
    if (!font) {
        Log::Error("The font " + f.file + " cannot be opened: " + TTF_GetError());
        failedOpens_[key] = true;
        return nullptr;
    }
    if (f.synthesizeBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    open_[key] = {font, frame_};
    return font;
}

bool FontLibrary::ProvidesGlyph(int face, char32_t codepoint) {
    TTF_Font* font = Open(face, 16);
    return font && TTF_GlyphIsProvided32(font, codepoint) != 0;
}

std::string FontLibrary::FamilyName(int face) const {
    return face >= 0 && face < static_cast<int>(faces_.size()) ? faces_[face].family : std::string();
}

std::string FontLibrary::File(int face) const {
    return face >= 0 && face < static_cast<int>(faces_.size()) ? faces_[face].file : std::string();
}

void FontLibrary::EndFrame(int keepFrames) {
    ++frame_;
    for (auto it = open_.begin(); it != open_.end();) {
        if (frame_ - it->second.lastUsed > keepFrames) {
            TTF_CloseFont(it->second.font);
            it = open_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
