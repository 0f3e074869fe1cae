#pragma once
// BannerView: one banner advert of the advertising SDK (ads_sdk.h), made for an advert unit
// with a size and a place on the screen.
//
//   LoadAd / Show / Hide / Destroy    what the application asks of it; a destroyed banner
//                                     ignores every later call and sends no more events
//   onAdLoaded … onAdLeavingApplication   its events, on the frame thread; a banner may load
//                                     again by itself (a refresh) and then reports it again
//
// For implementations: an event is sent as the last thing a member function does, since a
// handler may destroy the banner.

#include <string>

#include "engine/core/callbacks.h"
#include "services/ad_events.h"
#include "services/ad_request.h"

/// The banner's size in device-independent pixels; SmartBanner is the screen's full width with
/// a height the SDK chooses for the device.
struct AdSize {
    int width = 0;
    int height = 0;
    static constexpr AdSize SmartBanner() { return {-1, -1}; }
    bool smart() const { return width < 0 && height < 0; }
    friend bool operator==(AdSize, AdSize) = default;
};

enum class AdPosition { Top, Bottom };

class BannerView : public AdEvents {
public:
    virtual ~BannerView() = default;
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;


    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool destroyed() const { return destroyed_; }

    void LoadAd(const AdRequest& request) {
        if (!destroyed_) DoLoadAd(request);
    }
    void Show() {
        if (!destroyed_) DoShow();
    }
    void Hide() {
        if (!destroyed_) DoHide();
    }
    /// Takes the banner off the screen for good.
    void Destroy() {
        if (destroyed_) return;
        destroyed_ = true;
        ClearAdEvents();
        DoDestroy();
    }

protected:
    BannerView(std::string adUnitId, AdSize size, AdPosition position)
        : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}
    virtual void DoLoadAd(const AdRequest& request) = 0;
    virtual void DoShow() = 0;
    virtual void DoHide() = 0;
    virtual void DoDestroy() = 0;

private:
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    bool destroyed_ = false;
};
