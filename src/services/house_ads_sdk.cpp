/*
 * Serves banners made from the course list and answers loads of the other advert kinds with a
 * failure. Initialize has to come before the first banner load, because without courses TakeCourse
 * gives 0 and the load fails. A load fills the banner's picture, words and link; showing it hands
 * them to the scene's strip, which returns a token for taking them down and calls back for taps
 * and refreshes. Banners take their courses from one counter in the SDK, which must therefore
 * outlive their loads.
 */
#include "services/house_ads_sdk.h"

#include "engine/core/engine.h"
#include "engine/platform/application.h"
#include "engine/platform/log.h"
#include "services/house_banner_strip.h"

namespace {
constexpr const char* kNoFill = "the house adverts have no advert of this kind";

class HouseInterstitial : public InterstitialAd {
public:
    explicit HouseInterstitial(std::string adUnitId) : InterstitialAd(std::move(adUnitId)) {}

protected:
    // The answer comes during the load call, so a handler added afterwards misses it.
    void DoLoadAd(const AdRequest&) override { onAdFailedToLoad.Invoke(kNoFill); }
    bool DoIsLoaded() const override { return false; }
    void DoShow() override {}
};

class HouseRewardedVideo : public RewardBasedVideoAd {
public:
    void LoadAd(const AdRequest&, const std::string&) override { onAdFailedToLoad.Invoke(kNoFill); }
    bool IsLoaded() const override { return false; }
    void Show() override {}
};
}  // namespace

/// A banner of the house adverts: one course picture at a time, drawn on the scene's strip.
class HouseAdsSdk::Banner : public BannerView {
public:
    Banner(HouseAdsSdk& sdk, std::string adUnitId, AdSize size, AdPosition position)
        : BannerView(std::move(adUnitId), size, position), sdk_(sdk) {}
    // Clearing the flag tells a Tapped call still running that its banner is gone. Taking the
    // banner down makes the strip drop its handlers, which capture this.
    ~Banner() override {
        *alive_ = false;
        TakeDown();
    }

protected:
    void DoLoadAd(const AdRequest&) override {
        // The turn is used up even if the picture then fails to load, so the next load moves on to
        // the following course.
        const int course = sdk_.TakeCourse();
        if (course == 0) {
            onAdFailedToLoad.Invoke("no course is configured for the house adverts");
            return;
        }
        // The backgrounds take turns when there are more courses than pictures.
        const std::string path = picturePath + std::to_string((course - 1) % pictureCount + 1);
        // With seven courses, course 7 uses "Ads/Course1" again, as (7 - 1) % 6 + 1 = 1.
        auto& e = engine::Engine::Current();
        auto bytes = e.resources().LoadBytes(path, {".png"});
        auto texture = bytes ? engine::Texture::Compressed(std::move(*bytes), path) : nullptr;
        if (!texture) {
            onAdFailedToLoad.Invoke("no house advert picture " + path);
            return;
        }
        // The members change only from here on, so a failed load leaves the previous picture,
        // words and link in place.
        const CourseLinks::Course& c = sdk_.courses_.courses()[static_cast<std::size_t>(course - 1)];
        banner_.picture = engine::Sprite::Create(std::move(texture), {0.5f, 0.5f}, 100, path);
        banner_.title = e.localization().Text(c.title);
        banner_.tagline = e.localization().Text(taglinePhrase);
        link_ = c.link;
        // Raised last, so that a handler that shows the banner at once finds all of it filled in.
        onAdLoaded.Invoke();
    }
    void DoShow() override {
        if (!banner_.picture) return;  // shown once a load has answered
        engine::Engine& e = engine::Engine::Current();
        // The strip used before is kept while it exists; otherwise the scene is searched again.
        HouseBannerStrip* strip = strip_.get();
        if (!strip) strip = e.FindObjectOfType<HouseBannerStrip>();
        if (!strip) return;
        strip_ = strip;
        // The refresh goes through LoadAd rather than DoLoadAd, so the guard for destroyed banners
        // applies. DoLoadAd only fills the members; the strip changes when DoShow presents them.
        token_ = strip->Present(banner_, [this] { Tapped(); }, [this] { LoadAd(AdRequest::Builder().Build()); });
    }
    void DoHide() override { TakeDown(); }
    void DoDestroy() override { TakeDown(); }

private:
    void TakeDown() {
        // A banner that was not shown, or was already taken down, passes 0, which the strip
        // ignores; hiding and then destroying is therefore fine.
        if (HouseBannerStrip* s = strip_.get()) s->Withdraw(token_);
        token_ = 0;
    }
    void Tapped() {
        const auto alive = alive_;  // a handler may destroy this banner
        // Copied as well, so the link still opens when the opening handler destroys the banner;
        // only the leaving event is then left out.
        const std::string link = link_;
        onAdOpening.Invoke();
        if (!link.empty()) engine::Application::OpenURL(link);
        if (*alive) onAdLeavingApplication.Invoke();
    }

    HouseAdsSdk& sdk_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    HouseBanner banner_;
    std::string link_;
    engine::Ref<HouseBannerStrip> strip_;
    int token_ = 0;
};

HouseAdsSdk::HouseAdsSdk() : rewarded_(std::make_unique<HouseRewardedVideo>()) {}
HouseAdsSdk::~HouseAdsSdk() = default;

void HouseAdsSdk::Initialize(const std::string& applicationId) {
    applicationId_ = applicationId;
    // A repeated call replaces the id but keeps the list, so lesson pages stay in the language
    // that was current at the first call.
    if (!coursesLoaded_) {
        courses_ = CourseLinks::Load();
        coursesLoaded_ = true;
    }
}

std::unique_ptr<BannerView> HouseAdsSdk::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                          AdPosition position) {
    return std::make_unique<Banner>(*this, adUnitId, size, position);
}

std::unique_ptr<InterstitialAd> HouseAdsSdk::CreateInterstitial(const std::string& adUnitId) {
    return std::make_unique<HouseInterstitial>(adUnitId);
}

RewardBasedVideoAd& HouseAdsSdk::RewardBasedVideo() { return *rewarded_; }

int HouseAdsSdk::TakeCourse() {
    const int count = courses_.available();
    if (count == 0) return 0;
    // With three courses the turns are 1, 2, 3, 1: after course 3, 3 % 3 + 1 gives 1. The test for
    // 0 above must stay, since the remainder needs a count above zero.
    const int course = (nextCourse_ - 1) % count + 1;
    nextCourse_ = course % count + 1;
    return course;
}
