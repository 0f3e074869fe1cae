/*
 * Reads the advert ids of one platform from a packaged document and lets through only those of the
 * expected shape. Load picks a key prefix and passes each value through HasIdForm. A rejected id
 * stays empty without affecting the others, and with no document all four are empty.
 */
#include "services/ads_config.h"

#include <algorithm>

#include "services/config_document.h"

namespace {
constexpr std::string_view kPublisherPrefix = "ca-app-pub-";

bool Digits(std::string_view s, std::size_t count) {
    return s.size() == count && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

bool AdsConfig::HasIdForm(const std::string& id, char separator) {
    std::string_view s = id;
    if (s.substr(0, kPublisherPrefix.size()) != kPublisherPrefix) return false;
    s.remove_prefix(kPublisherPrefix.size());
    // The length, 16 + 1 + 10 = 27, is tested first, so s[16] and substr(17) stay inside the view.
    return s.size() == 16 + 1 + 10 && Digits(s.substr(0, 16), 16) && s[16] == separator && Digits(s.substr(17), 10);
}

AdsConfig AdsConfig::Load(const std::string& platform) {
    AdsConfig ids;
    const auto doc = ConfigDocument::Load(path);
    if (!doc) return ids;
    // "iOS" gives keys such as IOS_BUNNER_ID; any other name gives ANDROID_BUNNER_ID.
    const std::string prefix = platform == "iOS" ? "IOS_" : "ANDROID_";
    auto read = [&](const std::string& key, char separator) {
        const std::string id = doc->Text(prefix + key);
        if (id.empty()) return std::string();
        if (!HasIdForm(id, separator)) {
            doc->Report("\"" + prefix + key + "\" is not an id of the advertising network's form");
            return std::string();
        }
        return id;
    };
    ids.applicationId = read("APPLICATION_ID", '~');
    ids.bannerId = read("BUNNER_ID", '/');
    ids.interstitialId = read("INTERSTITIAL_ID", '/');
    ids.rewardBasedVideoId = read("REWARD_BASED_VIDEO_ID", '/');
    return ids;
}
