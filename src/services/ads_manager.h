#pragma once
// AdsManager: the single access point to the advertising SDK (ads_sdk.h). It initialises the
// SDK, keeps a banner at the bottom of the screen, offers an interstitial limited to one per
// adsShowDelay, and a rewarded video with its request and response bookkeeping. The banner is
// the advert in use; the interstitial and the rewarded video wait for callers.
//
//   start (first frame)   initialise the SDK with the application id, open the interstitial
//                         gate, request the banner and the first interstitial
//   banner                RequestBanner / ShowBannerAD / HideBannerAD; every "loaded" of the
//                         banner shows it one second later; a tap logs Banner_click
//   interstitial          IsInterstitialReady / ShowInterstitial / RequestInterstitial /
//                         StartTimer (the gate: closed for adsShowDelay seconds after a show)
//   rewarded video        IsVideoLoaded / ShowRewardBasedVideo / RequestRewardBasedVideo /
//                         RequestRewardCoroutine (loads no sooner than 3 s after the request
//                         and only once no video is on screen) / WaitForRewardedResponse
//
// Granting a reward is the caller's: after ShowRewardBasedVideo it starts
// WaitForRewardedResponse, which ends once the video is closed and its reward received; the
// caller then grants it and clears IsRewardedRecieved.
//
// The SDK is the one provided to the engine (EngineConfig::services or SetSdk, for tests and
// other builds), else the house adverts'.
// The advert ids are configuration (AdsConfig). Nothing about adverts is logged here; the SDK's
// results arrive as its events.

#include <memory>
#include <string>

#include "frame/singleton.h"
#include "services/ads_config.h"
#include "services/ads_sdk.h"

class AdsManager : public Singleton<AdsManager> {
public:
    // Scene configuration -------------------------------------------------------------------
    /// The minimum time between two interstitials, seconds of game time.
    float adsShowDelay = 60;

    // Banner ----------------------------------------------------------------------------------
    /// Shows the current banner. Before any banner has been requested it requests one, which
    /// shows itself once loaded; a banner taken down by HideBannerAD stays down until the next
    /// RequestBanner.
    void ShowBannerAD();
    /// Destroys the current banner, if there is one.
    void HideBannerAD();
    /// Destroys the current banner and loads a new one at the bottom of the screen.
    void RequestBanner();

    // Interstitial ----------------------------------------------------------------------------
    /// The gate is open and the SDK has an interstitial loaded.
    bool IsInterstitialReady();
    /// Shows the interstitial when ready and closes the gate for adsShowDelay; else nothing.
    void ShowInterstitial();
    /// Destroys the current interstitial and loads a new one.
    void RequestInterstitial();
    /// The gate: closed now, open again once adsShowDelay seconds of frame time have passed.
    engine::Routine StartTimer();

    // Rewarded video --------------------------------------------------------------------------
    /// A rewarded video can be shown now; when not, a request is started.
    bool IsVideoLoaded();
    void ShowRewardBasedVideo(bool withCoundown);
    /// Starts a request unless a video is loaded or loading.
    void RequestRewardBasedVideo();
    /// Waits until at least 3 s have passed and no video is on screen, then loads one.
    engine::Routine RequestRewardCoroutine(std::string adUnitId);
    /// Ends once the last video has been closed and its reward received.
    engine::Routine WaitForRewardedResponse();

    AdRequest CreateAdRequest();

    // Properties ------------------------------------------------------------------------------
    bool IsTimerCounted() const { return isTimerCounted; }
    bool IsInterstitialShown() const { return isInterstitialShown; }
    bool IsRewardedRecieved() const { return isRewardedRecieved; }
    void SetIsRewardedRecieved(bool value) { isRewardedRecieved = value; }
    /// The argument of the last ShowRewardBasedVideo; nothing depends on it.
    bool WithCoundown() const { return withCoundown; }
    /// The identifiers in use (read when the manager wakes).
    const AdsConfig& ids() const { return ids_; }

    /// The SDK managers of the current engine use from now on (not owned; it must outlive
    /// them); nullptr: the house adverts. A manager keeps the SDK it woke with.
    static void SetSdk(AdsSdk* sdk);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitializeSdk();
    void OnBannerLoaded();
    void OnBannerOpened();
    void OnInterstitialOpening();
    void OnInterstitialClosed();
    void OnRewardedLoaded();
    void OnRewardedFailedToLoad();
    void OnRewardedOpened();
    void OnRewardedClosed();
    void OnRewarded();

    std::unique_ptr<AdsSdk> ownSdk_;  // first: outlives the objects it made
    AdsSdk* sdk_ = nullptr;
    AdsConfig ids_;
    bool sdkInitialized_ = false;
    int rewardedHandlers_[6] = {};

    std::unique_ptr<InterstitialAd> interstitial;
    RewardBasedVideoAd* rewardBasedVideo = nullptr;
    std::unique_ptr<BannerView> bannerView;
    bool isTimerCounted = false;
    bool isRewardedLoaded = false;
    bool loadingInProcess = false;
    bool isRewardedRecieved = false;
    bool isRewardedClosed = true;
    bool isRewardedRequestSent = false;
    engine::RoutineHandle isRewardedRequestSentCoroutine;
    bool areEventHandlersSet = false;
    bool isInterstitialShown = false;
    bool withCoundown = false;
};
