#pragma once
// The headless backend: no window, no sound device. A virtual clock (the caller says how long
// each frame lasts), injected input, and a record of every platform request so that tests can
// check what would have happened.

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/application.h"

namespace engine {

class HeadlessPlatform : public PlatformBackend {
public:
    explicit HeadlessPlatform(std::string dataDir = {}, std::string platformName = "Headless")
        : dataDir_(std::move(dataDir)), platformName_(std::move(platformName)) {}

    std::string PlatformName() const override { return platformName_; }
    std::string DataDir() const override { return dataDir_; }
    std::vector<std::string> PreferredLocales() const override { return preferredLocales; }
    bool OpenUrl(const std::string& url) override {
        openedUrls.push_back(url);
        return true;
    }
    void SetScreenSleepTimeout(int timeout) override {
        sleepTimeout = timeout;
        ++sleepTimeoutCalls;
    }
    bool SaveScreenshot(const std::string& file) override {
        screenshots.push_back(file);
        return screenshotWriter ? screenshotWriter(file) : false;
    }
    bool MoveTaskToBack() override {
        ++movedToBack;
        return platformName_ == "Android";
    }

    void SetPlatformName(std::string name) { platformName_ = std::move(name); }

    // What happened -------------------------------------------------------------------------
    std::vector<std::string> openedUrls;
    std::vector<std::string> screenshots;
    std::vector<std::string> preferredLocales;
    int sleepTimeout = SleepTimeout::SystemSetting;
    int sleepTimeoutCalls = 0;
    int movedToBack = 0;
    /// Writes the screenshot file (set by the renderer); without one nothing is written and
    /// the screenshot counts as failed.
    std::function<bool(const std::string&)> screenshotWriter;

private:
    std::string dataDir_;
    std::string platformName_;
};

}  // namespace engine
