// The browser's font finder: the fonts the page ships in its data file (scripts/web packs them
// under /fonts), as there is no fontconfig and no system font folder in the browser.
#include "engine/render/font_finder.h"

namespace engine {

std::unique_ptr<FontFinder> MakeDefaultFontFinder() {
    return std::make_unique<FixedFontFinder>(std::vector<FixedFontFinder::Entry>{
        {"/fonts/DejaVuSans.ttf", "DejaVu Sans", false},
        {"/fonts/DejaVuSans-Bold.ttf", "DejaVu Sans", true},
        {"/fonts/wqy-microhei.ttc", "WenQuanYi Micro Hei", false},
        {"/fonts/FreeSerif.ttf", "FreeSerif", false},
    });
}

}  // namespace engine
