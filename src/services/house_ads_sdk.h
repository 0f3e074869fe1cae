#pragma once
// HouseAdsSdk: the shipped advertising SDK. It serves the application's own adverts, with no
// network: one banner per offered course (CourseLinks), each opening its course when tapped.
// A banner is a background picture "Ads/Course1" … "Ads/Course6" (taking turns) with the
// course's title and the tagline (phrase "Banner tagline") in the current language.
//
//   banner         a load takes the next course (1, 2, …, the last, 1, …) and answers at
//                  once; Show presents it on the scene's HouseBannerStrip (nothing happens
//                  while the scene has none); a tap reports opening, opens the course link and
//                  reports leaving the application; after the strip's refresh time the banner
//                  loads the next course by itself and reports loaded again
//   interstitial, rewarded video   there are no house adverts of these kinds: every load
//                  answers "failed to load" at once, and nothing is ever loaded
//
// The advert unit ids and the application id are kept but play no part.

#include <memory>
#include <string>

#include "services/ads_sdk.h"
#include "services/course_links.h"

class HouseAdsSdk : public AdsSdk {
public:
    static inline const std::string picturePath = "Ads/Course";
    static constexpr int pictureCount = 6;
    static inline const std::string taglinePhrase = "Banner tagline";

    HouseAdsSdk();
    ~HouseAdsSdk() override;

    void Initialize(const std::string& applicationId) override;
    std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    RewardBasedVideoAd& RewardBasedVideo() override;

private:
    class Banner;  // defined beside the SDK's code
    int TakeCourse();

    std::string applicationId_;
    CourseLinks courses_;
    bool coursesLoaded_ = false;
    int nextCourse_ = 1;
    std::unique_ptr<RewardBasedVideoAd> rewarded_;
};
