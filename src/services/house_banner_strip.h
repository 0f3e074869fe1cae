#pragma once
// HouseBannerStrip: where the house adverts' banner is drawn — a strip of 170 canvas units
// across the bottom of the screen. The house SDK presents a banner on it: a background picture
// without words and two lines of text (the course's title, a tagline) written over it with the
// application's fonts, so the banner speaks the current language; a tap on the shown banner
// calls the banner's tap handler; a banner that has been up for refreshSeconds is asked to load
// the next one.
//
//   Build      makes the strip's objects under a canvas object (scene builders call it)
//   Present    shows a banner with its handlers; returns a token for Withdraw
//   Withdraw   hides it again, if the token is still the one shown
//
// The component sits on an object that stays active; only its child "Ad" is shown and hidden,
// so the SDK can always find the strip.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

/// What a house banner shows.
struct HouseBanner {
    std::shared_ptr<engine::Sprite> picture;  ///< the background, without words
    std::string title;
    std::string tagline;
};

class HouseBannerStrip : public engine::Component {
public:
    static constexpr float height = 170;

    // Scene configuration -------------------------------------------------------------------
    /// The shown part: backdrop image and button; hidden while nothing is presented.
    engine::Ref<engine::GameObject> ad;
    engine::Ref<engine::Image> backdrop;
    engine::Ref<engine::Image> picture;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtTagline;
    /// Seconds of game time a banner stays before the next one is loaded; 0 or less: never.
    float refreshSeconds = 60;

    /// The strip's objects under `canvas`: "AdBanner" (this component) and its child "Ad".
    static HouseBannerStrip& Build(engine::GameObject& canvas);

    int Present(HouseBanner banner, std::function<void()> onTap, std::function<void()> onRefresh);
    void Withdraw(int token);
    bool showing() const { return token_ != 0; }
    const std::shared_ptr<engine::Sprite>& shownSprite() const { return sprite_; }
    std::string shownTitle() const;
    std::string shownTagline() const;

protected:
    void Awake() override;

private:
    void Tapped();
    void RefreshDue();

    std::shared_ptr<engine::Sprite> sprite_;
    std::function<void()> onTap_;
    std::function<void()> onRefresh_;
    engine::RoutineHandle refresh_;
    int token_ = 0;
    int lastToken_ = 0;
};
