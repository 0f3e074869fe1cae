#include "engine/platform/application.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/platform/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
std::string LowerScheme(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos) return {};
    std::string s = url.substr(0, colon);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool HasControlCharacters(const std::string& url) {
    return std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}
}  // namespace

bool IsAllowedLink(const std::string& url, const std::string& resourcesRoot) {
    if (url.empty() || HasControlCharacters(url)) return false;
    const std::string scheme = LowerScheme(url);
    if (scheme == "https") return url.size() > 8 && url.compare(5, 3, "://") == 0;
    if (scheme != "file" || resourcesRoot.empty()) return false;
    std::string path = url.substr(5);
    if (path.rfind("//", 0) == 0) path = path.substr(2);
    // No escapes, queries or fragments, and no path that depends on the working folder (or
    // names a host): what is checked is what opens.
    if (path.find_first_of("%?#") != std::string::npos || !fs::path(path).is_absolute()) return false;
    std::error_code ec;
    fs::path target = fs::weakly_canonical(fs::path(path), ec);
    if (ec) return false;
    fs::path root = fs::weakly_canonical(fs::path(resourcesRoot), ec);
    if (ec) return false;
    auto [r, t] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    if (r != root.end()) return false;
    // A page, which the browser shows: any other file (a sound, a picture, a folder) would open
    // in whatever program the system has for it.
    const std::string ext = target.extension().string();
    return fs::is_regular_file(target, ec) && (ext == ".html" || ext == ".htm");
}

void Application::Quit() { Engine::Current().Quit(); }
std::string Application::platform() { return Engine::Current().platform().PlatformName(); }
std::string Application::dataPath() { return Engine::Current().settings().dataDir(); }

bool Application::OpenURL(const std::string& link) {
    Engine& e = Engine::Current();
    // A link without a scheme names a page of the packaged resources ("Help/help_en.html").
    std::string url = link;
    if (!link.empty() && link.find(':') == std::string::npos)
        url = "file://" + (fs::path(e.resources().root()) / link).lexically_normal().string();
    if (!IsAllowedLink(url, e.resources().root())) {
        Log::Warning("The link '" + url + "' was not opened: only https links and files of the application may be opened");
        return false;
    }
    return e.platform().OpenUrl(url);
}

bool Application::CaptureScreenshot(const std::string& fileName) {
    Engine& e = Engine::Current();
    fs::path file(fileName);
    if (file.is_relative()) {
        const std::string dir = dataPath();
        file = dir.empty() ? fs::current_path() / file : fs::path(dir) / file;
    }
    const bool ok = e.platform().SaveScreenshot(file.string());
    if (ok)
        Log::Info("Screenshot saved to " + file.string());
    else
        Log::Warning("The screenshot " + file.string() + " could not be saved");
    return ok;
}

bool Application::MoveTaskToBack() { return Engine::Current().platform().MoveTaskToBack(); }

void Screen::SetSleepTimeout(int timeout) { Engine::Current().platform().SetScreenSleepTimeout(timeout); }
int Screen::width() { return Engine::Current().screenSize().x; }
int Screen::height() { return Engine::Current().screenSize().y; }

}  // namespace engine
