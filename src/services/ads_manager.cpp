/*
 * Runs a banner, an interstitial and a rewarded video through the one SDK object chosen in Awake.
 * Start, or an earlier request, initialises that SDK once; from then on its events move the state
 * flags along. A closed interstitial is replaced by a new one, and a timed gate spaces out the
 * shows. The rewarded video belongs to the SDK and is reused, so flags and a waiting routine keep
 * track of where its current request stands.
 */
#include "services/ads_manager.h"

#include "engine/core/engine.h"
#include "services/analytics_manager.h"
#include "services/house_ads_sdk.h"

namespace {
/// A handler that calls one of the manager's own steps while the manager lives: SDK objects
/// (the rewarded video above all) may outlive it.
template <class... Args>
std::function<void(Args...)> Handler(AdsManager* manager, void (AdsManager::*step)()) {
    engine::Ref<AdsManager> self(manager);
    // The event's arguments are accepted to match its signature and then dropped, since the steps
    // take none.
    return [self, step](Args...) {
        if (AdsManager* m = self.get()) (m->*step)();
    };
}
}  // namespace

void AdsManager::SetSdk(AdsSdk* sdk) { engine::Engine::Current().services().Provide<AdsSdk>(sdk); }

void AdsManager::Awake() {
    if (AdsSdk* provided = engine::Engine::Current().services().Get<AdsSdk>()) {
        sdk_ = provided;
    } else {
        ownSdk_ = std::make_unique<HouseAdsSdk>();
        sdk_ = ownSdk_.get();
    }
    ids_ = AdsConfig::Load(engine::Application::platform());
}

void AdsManager::Start() {
    InitializeSdk();
    // A ShowBannerAD made before this first frame has already requested the banner.
    if (!bannerView) RequestBanner();
    // Nothing else would ever request the first interstitial.
    if (!interstitial) RequestInterstitial();
}

void AdsManager::OnDestroy() {
    if (bannerView) bannerView->Destroy();
    if (interstitial) interstitial->Destroy();
    // The rewarded video is the SDK's and lives on, so only the manager's own six handlers are
    // taken off, by the numbers Add returned. Without areEventHandlersSet those numbers would
    // still be zero.
    if (rewardBasedVideo && areEventHandlersSet) {
        rewardBasedVideo->onAdLoaded.Remove(rewardedHandlers_[0]);
        rewardBasedVideo->onAdFailedToLoad.Remove(rewardedHandlers_[1]);
        rewardBasedVideo->onAdOpening.Remove(rewardedHandlers_[2]);
        rewardBasedVideo->onAdClosed.Remove(rewardedHandlers_[3]);
        rewardBasedVideo->onAdLeavingApplication.Remove(rewardedHandlers_[4]);
        rewardBasedVideo->onAdRewarded.Remove(rewardedHandlers_[5]);
    }
}

void AdsManager::InitializeSdk() {
    if (sdkInitialized_) return;
    // Set before the work, so every later call returns at once and the handlers are not added
    // twice.
    sdkInitialized_ = true;
    sdk_->Initialize(ids_.applicationId);
    isTimerCounted = true;
    rewardBasedVideo = &sdk_->RewardBasedVideo();
    rewardedHandlers_[0] = rewardBasedVideo->onAdLoaded.Add(Handler(this, &AdsManager::OnRewardedLoaded));
    rewardedHandlers_[1] =
        rewardBasedVideo->onAdFailedToLoad.Add(Handler<const std::string&>(this, &AdsManager::OnRewardedFailedToLoad));
    rewardedHandlers_[2] = rewardBasedVideo->onAdOpening.Add(Handler(this, &AdsManager::OnRewardedOpened));
    rewardedHandlers_[3] = rewardBasedVideo->onAdClosed.Add(Handler(this, &AdsManager::OnRewardedClosed));
    // Leaving the application through the video is treated like closing it.
    rewardedHandlers_[4] = rewardBasedVideo->onAdLeavingApplication.Add(Handler(this, &AdsManager::OnRewardedClosed));
    rewardedHandlers_[5] = rewardBasedVideo->onAdRewarded.Add(Handler<const Reward&>(this, &AdsManager::OnRewarded));
    areEventHandlersSet = true;
}

// Banner ------------------------------------------------------------------------------------

void AdsManager::RequestBanner() {
    InitializeSdk();
    if (bannerView) bannerView->Destroy();
    bannerView = sdk_->CreateBannerView(ids_.bannerId, AdSize::SmartBanner(), AdPosition::Bottom);
    // Handlers are added before LoadAd, so an event sent during the load finds them in place.
    bannerView->onAdLoaded.Add(Handler(this, &AdsManager::OnBannerLoaded));
    bannerView->onAdOpening.Add(Handler(this, &AdsManager::OnBannerOpened));
    bannerView->LoadAd(CreateAdRequest());
}

void AdsManager::OnBannerLoaded() { Invoke(&AdsManager::ShowBannerAD, 1.0f); }

void AdsManager::OnBannerOpened() { AnalyticsManager::LogEvent(AnalyticsEvents::Banner_click); }

void AdsManager::ShowBannerAD() {
    if (!bannerView) {
        RequestBanner();
        return;
    }
    bannerView->Show();
}

void AdsManager::HideBannerAD() {
    // The pointer is kept after Destroy. A later ShowBannerAD therefore does not request a new
    // banner, and its Show is ignored by the destroyed one.
    if (bannerView) bannerView->Destroy();
}

AdRequest AdsManager::CreateAdRequest() { return AdRequest::Builder().Build(); }

// Interstitial ------------------------------------------------------------------------------

bool AdsManager::IsInterstitialReady() {
    if (!isTimerCounted) return false;
    return interstitial && interstitial->IsLoaded();
}

void AdsManager::ShowInterstitial() {
    if (!IsInterstitialReady()) return;
    // The delay is counted from the show, not from the closing.
    StartRoutine(StartTimer());
    interstitial->Show();
}

engine::Routine AdsManager::StartTimer() {
    isTimerCounted = false;
    float counter = 0;
    // With adsShowDelay 60 and frames of 0.5 s the loop waits 120 frames. A delay of zero or less
    // opens the gate again without waiting.
    while (counter < adsShowDelay) {
        counter += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    isTimerCounted = true;
}

void AdsManager::RequestInterstitial() {
    InitializeSdk();
    if (interstitial) interstitial->Destroy();
    interstitial = sdk_->CreateInterstitial(ids_.interstitialId);
    interstitial->onAdOpening.Add(Handler(this, &AdsManager::OnInterstitialOpening));
    interstitial->onAdClosed.Add(Handler(this, &AdsManager::OnInterstitialClosed));
    interstitial->onAdLeavingApplication.Add(Handler(this, &AdsManager::OnInterstitialClosed));
    interstitial->LoadAd(CreateAdRequest());
}

void AdsManager::OnInterstitialOpening() { isInterstitialShown = true; }

// Called from the old advert's own event: RequestInterstitial destroys and replaces the advert
// that is sending it, which is why AdUnit wants events sent last.
void AdsManager::OnInterstitialClosed() {
    isInterstitialShown = false;
    RequestInterstitial();
}

// Rewarded video ----------------------------------------------------------------------------

bool AdsManager::IsVideoLoaded() {
    InitializeSdk();
    // The SDK's answer alone is not enough: isRewardedLoaded must also have been set, by the
    // loaded event or by a request that found a video already there.
    if (rewardBasedVideo->IsLoaded() && !loadingInProcess && isRewardedLoaded) return true;
    RequestRewardBasedVideo();
    return false;
}

void AdsManager::ShowRewardBasedVideo(bool withCoundown_) {
    withCoundown = withCoundown_;
    // When nothing is ready this call shows nothing, and the video does not appear by itself
    // later; the caller has to ask again.
    if (IsVideoLoaded()) rewardBasedVideo->Show();
}

void AdsManager::RequestRewardBasedVideo() {
    InitializeSdk();
    if (loadingInProcess || isRewardedLoaded) return;
    // Marks the whole wait as loading, not just the SDK's part, so repeated requests do not start
    // a second routine.
    loadingInProcess = true;
    isRewardedRequestSentCoroutine = StartRoutine(RequestRewardCoroutine(ids_.rewardBasedVideoId));
    // No routine could start (the manager's object is inactive): nothing is loading after all.
    if (!isRewardedRequestSentCoroutine) loadingInProcess = false;
}

engine::Routine AdsManager::RequestRewardCoroutine(std::string adUnitId) {
    float timeout = 3;
    // Both conditions must be met. With no video open and frames of 0.5 s, the timeout falls from
    // 3 to 0 in six frames; while one is open the loop goes on, however low the timeout gets.
    while (!isRewardedClosed || timeout > 0) {
        timeout -= engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    if (!rewardBasedVideo->IsLoaded()) {
        // From here OnRewardedClosed no longer stops the request. loadingInProcess stays true
        // until the loaded or failed event arrives.
        isRewardedRequestSent = true;
        rewardBasedVideo->LoadAd(CreateAdRequest(), adUnitId);
    } else {
        // The SDK already holds a video: that is this request's answer.
        isRewardedLoaded = true;
        loadingInProcess = false;
    }
}

// OnRewardedOpened clears both flags for a new round. A reward flag left set from an earlier video
// would end this wait at once, so the caller must clear it after granting.
engine::Routine AdsManager::WaitForRewardedResponse() {
    while (!(isRewardedClosed && isRewardedRecieved)) co_await engine::NextFrame{};
}

void AdsManager::OnRewardedLoaded() {
    isRewardedLoaded = true;
    loadingInProcess = false;
}

void AdsManager::OnRewardedFailedToLoad() {
    // No retry starts here; with both flags down, the next IsVideoLoaded or
    // RequestRewardBasedVideo can begin one.
    isRewardedLoaded = false;
    loadingInProcess = false;
}

void AdsManager::OnRewardedOpened() {
    // Opening uses up the loaded video and resets the flags of the previous round.
    isRewardedLoaded = false;
    isRewardedRequestSent = false;
    isRewardedClosed = false;
    isRewardedRecieved = false;
}

void AdsManager::OnRewardedClosed() {
    isRewardedLoaded = false;
    isRewardedClosed = true;
    // If leaving and closing are both reported, the second call stops the routine the first one
    // started, and the 3 s begin again.
    if (!isRewardedRequestSent && isRewardedRequestSentCoroutine &&
        engine::Engine::Current().routines().IsRunning(isRewardedRequestSentCoroutine)) {
        // A request made while the video was on screen starts afresh from now; the stopped
        // one no longer counts as loading, or no request could ever start again.
        StopRoutine(isRewardedRequestSentCoroutine);
        isRewardedRequestSentCoroutine = {};
        loadingInProcess = false;
    }
    RequestRewardBasedVideo();
}

void AdsManager::OnRewarded() {
    isRewardedLoaded = false;
    // The reward may come before or after the closing, as WaitForRewardedResponse checks for both.
    isRewardedRecieved = true;
}
