#include "services/house_banner_strip.h"

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"

HouseBannerStrip& HouseBannerStrip::Build(engine::GameObject& canvas) {
    engine::Engine::BuildScope scope(engine::Engine::Current());
    auto& root = engine::GameObject::Create("AdBanner", canvas);
    auto& rootRect = root.AddComponent<engine::RectTransform>();
    rootRect.SetAnchors({0, 0}, {1, 0});
    rootRect.SetPivot({0.5f, 0});
    rootRect.SetSizeDelta({0, height});
    rootRect.SetAnchoredPosition({0, 0});

    auto& adGo = engine::GameObject::Create("Ad", root);
    adGo.AddComponent<engine::RectTransform>().Stretch();
    auto& back = adGo.AddComponent<engine::Image>();  // fills the sides of wide screens
    back.SetColor(engine::Rgb(0x202020));
    auto& tap = adGo.AddComponent<engine::Button>();
    adGo.SetActive(false);

    auto& pictureGo = engine::GameObject::Create("Picture", adGo);
    pictureGo.AddComponent<engine::RectTransform>().Stretch();
    auto& pic = pictureGo.AddComponent<engine::Image>();
    pic.preserveAspect = true;
    pic.raycastTarget = false;
    tap.targetGraphic = &pic;  // the pressed tint darkens the advert itself

    auto& strip = root.AddComponent<HouseBannerStrip>();
    strip.ad = &adGo;
    strip.backdrop = &back;
    strip.picture = &pic;
    strip.button = &tap;
    return strip;
}

void HouseBannerStrip::Awake() {
    if (engine::Button* b = button.get()) {
        engine::Ref<HouseBannerStrip> self(this);
        b->onClick.Add([self] {
            if (HouseBannerStrip* s = self.get()) s->Tapped();
        });
    }
}

int HouseBannerStrip::Present(std::shared_ptr<engine::Sprite> sprite, std::function<void()> onTap,
                              std::function<void()> onRefresh) {
    StopRoutine(refresh_);
    sprite_ = std::move(sprite);
    onTap_ = std::move(onTap);
    onRefresh_ = std::move(onRefresh);
    token_ = ++lastToken_;
    if (engine::Image* p = picture.get()) p->SetSprite(sprite_);
    // The picture's corner colour continues it to the screen's edges.
    if (engine::Image* b = backdrop.get(); b && sprite_ && sprite_->texture && sprite_->texture->width() > 0) {
        const glm::u8vec4 c = sprite_->texture->GetPixel(0, 0);
        b->SetColor(glm::vec4(c.r, c.g, c.b, 255) / 255.0f);
    }
    if (engine::GameObject* a = ad.get()) a->SetActive(true);
    if (refreshSeconds > 0) refresh_ = Invoke(&HouseBannerStrip::RefreshDue, refreshSeconds);
    return token_;
}

void HouseBannerStrip::Withdraw(int token) {
    if (token == 0 || token != token_) return;
    StopRoutine(refresh_);
    token_ = 0;
    sprite_.reset();
    onTap_ = nullptr;
    onRefresh_ = nullptr;
    if (engine::Image* p = picture.get()) p->SetSprite(nullptr);
    if (engine::GameObject* a = ad.get()) a->SetActive(false);
}

void HouseBannerStrip::Tapped() {
    if (!token_) return;
    const auto tap = onTap_;  // the handler may withdraw the banner
    if (tap) tap();
}

void HouseBannerStrip::RefreshDue() {
    if (!token_) return;
    const auto refresh = onRefresh_;
    if (refresh) refresh();
}
