#pragma once
// AdsSdk: the advertising SDK as the application sees it. AdsManager is its only user.
//
//   Initialize            once, with the application id, before anything else
//   CreateBannerView      a banner for an advert unit, a size and a place on the screen
//   CreateInterstitial    a full-screen advert for an advert unit
//   RewardBasedVideo      the SDK's one rewarded-video object
//
// Implementations: HouseAdsSdk (the shipped one: the application's own adverts from the
// packaged resources, no network) and ScriptedAdsSdk (tests fire each event by hand). An SDK
// outlives every object it made; everything happens on the frame thread.

#include <memory>
#include <string>

#include "services/banner_view.h"
#include "services/interstitial_ad.h"
#include "services/reward_based_video_ad.h"

class AdsSdk {
public:
    virtual ~AdsSdk() = default;
    virtual void Initialize(const std::string& applicationId) = 0;
    virtual std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual RewardBasedVideoAd& RewardBasedVideo() = 0;
};
