#include "engine/backend/web/web_platform.h"

#include <emscripten.h>

#include <fstream>
#include <sstream>

#include "engine/platform/log.h"

namespace engine {
namespace {

// The page's viewport in CSS pixels (at least 1 × 1: a page laid out before it has a size).
glm::ivec2 ViewportSize() {
    const int w = EM_ASM_INT({ return window.innerWidth; });
    const int h = EM_ASM_INT({ return window.innerHeight; });
    return glm::max(glm::ivec2(w, h), glm::ivec2(1));
}

}  // namespace

std::unique_ptr<WebPlatform> WebPlatform::Create() {
    std::unique_ptr<WebPlatform> p(new WebPlatform());
    SdlWindowOptions options;
    options.size = ViewportSize();
    if (!p->Open(options)) return nullptr;
    return p;
}

bool WebPlatform::OpenUrl(const std::string& url) {
    // Application::OpenURL lets only https links and pages of the packaged resources through.
    std::string page;
    const bool packaged = url.rfind("file://", 0) == 0;
    if (packaged) {
        const std::string file = url.substr(7);
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in) {
            Log::Warning("The page " + file + " could not be read");
            return false;
        }
        page = text.str();
    } else if (url.rfind("https://", 0) != 0) {
        Log::Warning("The link " + url + " was not opened: a new tab opens https links and packaged pages only");
        return false;
    }
    // A packaged page lives in the page's memory: the new tab gets a copy of it.
    const int opened = EM_ASM_INT(
        {
            let url = UTF8ToString($0);
            if ($3) url = URL.createObjectURL(new Blob([HEAPU8.slice($1, $1 + $2)], {type : 'text/html;charset=utf-8'}));
            const tab = window.open(url, '_blank');
            if (!tab) return 0;
            try {
                tab.opener = null;
            } catch (e) {
            }
            return 1;
        },
        url.c_str(), page.data(), static_cast<int>(page.size()), packaged ? 1 : 0);
    if (!opened) Log::Warning("The link " + url + " was not opened: the browser blocked the new tab");
    return opened != 0;
}

}  // namespace engine
