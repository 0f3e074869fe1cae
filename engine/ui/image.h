#pragma once
// Image: draws a sprite (or a plain rectangle of its colour when it has none) over its rectangle,
// tinted by its colour. Sliced images keep the sprite's borders unstretched (rounded buttons).

#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    // Set-up fields: set them while building; a later change is drawn at the next redraw.
    Type type = Type::Simple;
    bool preserveAspect = false;
    /// For sliced images: canvas units per sprite border pixel.
    float borderScale = 1.0f;

private:
    std::shared_ptr<Sprite> sprite_;
};

}  // namespace engine
