#include "engine/backend/web/web_platform.h"

#include <emscripten.h>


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
    // Application::OpenURL lets only https links and pages of the packaged resources through. A
    // packaged page is served beside the program (scripts/web copies the resources there, the
    // folder the data file calls /resources), so its links and pictures resolve as on a disk.
    std::string target = url;
    if (url.rfind("file:///", 0) == 0) {
        target = url.substr(8);
    } else if (url.rfind("https://", 0) != 0) {
        Log::Warning("The link " + url + " was not opened: a new tab opens https links and packaged pages only");
        return false;
    }
    const int opened = EM_ASM_INT(
        {
            const tab = window.open(new URL(UTF8ToString($0), location.href).href, '_blank');
            if (!tab) return 0;
            try {
                tab.opener = null;
            } catch (e) {
            }
            return 1;
        },
        target.c_str());
    if (!opened) Log::Warning("The link " + url + " was not opened: the browser blocked the new tab");
    return opened != 0;
}

}  // namespace engine
