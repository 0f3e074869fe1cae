#pragma once
// What the application asks of the platform: links, screen sleep, screenshots, quitting, the
// platform's name, the user's data folder and preferred languages.
//
//   PlatformBackend   the contract a backend fills in (engine/backend/platform_backend.h)
//   Application       shorthands on the current engine: Quit, platform, OpenURL, …
//   Screen            sleep time-out (SleepTimeout::NeverSleep = -1)
//   LinkToOpen        the address handed to the browser for a link, when it may be opened:
//                     https, and file links to the pages (.html) inside the resources
//   IsAllowedLink     whether LinkToOpen gives one

#include <optional>
#include <string>
#include <vector>

#include "engine/backend/platform_backend.h"

namespace engine {

/// For https links without control characters: the link itself. For a page of the resources,
/// named from their folder ("Help/help_en.html") or by an absolute file link without escapes,
/// query or fragment: its file address, built from the folder's absolute, resolved path, with
/// "." and ".." taken out before the check (the browser takes them out itself) and what an
/// address cannot hold percent-encoded. The page must exist (.html, .htm) and lie inside
/// `resourcesRoot`, through links too. std::nullopt for anything else.
std::optional<std::string> LinkToOpen(const std::string& link, const std::string& resourcesRoot);
bool IsAllowedLink(const std::string& url, const std::string& resourcesRoot);

struct Application {
    static void Quit();
    static std::string platform();
    static bool isAndroid() { return platform() == "Android"; }
    /// Opens the link in the system browser when it is allowed; refuses with a warning otherwise.
    /// A link without a scheme is a file of the packaged resources.
    static bool OpenURL(const std::string& link);
    /// The folder of stored settings and other user data ("" when none).
    static std::string dataPath();
    static bool CaptureScreenshot(const std::string& fileName);
    static bool MoveTaskToBack();
};

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

struct Screen {
    static void SetSleepTimeout(int timeout);
    /// The window (or headless frame) size in pixels.
    static int width();
    static int height();
};

}  // namespace engine
