/*
 * Shows one house banner at a time and passes its taps and its refresh time back to whoever
 * presented it. Build makes the objects and links them to the component, Awake hooks up the
 * button, and Present fills in picture, words and handlers under a new token. That token governs
 * what follows: at 0, taps and refreshes are ignored, and Withdraw acts only for the current one,
 * so a replaced banner cannot take down its successor.
 */
#include "services/house_banner_strip.h"

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"

HouseBannerStrip& HouseBannerStrip::Build(engine::GameObject& canvas) {
    engine::Engine::BuildScope scope(engine::Engine::Current());
    auto& root = engine::GameObject::Create("AdBanner", canvas);
    auto& rootRect = root.AddComponent<engine::RectTransform>();
    // The anchors span the canvas from left to right along its bottom edge, so a width delta of 0
    // means full width, and the pivot makes the strip grow upwards from that edge.
    rootRect.SetAnchors({0, 0}, {1, 0});
    rootRect.SetPivot({0.5f, 0});
    rootRect.SetSizeDelta({0, height});
    rootRect.SetAnchoredPosition({0, 0});

    auto& adGo = engine::GameObject::Create("Ad", root);
    adGo.AddComponent<engine::RectTransform>().Stretch();
    auto& back = adGo.AddComponent<engine::Image>();  // fills the sides of wide screens
    back.SetColor(engine::Rgb(0x202020));
    auto& tap = adGo.AddComponent<engine::Button>();
    // Matches the starting token 0; Present and Withdraw later switch the token and this object
    // together.
    adGo.SetActive(false);

    auto& pictureGo = engine::GameObject::Create("Picture", adGo);
    pictureGo.AddComponent<engine::RectTransform>().Stretch();
    auto& pic = pictureGo.AddComponent<engine::Image>();
    pic.preserveAspect = true;
    // The picture and the words let taps through to the backdrop, which shares its object with the
    // button.
    pic.raycastTarget = false;
    tap.targetGraphic = &pic;  // the pressed tint darkens the advert itself

    // The words, over the middle of the picture (its play button is at the left, its holes at
    // the right); they shrink to fit rather than run over either.
    auto words = [&](const char* name, glm::vec2 size, glm::vec2 position, float fontSize, bool bold) -> engine::Text& {
        auto& go = engine::GameObject::Create(name, adGo);
        go.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, size, position);
        auto& t = go.AddComponent<engine::Text>();
        t.SetFontSize(fontSize);
        t.minFontSize = 24;
        t.bold = bold;
        t.alignment = engine::TextAnchor::MiddleLeft;
        t.SetColor(engine::Rgb(0xFAF6EC));
        t.raycastTarget = false;
        return t;
    };
    auto& title = words("Title", {650, 80}, {-35, 26}, 46, true);
    auto& tagline = words("Tagline", {650, 46}, {-35, -40}, 30, false);

    auto& strip = root.AddComponent<HouseBannerStrip>();
    // Awake reads the button from these fields, so they must be set before it runs.
    strip.ad = &adGo;
    strip.backdrop = &back;
    strip.picture = &pic;
    strip.button = &tap;
    strip.txtTitle = &title;
    strip.txtTagline = &tagline;
    return strip;
}

void HouseBannerStrip::Awake() {
    if (engine::Button* b = button.get()) {
        // The listener holds a Ref instead of this, so a click after the component is gone does
        // nothing.
        engine::Ref<HouseBannerStrip> self(this);
        b->onClick.Add([self] {
            if (HouseBannerStrip* s = self.get()) s->Tapped();
        });
    }
}

int HouseBannerStrip::Present(HouseBanner banner, std::function<void()> onTap, std::function<void()> onRefresh) {
    // Otherwise the previous banner's timer would refresh the new one too early.
    StopRoutine(refresh_);
    sprite_ = std::move(banner.picture);
    if (engine::Text* t = txtTitle.get()) t->SetText(std::move(banner.title));
    if (engine::Text* t = txtTagline.get()) t->SetText(std::move(banner.tagline));
    onTap_ = std::move(onTap);
    onRefresh_ = std::move(onRefresh);
    // Withdraw resets token_ but not lastToken_: after present, withdraw, present, the second
    // banner gets 2, and the old token 1 no longer matches.
    token_ = ++lastToken_;
    if (engine::Image* p = picture.get()) p->SetSprite(sprite_);
    // The colour at the middle of the picture's left edge (below its top rule) continues it to
    // the screen's edges.
    if (engine::Image* b = backdrop.get(); b && sprite_ && sprite_->texture && sprite_->texture->width() > 0) {
        // Alpha is set to 255 so the sides are opaque whatever the pixel holds; the division maps
        // bytes to 0 to 1, for example 51 to 0.2.
        const glm::u8vec4 c = sprite_->texture->GetPixel(0, sprite_->texture->height() / 2);
        b->SetColor(glm::vec4(c.r, c.g, c.b, 255) / 255.0f);
    }
    if (engine::GameObject* a = ad.get()) a->SetActive(true);
    if (refreshSeconds > 0) refresh_ = Invoke(&HouseBannerStrip::RefreshDue, refreshSeconds);
    return token_;
}

void HouseBannerStrip::Withdraw(int token) {
    // 0 is refused separately, because it would equal token_ while nothing is shown.
    if (token == 0 || token != token_) return;
    StopRoutine(refresh_);
    token_ = 0;
    sprite_.reset();
    // The handlers may capture the banner that gave them, so they must not stay behind after it is
    // withdrawn.
    onTap_ = nullptr;
    onRefresh_ = nullptr;
    if (engine::Image* p = picture.get()) p->SetSprite(nullptr);
    for (const auto& text : {txtTitle, txtTagline})
        if (engine::Text* t = text.get()) t->SetText({});
    if (engine::GameObject* a = ad.get()) a->SetActive(false);
}

std::string HouseBannerStrip::shownTitle() const {
    const engine::Text* t = txtTitle.get();
    return token_ && t ? t->text() : std::string();
}

std::string HouseBannerStrip::shownTagline() const {
    const engine::Text* t = txtTagline.get();
    return token_ && t ? t->text() : std::string();
}

void HouseBannerStrip::Tapped() {
    if (!token_) return;
    const auto tap = onTap_;  // the handler may withdraw the banner
    if (tap) tap();
}

void HouseBannerStrip::RefreshDue() {
    if (!token_) return;
    // The refresh may lead to Present or Withdraw, which both replace onRefresh_; the copy keeps
    // the running function alive. Nothing here starts the timer again, that is left to the next
    // Present.
    const auto refresh = onRefresh_;
    if (refresh) refresh();
}
