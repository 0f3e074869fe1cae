/*
 * Chooses a face for each character and keeps the opened fonts. FaceFor walks the candidates that
 * ChainFor took from the finder and remembers the answer; Open turns the face id and a pixel size
 * into a font, and EndFrame closes those left unused. Face ids are indices into faces_, which only
 * grows, so an id stays valid as long as the library.
 */
#include "engine/render/font_library.h"

#include <SDL_ttf.h>

#include "engine/platform/log.h"

namespace engine {

FontLibrary::FontLibrary() : FontLibrary(MakeDefaultFontFinder()) {}

FontLibrary::FontLibrary(std::unique_ptr<FontFinder> finder) : finder_(std::move(finder)) {
    if (TTF_Init() == 0)
        ttfReady_ = true;
    else
        Log::Error(std::string("Text cannot be drawn: SDL_ttf did not start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, f] : open_) TTF_CloseFont(f.font);
    open_.clear();
    chains_.clear();
    if (ttfReady_) TTF_Quit();
}

FontLibrary::Chain& FontLibrary::ChainFor(FontFamily family, bool bold) {
    // A map keeps its elements in place, so the returned reference survives later insertions.
    Chain& chain = chains_[std::make_pair(static_cast<int>(family), bold)];
    if (chain.found || !finder_) return chain;
    // Set before the search, so a finder that offers nothing is not asked again.
    chain.found = true;
    for (FoundFont& font : finder_->Find(family, bold))
        chain.candidates.push_back({FaceIdFor(font.file, font.index, font.family, font.synthesizeBold), std::move(font.covers)});
    return chain;
}

// The family name is not part of the identity. One file in regular and in synthesized bold gets
// two ids.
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
        if (c.covers ? c.covers(codepoint) : ProvidesGlyph(c.face, codepoint)) {
            face = c.face;
            break;
        }
    // A miss is stored as -1 too, which spares a new search each time the character is drawn.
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
    // A failure is final for this face and size, so it is logged once and not retried.
    if (failedOpens_.count(key)) return nullptr;
    const Face& f = faces_[face];
    TTF_Font* font = TTF_OpenFontIndex(f.file.c_str(), pixelSize, f.index);
    if (!font) {
        Log::Error("The font " + f.file + " cannot be opened: " + TTF_GetError());
        failedOpens_[key] = true;
        return nullptr;
    }
    // The style belongs to the opened font; regular text has another face id and so its own font.
    if (f.synthesizeBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    open_[key] = {font, frame_};
    return font;
}

bool FontLibrary::ProvidesGlyph(int face, char32_t codepoint) {
    // The size only serves to get a font to ask. A font that cannot be opened counts as having no
    // glyph.
    TTF_Font* font = Open(face, 16);
    return font && TTF_GlyphIsProvided32(font, codepoint) != 0;
}

std::string FontLibrary::FamilyName(int face) const {
    return face >= 0 && face < static_cast<int>(faces_.size()) ? faces_[face].family : std::string();
}

std::string FontLibrary::File(int face) const {
    return face >= 0 && face < static_cast<int>(faces_.size()) ? faces_[face].file : std::string();
}

// A font last used at frame 100 is closed by the call that makes frame_ 701 when keepFrames is
// 600. Pointers from Open should be fetched again each frame, as this call may end them.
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
