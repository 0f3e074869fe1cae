// The browser's font finder: the fonts the page ships in its data file (cmake/web.cmake packs
// them under /fonts), as there is no fontconfig and no system font folder in the browser.
#include "engine/render/font_finder.h"

namespace engine {

std::unique_ptr<FontFinder> MakeDefaultFontFinder() {
    return std::make_unique<FixedFontFinder>(FixedFontFinder::ShippedFonts("/fonts"));
}

}  // namespace engine
