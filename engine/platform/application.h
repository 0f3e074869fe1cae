#pragma once
// What the application asks of the platform: links, screen sleep, screenshots, quitting, the
// platform's name, the user's data folder and preferred languages.
//
//   PlatformBackend   the contract a backend fills in (headless records, SDL does it for real)
//   NullPlatform      a quiet stand-in used when an engine is made without a backend
//   Application       shorthands on the current engine: Quit, platform, OpenURL, …
//   Screen            sleep time-out (SleepTimeout::NeverSleep = -1)
//   LinkToOpen        the address handed to the browser for a link, when it may be opened:
//                     https, and file links to the pages (.html) inside the resources
//   IsAllowedLink     whether LinkToOpen gives one

#include <optional>
#include <string>
#include <vector>

namespace engine {

class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;
    /// "Linux", "Windows", "macOS", "Android", "iOS", …
    virtual std::string PlatformName() const = 0;
    virtual std::string DataDir() const = 0;
    virtual std::vector<std::string> PreferredLocales() const { return {}; }
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual void SetScreenSleepTimeout(int timeout) = 0;
    /// Saves the next drawn frame as a PNG; false when it cannot.
    virtual bool SaveScreenshot(const std::string& file) = 0;
    /// Android: put the application in the background without quitting.
    virtual bool MoveTaskToBack() { return false; }
};

class NullPlatform : public PlatformBackend {
public:
    std::string PlatformName() const override { return "Headless"; }
    std::string DataDir() const override { return {}; }
    bool OpenUrl(const std::string&) override { return false; }
    void SetScreenSleepTimeout(int) override {}
    bool SaveScreenshot(const std::string&) override { return false; }
};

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
