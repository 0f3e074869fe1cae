#pragma once
// AdUnit: what banners and interstitials have in common — an advert made for one advert unit
// that is loaded, shown and destroyed. A destroyed advert ignores every later call and sends no
// more events.
//
// For implementations: an event is sent as the last thing a member function does, since a
// handler may destroy the advert.

#include <string>

#include "services/ad_events.h"
#include "services/ad_request.h"

class AdUnit : public AdEvents {
public:
    virtual ~AdUnit() = default;
    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;

    const std::string& adUnitId() const { return adUnitId_; }
    bool destroyed() const { return destroyed_; }

    void LoadAd(const AdRequest& request) {
        if (!destroyed_) DoLoadAd(request);
    }
    void Show() {
        if (!destroyed_) DoShow();
    }
    /// Takes the advert away for good.
    void Destroy() {
        if (destroyed_) return;
        destroyed_ = true;
        ClearAdEvents();
        DoDestroy();
    }

protected:
    explicit AdUnit(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
    virtual void DoLoadAd(const AdRequest& request) = 0;
    virtual void DoShow() = 0;
    virtual void DoDestroy() {}

private:
    std::string adUnitId_;
    bool destroyed_ = false;
};
