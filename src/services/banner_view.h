#pragma once
// BannerView: one banner advert of the advertising SDK (ads_sdk.h), made for an advert unit
// with a size and a place on the screen.
//
//   LoadAd / Show / Hide / Destroy    what the application asks of it; a destroyed banner
//                                     ignores every later call and sends no more events
//   onAdLoaded … onAdLeavingApplication   its events, on the frame thread; a banner may load
//                                     again by itself (a refresh) and then reports it again
//
// The calls and their guard come from AdUnit (ad_unit.h).

#include <string>

#include "services/ad_unit.h"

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

class BannerView : public AdUnit {
public:
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

    void Hide() {
        if (!destroyed()) DoHide();
    }

protected:
    BannerView(std::string adUnitId, AdSize size, AdPosition position)
        : AdUnit(std::move(adUnitId)), size_(size), position_(position) {}
    virtual void DoHide() = 0;
    void DoDestroy() override = 0;

private:
    AdSize size_;
    AdPosition position_;
};
