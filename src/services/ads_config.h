#pragma once
// AdsConfig: the advertising identifiers of this build's platform, from the packaged resource
// "Config/ads": one application id and the banner, interstitial and rewarded-video unit ids,
// for Android (ANDROID_…) and iOS (IOS_…). Other platforms use the Android ones.
//
// An id must have the network's form: its publisher prefix ("ca-app-pub-"), 16 digits, then
// "~" and 10 digits for the application id or "/" and 10 digits for an advert unit. A missing
// or malformed id is reported with the file and the key, and left empty.

#include <string>

class AdsConfig {
public:
    static inline const std::string path = "Config/ads";

    std::string applicationId;
    std::string bannerId;
    std::string interstitialId;
    std::string rewardBasedVideoId;

    /// The ids for a platform name as Application::platform() gives it ("Android", "iOS", …).
    static AdsConfig Load(const std::string& platform);
    /// Whether `id` has the form above; `separator` is '~' for an application, '/' for a unit.
    static bool HasIdForm(const std::string& id, char separator);
};
