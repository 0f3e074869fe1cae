#include "engine/platform/application.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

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

std::string PercentEncodePath(const std::string& path) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> LinkToOpen(const std::string& link, const std::string& resourcesRoot) {
    if (link.empty() || HasControlCharacters(link)) return std::nullopt;
    const std::string scheme = LowerScheme(link);
    if (scheme == "https") {
        if (link.size() > 8 && link.compare(5, 3, "://") == 0) return link;
        return std::nullopt;
    }
    if (resourcesRoot.empty()) return std::nullopt;
    std::error_code ec;
    const fs::path root = fs::canonical(fs::path(resourcesRoot), ec);
    if (ec) return std::nullopt;
    fs::path path;
    if (link.find(':') == std::string::npos) {
        // A page of the packaged resources, named from their folder ("Help/help_en.html"),
        // found from the folder's absolute, resolved path: what the working folder is, or what
        // the folder's name holds ("#", "%"), does not change which file opens.
        if (fs::path(link).is_absolute() || link.find_first_of("%?#\\") != std::string::npos) return std::nullopt;
        path = root / link;
    } else {
        if (scheme != "file") return std::nullopt;
        std::string rest = link.substr(5);
        if (rest.rfind("//", 0) == 0) rest = rest.substr(2);
        // No escapes, queries or fragments, and no path that depends on the working folder (or
        // names a host).
        if (rest.find_first_of("%?#") != std::string::npos || !fs::path(rest).is_absolute()) return std::nullopt;
        path = rest;
    }
    // The browser resolves "." and ".." in the address by itself, before any link: judge the
    // address it will open, with them already taken out, then where its links lead.
    path = path.lexically_normal();
    const fs::path target = fs::weakly_canonical(path, ec);
    if (ec) return std::nullopt;
    for (const fs::path& p : {path, target}) {
        auto [r, t] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
        if (r != root.end()) return std::nullopt;
    }
    // A page, which the browser shows: any other file (a sound, a picture, a folder) would open
    // in whatever program the system has for it.
    const std::string ext = target.extension().string();
    if (!fs::is_regular_file(target, ec) || (ext != ".html" && ext != ".htm")) return std::nullopt;
    return "file://" + PercentEncodePath(path.string());
}

bool IsAllowedLink(const std::string& url, const std::string& resourcesRoot) { return LinkToOpen(url, resourcesRoot).has_value(); }

void Application::Quit() { Engine::Current().Quit(); }
std::string Application::platform() { return Engine::Current().platform().PlatformName(); }
std::string Application::dataPath() { return Engine::Current().settings().dataDir(); }

bool Application::OpenURL(const std::string& link) {
    Engine& e = Engine::Current();
    const std::optional<std::string> url = LinkToOpen(link, e.resources().root());
    if (!url) {
        Log::Warning("The link '" + link + "' was not opened: only https links and files of the application may be opened");
        return false;
    }
    return e.platform().OpenUrl(*url);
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
