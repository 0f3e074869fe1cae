#pragma once
// AdEvents: what every kind of advert reports — loaded, failed to load (with a reason), opening,
// closed, leaving the application. Banners, interstitials and rewarded videos share it.

#include <string>

#include "engine/core/callbacks.h"

struct AdEvents {
    engine::Callbacks<> onAdLoaded;
    engine::Callbacks<const std::string&> onAdFailedToLoad;  ///< why, in words
    engine::Callbacks<> onAdOpening;                         ///< tapped (a banner) or on screen
    engine::Callbacks<> onAdClosed;                          ///< the user closed it
    engine::Callbacks<> onAdLeavingApplication;              ///< the user tapped it

    /// Drops every listener: a destroyed advert tells nobody anything any more.
    void ClearAdEvents() {
        onAdLoaded.Clear();
        onAdFailedToLoad.Clear();
        onAdOpening.Clear();
        onAdClosed.Clear();
        onAdLeavingApplication.Clear();
    }
};
