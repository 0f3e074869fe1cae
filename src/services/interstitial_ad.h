#pragma once
// InterstitialAd: one full-screen advert of the advertising SDK (ads_sdk.h), made for an
// advert unit. Load it, ask whether it is loaded, show it once; make a new one for the next.
//
//   LoadAd / IsLoaded / Show / Destroy   a destroyed interstitial ignores every later call,
//                                        reports itself not loaded and sends no more events
//   onAdLoaded … onAdLeavingApplication  its events, on the frame thread
//
// For implementations: an event is sent as the last thing a member function does, since a
// handler may destroy the interstitial.

#include <string>

#include "engine/core/callbacks.h"
#include "services/ad_events.h"
#include "services/ad_request.h"

class InterstitialAd : public AdEvents {
public:
    virtual ~InterstitialAd() = default;
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;


    const std::string& adUnitId() const { return adUnitId_; }
    bool destroyed() const { return destroyed_; }

    void LoadAd(const AdRequest& request) {
        if (!destroyed_) DoLoadAd(request);
    }
    bool IsLoaded() const { return !destroyed_ && DoIsLoaded(); }
    void Show() {
        if (!destroyed_) DoShow();
    }
    void Destroy() {
        if (destroyed_) return;
        destroyed_ = true;
        ClearAdEvents();
        DoDestroy();
    }

protected:
    explicit InterstitialAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
    virtual void DoLoadAd(const AdRequest& request) = 0;
    virtual bool DoIsLoaded() const = 0;
    virtual void DoShow() = 0;
    virtual void DoDestroy() {}

private:
    std::string adUnitId_;
    bool destroyed_ = false;
};
