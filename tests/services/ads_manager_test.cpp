// AdsManager against the scripted SDK: start, the banner's shows, the interstitial gate, the
// rewarded video's request timing and bookkeeping.
#include <gmock/gmock.h>

#include "services/ads_manager.h"
#include "services/scripted_ads_sdk.h"
#include "support/main_scene_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;
using testing_support::RecordingAnalytics;
using ::testing::ElementsAre;

// The packaged Config/ads ids of a platform that is not iOS.
constexpr const char* kApp = "ca-app-pub-3940256099942544~3347511713";
constexpr const char* kBanner = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* kInterstitial = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kRewarded = "ca-app-pub-3940256099942544/5224354917";

// Each test gets a fresh manager whose first frame has not yet run. The tests drive it from both
// sides: they call its methods, fire the SDK's events by hand, and then compare the recorded calls
// with what the manager should have asked for.
class AdsManagerTest : public EngineTest {
protected:
    AdsManagerTest() {
        // Installed before the component exists, so whatever the manager asks of an SDK reaches
        // this one.
        AdsManager::SetSdk(&sdk);
        ads = &GameObject::Create("Ads").AddComponent<AdsManager>();
    }
    // C++ destroys this class's own members before the inherited engine_, so without the reset sdk
    // and analytics would be gone while the engine still held the manager.
    ~AdsManagerTest() override { engine_.reset(); }  // the manager goes before the SDK it uses

    // Runs the manager's first frame, then drops the calls it made, so later expectations list
    // just what the test itself caused. Banner 1 and interstitial 1 already exist by then,
    // requested but not loaded.
    void Start() {
        Frames(1, kFrame);
        sdk.calls.clear();
    }
    /// Steps whole seconds of 0.25 s frames (exact in binary, so sums land on the second).
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f), kFrame); }
    int Loads() const { return sdk.Count(std::string("rewarded load ") + kRewarded); }

    // Durations passed to Seconds should be multiples of this: 2.75 s gives 2.75 / 0.25 + 0.5 =
    // 11.5, cut to 11 frames, one frame short of the three-second mark.
    static constexpr float kFrame = 0.25f;
    ScriptedAdsSdk sdk;
    RecordingAnalytics analytics;
    AdsManager* ads = nullptr;
};

TEST_F(AdsManagerTest, StartInitialisesTheSdkAndRequestsTheBannerAndTheFirstInterstitial) {
    // Steps the frame directly, because Start() would clear the very calls checked here.
    Frames(1);
    EXPECT_THAT(sdk.calls, ElementsAre(std::string("Initialize ") + kApp, std::string("banner 1 created ") + kBanner,
                                       "banner 1 load", std::string("interstitial 1 created ") + kInterstitial,
                                       "interstitial 1 load"));
    ASSERT_NE(sdk.banner(), nullptr);
    EXPECT_TRUE(sdk.banner()->size().smart());
    EXPECT_EQ(sdk.banner()->position(), AdPosition::Bottom);
    ASSERT_EQ(sdk.banner()->requests.size(), 1u);
    EXPECT_TRUE(sdk.banner()->requests[0].empty());
    EXPECT_TRUE(ads->IsTimerCounted());
}

TEST_F(AdsManagerTest, EveryBannerLoadShowsItOnceOneSecondLater) {
    Start();
    sdk.banner()->FireLoaded();
    Seconds(0.75f);
    EXPECT_EQ(sdk.Count("banner 1 show"), 0);
    Seconds(0.25f);
    EXPECT_EQ(sdk.Count("banner 1 show"), 1);
    // Reloads by the SDK, two in one frame among them: one more show each.
    sdk.banner()->FireLoaded();
    sdk.banner()->FireLoaded();
    Seconds(2);
    // One show from the first load plus two from the reloads: loads in the same frame each keep
    // their own delay and are not merged.
    EXPECT_EQ(sdk.Count("banner 1 show"), 3);
}

TEST_F(AdsManagerTest, ATapOnTheBannerLogsBannerClick) {
    Start();
    sdk.banner()->FireOpening();
    sdk.banner()->FireLeavingApplication();
    // One tap raises both events, yet exactly one entry is expected, so the tap is not counted
    // twice.
    EXPECT_THAT(analytics.Names(), ElementsAre("Banner_click"));
}

TEST_F(AdsManagerTest, ShowBannerBeforeAnyRequestRequestsOneAndStartDoesNotRequestAnother) {
    ads->ShowBannerAD();  // before the manager's first frame
    // The exact list also shows that nothing is shown yet, since the new banner has not loaded,
    // and that no interstitial is requested before the first frame.
    EXPECT_THAT(sdk.calls, ElementsAre(std::string("Initialize ") + kApp, std::string("banner 1 created ") + kBanner,
                                       "banner 1 load"));
    Frames(1);
    EXPECT_EQ(sdk.Count(std::string("banner 2 created ") + kBanner), 0);
    EXPECT_EQ(sdk.Count(std::string("Initialize ") + kApp), 1);
}

TEST_F(AdsManagerTest, AHiddenBannerStaysDownUntilTheNextRequest) {
    Start();
    ScriptedAdsSdk::Banner* first = sdk.banner();
    first->FireLoaded();  // a show is now due in one second
    ads->HideBannerAD();
    Seconds(2);
    ads->ShowBannerAD();
    // The destroy is the sole call after two seconds, so hiding cancelled the pending show, and
    // ShowBannerAD did not request a replacement as it does when no banner was ever requested.
    EXPECT_THAT(sdk.calls, ElementsAre("banner 1 destroy"));
    ads->RequestBanner();
    EXPECT_THAT(sdk.calls,
                ElementsAre("banner 1 destroy", std::string("banner 2 created ") + kBanner, "banner 2 load"));
}

TEST_F(AdsManagerTest, AnInterstitialShowClosesTheGateForTheShowDelay) {
    Start();
    sdk.interstitial()->FireLoaded();
    ads->ShowInterstitial();
    EXPECT_EQ(sdk.Count("interstitial 1 show"), 1);
    sdk.interstitial()->FireOpening();
    EXPECT_TRUE(ads->IsInterstitialShown());
    sdk.interstitial()->FireClosed();  // asks for the next one
    EXPECT_FALSE(ads->IsInterstitialShown());
    sdk.interstitial()->FireLoaded();

    Seconds(10);
    ads->ShowInterstitial();
    // Interstitial 2 has loaded, so it is the closed gate alone that refuses this show, 10 s into
    // the 60 s delay.
    EXPECT_EQ(sdk.Count("interstitial 2 show"), 0);
    EXPECT_FALSE(ads->IsTimerCounted());
    Seconds(49.75f);
    EXPECT_FALSE(ads->IsInterstitialReady());  // 59.75 s after the show
    Seconds(0.25f);
    EXPECT_TRUE(ads->IsInterstitialReady());
    ads->ShowInterstitial();
    EXPECT_EQ(sdk.Count("interstitial 2 show"), 1);
}

TEST_F(AdsManagerTest, AClosedOrLeftInterstitialIsReplacedByANewOne) {
    // Both passes use the same manager. The first replaces interstitial 1 with 2; the second
    // Start() then merely steps a frame and clears the calls, and 2 is replaced with 3.
    for (bool leave : {false, true}) {
        Start();
        InterstitialAd* old = sdk.interstitial();
        ASSERT_NE(old, nullptr);
        // Read before the event fires, because afterwards sdk.interstitial() is the replacement
        // with the next number.
        const int number = sdk.interstitial()->number();
        sdk.interstitial()->FireOpening();
        leave ? sdk.interstitial()->FireLeavingApplication() : sdk.interstitial()->FireClosed();
        EXPECT_FALSE(ads->IsInterstitialShown());
        EXPECT_THAT(sdk.calls, ElementsAre("interstitial " + std::to_string(number) + " destroy",
                                           "interstitial " + std::to_string(number + 1) + " created " + kInterstitial,
                                           "interstitial " + std::to_string(number + 1) + " load"));
    }
}

TEST_F(AdsManagerTest, NoInterstitialIsReadyBeforeOneHasLoaded) {
    Start();
    EXPECT_FALSE(ads->IsInterstitialReady());
    ads->ShowInterstitial();
    EXPECT_EQ(sdk.Count("interstitial 1 show"), 0);
    // A refused show must not close the gate, or an early attempt would hold back the first ad
    // that does load.
    EXPECT_TRUE(ads->IsTimerCounted());
}

TEST_F(AdsManagerTest, ARewardedRequestLoadsThreeSecondsLaterAndStartsNoSecondRoutine) {
    Start();
    // This query has a side effect: when no video is ready it starts a request itself. The two
    // calls that follow in the same frame must join that request, neither adding a load nor
    // restarting its three seconds.
    EXPECT_FALSE(ads->IsVideoLoaded());  // starts the request
    ads->RequestRewardBasedVideo();
    EXPECT_FALSE(ads->IsVideoLoaded());
    Seconds(2.75f);
    EXPECT_EQ(Loads(), 0);
    Seconds(0.25f);
    EXPECT_EQ(Loads(), 1);
    ads->RequestRewardBasedVideo();  // still loading
    Seconds(5);
    EXPECT_EQ(Loads(), 1);
    sdk.rewarded().FireLoaded();
    EXPECT_TRUE(ads->IsVideoLoaded());
}

TEST_F(AdsManagerTest, ARequestMadeWhileAVideoIsOnScreenLoadsThreeSecondsAfterItCloses) {
    Start();
    ads->RequestRewardBasedVideo();
    Seconds(3);
    sdk.rewarded().FireLoaded();
    ads->ShowRewardBasedVideo(true);
    EXPECT_EQ(sdk.Count("rewarded show"), 1);
    EXPECT_TRUE(ads->WithCoundown());
    sdk.rewarded().FireOpening();
    // The five seconds that follow exceed the usual delay without a load, so the request waits for
    // the video to close and counts its three seconds from there.
    EXPECT_FALSE(ads->IsVideoLoaded());  // a request while the video plays
    Seconds(5);
    EXPECT_EQ(Loads(), 1);
    sdk.rewarded().FireClosed();
    Seconds(2.75f);
    EXPECT_EQ(Loads(), 1);
    Seconds(0.25f);
    EXPECT_EQ(Loads(), 2);
    Seconds(5);
    // Still two: closing the video releases the waiting request and adds none of its own.
    EXPECT_EQ(Loads(), 2);
}

TEST_F(AdsManagerTest, AFailedLoadLetsTheNextCheckRequestAgain) {
    Start();
    ads->RequestRewardBasedVideo();
    Seconds(3);
    sdk.rewarded().FireFailedToLoad();
    // The failure has ended the pending request, so this check can start a new one; its load three
    // seconds later is the second.
    EXPECT_FALSE(ads->IsVideoLoaded());
    Seconds(3);
    EXPECT_EQ(Loads(), 2);
}

TEST_F(AdsManagerTest, AVideoTheSdkAlreadyHoldsAnswersTheRequestWithoutALoad) {
    Start();
    sdk.rewarded().SetLoaded(true);  // loaded without an event reaching the manager
    // The manager answers from its own record, which no event has updated. The request started
    // here finds the video after three seconds, records it as loaded and skips the load.
    EXPECT_FALSE(ads->IsVideoLoaded());
    Seconds(3);
    EXPECT_EQ(Loads(), 0);
    EXPECT_TRUE(ads->IsVideoLoaded());
}

TEST_F(AdsManagerTest, TheResponseWaitEndsOnceTheVideoIsClosedAndRewarded) {
    Start();
    ads->RequestRewardBasedVideo();
    Seconds(3);
    sdk.rewarded().FireLoaded();
    ads->ShowRewardBasedVideo(false);
    sdk.rewarded().FireOpening();
    const RoutineHandle wait = ads->StartRoutine(ads->WaitForRewardedResponse());
    sdk.rewarded().FireRewarded();
    Frames(2);
    // The reward alone does not end the wait; the video must also have closed, which here comes
    // second.
    EXPECT_TRUE(engine().routines().IsRunning(wait));  // still on screen
    sdk.rewarded().FireClosed();
    Frames(1);
    EXPECT_FALSE(engine().routines().IsRunning(wait));
    EXPECT_TRUE(ads->IsRewardedRecieved());
    // The reward stays recorded after the wait ends, so the caller has to clear it or the same
    // reward would be seen again.
    ads->SetIsRewardedRecieved(false);  // the caller has granted it
    EXPECT_FALSE(ads->IsRewardedRecieved());
}

}  // namespace
