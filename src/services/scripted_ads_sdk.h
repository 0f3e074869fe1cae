#pragma once
// ScriptedAdsSdk: an advertising SDK that does only what it is told — for tests and scripted
// runs. It records every call made on it and on its objects in `calls`, answers nothing by
// itself, and lets the caller send each event of each object by hand (Fire…).
//
//   calls                 "Initialize <app id>", "banner 1 created <unit>", "banner 1 load",
//                         "banner 1 show", "banner 1 destroy", "interstitial 2 show", "rewarded
//                         load <unit>", "rewarded show", … in the order made (objects are
//                         numbered in creation order, banners and interstitials apart)
//   banner() / interstitial()   the newest one still in existence, or nullptr
//   rewarded()            the one rewarded-video object
//
// A banner's or interstitial's loaded state is set by FireLoaded and cleared by its show; the
// rewarded video's likewise.

#include <memory>
#include <string>
#include <vector>

#include "services/ads_sdk.h"

class ScriptedAdsSdk : public AdsSdk {
public:
    /// The events every scripted advert sends by hand (its loaded event is its own: it sets the
    /// loaded state where there is one).
    template <class Ad>
    class Fires : public Ad {
    public:
        void FireFailedToLoad(const std::string& why = "no fill") { this->onAdFailedToLoad.Invoke(why); }
        void FireOpening() { this->onAdOpening.Invoke(); }
        void FireClosed() { this->onAdClosed.Invoke(); }
        void FireLeavingApplication() { this->onAdLeavingApplication.Invoke(); }

    protected:
        using Ad::Ad;
    };

    class Banner : public Fires<BannerView> {
    public:
        Banner(ScriptedAdsSdk& sdk, int number, std::string adUnitId, AdSize size, AdPosition position);
        ~Banner() override;
        int number() const { return number_; }
        /// The requests of every load, in order (each should be a fresh, empty one).
        std::vector<AdRequest> requests;

        void FireLoaded() { onAdLoaded.Invoke(); }

    protected:
        void DoLoadAd(const AdRequest& request) override;
        void DoShow() override;
        void DoHide() override;
        void DoDestroy() override;

    private:
        void Record(const std::string& what);
        ScriptedAdsSdk& sdk_;
        int number_;
    };

    class Interstitial : public Fires<InterstitialAd> {
    public:
        Interstitial(ScriptedAdsSdk& sdk, int number, std::string adUnitId);
        ~Interstitial() override;
        int number() const { return number_; }

        void FireLoaded() {
            loaded_ = true;
            onAdLoaded.Invoke();
        }

    protected:
        void DoLoadAd(const AdRequest& request) override;
        bool DoIsLoaded() const override { return loaded_; }
        void DoShow() override;
        void DoDestroy() override;

    private:
        void Record(const std::string& what);
        ScriptedAdsSdk& sdk_;
        int number_;
        bool loaded_ = false;
    };

    class RewardedVideo : public Fires<RewardBasedVideoAd> {
    public:
        explicit RewardedVideo(ScriptedAdsSdk& sdk) : sdk_(sdk) {}
        void LoadAd(const AdRequest& request, const std::string& adUnitId) override;
        bool IsLoaded() const override { return loaded_; }
        void Show() override;
        /// Makes the SDK report a loaded video without sending the loaded event.
        void SetLoaded(bool loaded) { loaded_ = loaded; }

        void FireLoaded() {
            loaded_ = true;
            onAdLoaded.Invoke();
        }
        void FireStarted() { onAdStarted.Invoke(); }
        void FireRewarded(Reward reward = {"coins", 1}) { onAdRewarded.Invoke(reward); }

    private:
        ScriptedAdsSdk& sdk_;
        bool loaded_ = false;
    };

    ScriptedAdsSdk() : rewarded_(*this) {}

    void Initialize(const std::string& applicationId) override;
    std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    RewardBasedVideoAd& RewardBasedVideo() override { return rewarded_; }

    Banner* banner() const { return banners_.empty() ? nullptr : banners_.back(); }
    Interstitial* interstitial() const { return interstitials_.empty() ? nullptr : interstitials_.back(); }
    RewardedVideo& rewarded() { return rewarded_; }
    /// How many entries of `calls` are exactly `call`.
    int Count(const std::string& call) const;

    std::vector<std::string> calls;

private:
    std::vector<Banner*> banners_;              // alive, in creation order
    std::vector<Interstitial*> interstitials_;  // alive, in creation order
    int bannersMade_ = 0;
    int interstitialsMade_ = 0;
    RewardedVideo rewarded_;
};
