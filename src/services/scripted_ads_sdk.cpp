/*
 * Stands in for an advertising SDK by writing each call into one shared list. Adverts add
 * themselves to the SDK's list of living objects when constructed and leave it when destroyed, so
 * the SDK has to outlive them. The Do… functions only record and adjust state; events come from
 * the Fire… functions alone.
 */
#include "services/scripted_ads_sdk.h"

#include <algorithm>

ScriptedAdsSdk::Banner::Banner(ScriptedAdsSdk& sdk, int number, std::string adUnitId, AdSize size, AdPosition position)
    : Fires(std::move(adUnitId), size, position), sdk_(sdk), number_(number) {
    sdk_.banners_.push_back(this);
}

// Removes the raw pointer, so that banner() falls back to the newest one left or to nullptr.
ScriptedAdsSdk::Banner::~Banner() { std::erase(sdk_.banners_, this); }

void ScriptedAdsSdk::Banner::Record(const std::string& what) {
    sdk_.calls.push_back("banner " + std::to_string(number_) + " " + what);
}

void ScriptedAdsSdk::Banner::DoLoadAd(const AdRequest& request) {
    requests.push_back(request);
    Record("load");
}
void ScriptedAdsSdk::Banner::DoShow() { Record("show"); }
void ScriptedAdsSdk::Banner::DoHide() { Record("hide"); }
void ScriptedAdsSdk::Banner::DoDestroy() { Record("destroy"); }

ScriptedAdsSdk::Interstitial::Interstitial(ScriptedAdsSdk& sdk, int number, std::string adUnitId)
    : Fires(std::move(adUnitId)), sdk_(sdk), number_(number) {
    sdk_.interstitials_.push_back(this);
}

ScriptedAdsSdk::Interstitial::~Interstitial() { std::erase(sdk_.interstitials_, this); }

void ScriptedAdsSdk::Interstitial::Record(const std::string& what) {
    sdk_.calls.push_back("interstitial " + std::to_string(number_) + " " + what);
}

// The request is not kept, and loaded_ stays as it is until FireLoaded sets it.
void ScriptedAdsSdk::Interstitial::DoLoadAd(const AdRequest&) { Record("load"); }
void ScriptedAdsSdk::Interstitial::DoShow() {
    loaded_ = false;
    Record("show");
}
void ScriptedAdsSdk::Interstitial::DoDestroy() { Record("destroy"); }

void ScriptedAdsSdk::RewardedVideo::LoadAd(const AdRequest&, const std::string& adUnitId) {
    sdk_.calls.push_back("rewarded load " + adUnitId);
}

void ScriptedAdsSdk::RewardedVideo::Show() {
    loaded_ = false;
    sdk_.calls.push_back("rewarded show");
}

void ScriptedAdsSdk::Initialize(const std::string& applicationId) { calls.push_back("Initialize " + applicationId); }

std::unique_ptr<BannerView> ScriptedAdsSdk::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                             AdPosition position) {
    // Counted up before use, so the first banner is 1, and a number is not given again after its
    // banner is gone.
    const int number = ++bannersMade_;
    calls.push_back("banner " + std::to_string(number) + " created " + adUnitId);
    return std::make_unique<Banner>(*this, number, adUnitId, size, position);
}

std::unique_ptr<InterstitialAd> ScriptedAdsSdk::CreateInterstitial(const std::string& adUnitId) {
    const int number = ++interstitialsMade_;
    calls.push_back("interstitial " + std::to_string(number) + " created " + adUnitId);
    return std::make_unique<Interstitial>(*this, number, adUnitId);
}

// Whole entries are compared, so "banner 1 show" does not count "banner 10 show".
int ScriptedAdsSdk::Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}
