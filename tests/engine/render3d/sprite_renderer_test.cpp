// Sprites in the 3D view through real pixels: a picture placed, turned and tinted by its
// object, and sorted among the meshes by depth.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/backend/headless_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/world_view.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;

glm::ivec3 Rgb(glm::u8vec4 p) { return {p.r, p.g, p.b}; }

::testing::AssertionResult Near(glm::ivec3 actual, glm::ivec3 expected, int tolerance = 6) {
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::ivec3(tolerance)))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << actual.x << "," << actual.y << "," << actual.z << " is not "
                                         << expected.x << "," << expected.y << "," << expected.z;
}

/// A 200 × 200 screen filled by the view of an orthographic camera at z = -10 looking along +z
/// that shows 10 × 10 world units: 20 pixels a unit, the world's origin at pixel (100, 100).
class SpriteRendererTest : public EngineTest {
protected:
    SpriteRendererTest() {
        engine().SetScreenSize({200, 200});
        auto& eye = GameObject::Create("Main Camera");
        eye.SetTag("MainCamera");
        eye.transform().SetPosition({0, 0, -10});
        auto& camera = eye.AddComponent<Camera>();
        camera.backgroundColor = {0, 0, 0, 1};
        camera.orthographic = true;
        camera.orthographicSize = 5;
        eye.AddComponent<WorldView>().background = {0, 0, 0, 1};
        // Quarters of 16 × 16 pixels, one world unit each: red top left, green top right,
        // blue bottom left, white bottom right.
        picture = std::make_shared<Texture>(32, 32, "quarters");
        const glm::u8vec4 quarters[2][2] = {{{255, 0, 0, 255}, {0, 255, 0, 255}}, {{0, 0, 255, 255}, {255, 255, 255, 255}}};
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) picture->SetPixel(x, y, quarters[y / 16][x / 16]);
    }
    SpriteRenderer& AddSprite(glm::vec3 position, glm::vec4 color = glm::vec4(1)) {
        auto& go = GameObject::Create("Sprite");
        go.transform().SetPosition(position);
        auto& s = go.AddComponent<SpriteRenderer>();
        s.sprite = Sprite::Create(picture, {0.5f, 0.5f}, 16, "quarters");
        s.color = color;
        return s;
    }
    std::shared_ptr<Texture> Frame() {
        Frames(1);
        return offscreen.Render(engine());
    }
    /// The pixel at world point x, y (on the z = 0 plane).
    static glm::ivec3 AtWorld(const Texture& t, float x, float y) {
        return Rgb(t.GetPixel(static_cast<int>(100 + 20 * x), static_cast<int>(100 - 20 * y)));
    }

    OffscreenRenderer offscreen;  // draws the 3D view with its own mesh pass
    std::shared_ptr<Texture> picture;
};

TEST_F(SpriteRendererTest, APictureIsDrawnWhereItsTransformPutsItTintedByItsColour) {
    auto& sprite = AddSprite({2, 1, 0}, {0.5f, 1, 1, 1});
    auto frame = Frame();
    ASSERT_NE(frame, nullptr);
    frame->SavePng(testing::TempDir() + "sprite_renderer.png");
    // Centred on (2, 1), one unit a quarter, upright; red halved by the tint.
    EXPECT_TRUE(Near(AtWorld(*frame, 1.5f, 1.5f), {128, 0, 0}));
    EXPECT_TRUE(Near(AtWorld(*frame, 2.5f, 1.5f), {0, 255, 0}));
    EXPECT_TRUE(Near(AtWorld(*frame, 1.5f, 0.5f), {0, 0, 255}));
    EXPECT_TRUE(Near(AtWorld(*frame, 2.5f, 0.5f), {128, 255, 255}));
    EXPECT_TRUE(Near(AtWorld(*frame, 0, 0), {0, 0, 0}));  // nothing at the origin
    EXPECT_TRUE(Near(AtWorld(*frame, 3.5f, 1), {0, 0, 0}));

    // Turned half a turn about z and made twice as big: red now bottom right, two units across.
    sprite.transform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 0, 1)));
    sprite.transform().SetLocalScale({2, 2, 1});
    frame = Frame();
    EXPECT_TRUE(Near(AtWorld(*frame, 3, 0), {128, 0, 0}));
    EXPECT_TRUE(Near(AtWorld(*frame, 1, 2), {128, 255, 255}));

    // Turned off: not drawn.
    sprite.SetEnabled(false);
    frame = Frame();
    EXPECT_TRUE(Near(AtWorld(*frame, 3, 0), {0, 0, 0}));
}

TEST_F(SpriteRendererTest, SpritesAndMeshesCoverEachOtherByDepth) {
    AddSprite({0, 0, 0});
    auto& box = GameObject::Create("Box");
    auto& mesh = box.AddComponent<MeshRenderer>();
    mesh.mesh = std::make_shared<Mesh>(Mesh::Box({1, 1, 0.2f}));
    mesh.color = {1, 1, 0, 1};
    for (float z : {-1.0f, 1.0f}) {
        SCOPED_TRACE(z < 0 ? "box in front" : "box behind");
        box.transform().SetPosition({0.5f, 0.5f, z});  // over the green quarter
        auto frame = Frame();
        const glm::ivec3 seen = AtWorld(*frame, 0.5f, 0.5f);
        if (z < 0)
            EXPECT_GT(seen.x, 100) << "the box covers the sprite";
        else
            EXPECT_TRUE(Near(seen, {0, 255, 0})) << "the sprite covers the box";
        EXPECT_TRUE(Near(AtWorld(*frame, -0.5f, 0.5f), {255, 0, 0}));  // the rest of the sprite
    }
}

}  // namespace
