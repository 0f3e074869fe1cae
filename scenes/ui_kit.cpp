/*
 * Builds the scenes' interface pieces in layers: Rect makes a child object with its rectangle,
 * Image and Label add a graphic to it, Panel is an Image with the rounded sprite, and Button is a
 * Panel with a button component. A change to a lower layer therefore reaches the ones above it.
 * Pictures come through Sprite, which shares one cached copy per engine run and name, so callers
 * must not alter what it returns.
 */
#include "scenes/ui_kit.h"

#include <algorithm>
#include <map>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "frame/constants.h"
#include "services/text_translator.h"

namespace scenes::ui {
using namespace engine;

// The functions here share names with engine types and hide them, which is why the types are
// written with `engine::` despite the using directive.
std::shared_ptr<engine::Sprite> Sprite(const std::string& name) {
    // Cached per engine: a texture belongs to the run that loaded it.
    static std::map<std::pair<std::uint64_t, std::string>, std::shared_ptr<engine::Sprite>> cache;
    // The serial is part of the key, so a second engine in the same process loads "Play" again
    // instead of getting a texture of the first.
    const auto key = std::make_pair(Engine::Current().serial(), name);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto bytes = Engine::Current().resources().LoadBytes("UI/" + name, {".png"});
    std::shared_ptr<engine::Sprite> sprite;
    if (bytes)
        if (auto texture = Texture::Compressed(std::move(*bytes), name))
            sprite = engine::Sprite::Create(texture, {0.5f, 0.5f}, 100, name);
    if (!sprite) Log::Warning("Interface picture UI/" + name + " is missing; a plain shape is drawn instead");
    // A failed load is stored as nullptr too, so a missing picture is looked for and logged once
    // per engine, not on each call.
    cache[key] = sprite;
    return sprite;
}

std::shared_ptr<engine::Sprite> Rounded() {
    auto base = Sprite("RoundedRect");
    if (!base) return nullptr;
    static std::map<std::uint64_t, std::shared_ptr<engine::Sprite>> sliced;
    auto& s = sliced[Engine::Current().serial()];
    if (!s) {
        // The border goes on a copy: the base sprite sits in Sprite's cache, and setting it there
        // would change it for whoever else asks for "RoundedRect".
        s = std::make_shared<engine::Sprite>(*base);
        s->border = {32, 32, 32, 32};
    }
    return s;
}

RectTransform& Rect(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    auto& go = GameObject::Create(name, parent);
    auto& rt = go.AddComponent<RectTransform>();
    rt.Place(anchor, size, position);
    return rt;
}

engine::Image& Image(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
                     glm::vec4 color, std::shared_ptr<engine::Sprite> sprite) {
    auto& rt = Rect(parent, name, anchor, size, position);
    auto& img = rt.gameObject().AddComponent<engine::Image>();
    img.SetColor(color);
    img.SetSprite(std::move(sprite));
    return img;
}

engine::Image& Panel(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
                     glm::vec4 color) {
    auto& img = Image(parent, name, anchor, size, position, color, Rounded());
    img.type = engine::Image::Type::Sliced;
    img.borderScale = 1.0f;
    return img;
}

engine::Text& Label(GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 position, const std::string& text,
                    float fontSize, glm::vec4 color, TextAnchor alignment, bool bold) {
    auto& rt = Rect(parent, name, {0.5f, 0.5f}, size, position);
    auto& t = rt.gameObject().AddComponent<engine::Text>();
    t.SetText(text);
    t.SetFontSize(fontSize);
    t.SetColor(color);
    t.alignment = alignment;
    t.bold = bold;
    t.raycastTarget = false;
    // The lower limit never exceeds the requested size: a label asked for below the readable size
    // keeps its own size as the minimum.
    t.minFontSize = std::min(fontSize, Constants::MIN_READABLE_FONT_SIZE);
    return t;
}

engine::Text& PhraseLabel(GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 position,
                          const std::string& phraseKey, float fontSize, glm::vec4 color, TextAnchor alignment, bool bold) {
    auto& t = Label(parent, name, size, position, phraseKey, fontSize, color, alignment, bold);
    t.gameObject().AddComponent<TextTranslator>().textToTranslate = &t;
    return t;
}

engine::Button& Button(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
                       glm::vec4 color) {
    auto& img = Panel(parent, name, anchor, size, position, color);
    auto& b = img.gameObject().AddComponent<engine::Button>();
    // The press tint is applied to the panel's own image, so an icon or label added as a child is
    // not the button's target graphic.
    b.targetGraphic = &img;
    b.pressedColor = {0.72f, 0.72f, 0.72f, 1.0f};
    return b;
}

engine::Image& Icon(GameObject& button, const std::string& sprite, float size, glm::vec2 position, glm::vec4 color) {
    auto& img = Image(button, sprite + "Icon", {0.5f, 0.5f}, {size, size}, position, color, Sprite(sprite));
    // The icon stays out of hit testing, so a press on it reaches the button behind.
    img.raycastTarget = false;
    img.preserveAspect = true;
    return img;
}

}  // namespace scenes::ui
