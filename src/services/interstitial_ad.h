#pragma once
// InterstitialAd: one full-screen advert of the advertising SDK (ads_sdk.h), made for an
// advert unit. Load it, ask whether it is loaded, show it once; make a new one for the next.
//
//   LoadAd / IsLoaded / Show / Destroy   a destroyed interstitial ignores every later call,
//                                        reports itself not loaded and sends no more events
//   onAdLoaded … onAdLeavingApplication  its events, on the frame thread
//
// The calls and their guard come from AdUnit (ad_unit.h).

#include <string>

#include "services/ad_unit.h"

class InterstitialAd : public AdUnit {
public:
    /// False once destroyed.
    bool IsLoaded() const { return !destroyed() && DoIsLoaded(); }

protected:
    explicit InterstitialAd(std::string adUnitId) : AdUnit(std::move(adUnitId)) {}
    virtual bool DoIsLoaded() const = 0;
};
