#pragma once
// RewardBasedVideoAd: the advertising SDK's one rewarded-video object (ads_sdk.h): a video the
// user may watch for a reward. It lives as long as the SDK; each load names its advert unit.
//
//   LoadAd / IsLoaded / Show
//   onAdLoaded … onAdLeavingApplication   its events, on the frame thread; onAdRewarded says
//                                         the user has earned the reward
//
// For implementations: an event is sent as the last thing a member function does.

#include <string>

#include "engine/core/callbacks.h"
#include "services/ad_events.h"
#include "services/ad_request.h"

/// What the user has earned by watching.
struct Reward {
    std::string type;
    double amount = 0;
};

class RewardBasedVideoAd : public AdEvents {
public:
    virtual ~RewardBasedVideoAd() = default;
    RewardBasedVideoAd(const RewardBasedVideoAd&) = delete;
    RewardBasedVideoAd& operator=(const RewardBasedVideoAd&) = delete;

    engine::Callbacks<> onAdStarted;                         ///< the video began to play
    engine::Callbacks<const Reward&> onAdRewarded;

    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

protected:
    RewardBasedVideoAd() = default;
};
