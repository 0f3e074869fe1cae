// The renderer, looked at through real pixels: the demo screen drawn headless with SDL's software
// renderer, and a one-image screen for turns, mirrors and canvas-group alpha.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/backend/headless_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/scenes.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;

glm::ivec3 Rgb8(unsigned rgb) { return {(rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff}; }

/// True when the pixel is within `tolerance` of the colour on every channel.
::testing::AssertionResult Near(glm::u8vec4 pixel, glm::ivec3 expected, int tolerance = 2) {
    const glm::ivec3 p(pixel.r, pixel.g, pixel.b);
    const glm::ivec3 d = glm::abs(p - expected);
    if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << p.x << "," << p.y << "," << p.z << " is not " << expected.x << ","
                                         << expected.y << "," << expected.z;
}

class ScreenTest : public EngineTest {
protected:
    /// The frame's pixel under a canvas point of the first canvas.
    glm::u8vec4 At(const Texture& frame, glm::vec2 canvasPoint) {
        const glm::vec2 s = Canvas::AllCanvases().at(0)->CanvasToScreen(canvasPoint);
        return frame.GetPixel(static_cast<int>(std::floor(s.x)), frame.height() - 1 - static_cast<int>(std::floor(s.y)));
    }
    /// The rectangle of an object in canvas space (lower-left corner, size).
    Rect RectOf(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        if (!go) return {};
        const auto c = go->GetComponent<RectTransform>()->CanvasCorners();
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }
    /// Pixels inside a canvas rectangle whose colour is far from `background`.
    int Differing(const Texture& frame, const Rect& r, glm::ivec3 background) {
        int n = 0;
        for (float y = r.y + 1; y < r.y + r.height; y += 2)
            for (float x = r.x + 1; x < r.x + r.width; x += 2) n += !Near(At(frame, {x, y}), background, 40);
        return n;
    }
    OffscreenRenderer offscreen_;
};

class DemoScreenTest : public ScreenTest {
protected:
    DemoScreenTest() {
        scenes::RegisterScenes(engine(), {});
        engine().LoadScene("Demo");
        Frames(2);
        frame_ = offscreen_.Render(engine());
    }
    std::shared_ptr<Texture> frame_;
};

constexpr unsigned kBackground = 0x1B2230, kHeader = 0x2B3A55;

TEST_F(DemoScreenTest, ImagesAreDrawnInTheirColoursAndShapes) {
    ASSERT_NE(frame_, nullptr);
    ASSERT_EQ(frame_->width(), 1080);
    ASSERT_EQ(frame_->height(), 1920);
    const Rect solid = RectOf("Solid Image"), rounded = RectOf("Rounded Image"), badge = RectOf("Round Badge");
    EXPECT_TRUE(Near(At(*frame_, solid.center()), Rgb8(0xE04B4B)));
    EXPECT_TRUE(Near(At(*frame_, {solid.x + 1, solid.y + 1}), Rgb8(0xE04B4B)));  // square corners
    EXPECT_TRUE(Near(At(*frame_, rounded.center()), Rgb8(0x2FB39A)));
    // The sliced sprite's 24-unit corners stay round; the middle of an edge is filled.
    EXPECT_TRUE(Near(At(*frame_, {rounded.x + 2, rounded.y + 2}), Rgb8(kBackground)));
    EXPECT_TRUE(Near(At(*frame_, {rounded.x + 2, rounded.center().y}), Rgb8(0x2FB39A)));
    // The circle keeps its aspect in a wider rectangle: the rectangle's sides stay empty.
    EXPECT_TRUE(Near(At(*frame_, badge.center()), Rgb8(0xF2B134)));
    EXPECT_TRUE(Near(At(*frame_, {badge.x + 12, badge.center().y}), Rgb8(kBackground)));
    EXPECT_TRUE(Near(At(*frame_, {badge.x + badge.width - 12, badge.center().y}), Rgb8(kBackground)));
    // The camera's background where nothing is drawn, the header over it.
    EXPECT_TRUE(Near(At(*frame_, {-530, -10}), Rgb8(kBackground)));
    EXPECT_TRUE(Near(At(*frame_, {-530, 950}), Rgb8(kHeader)));
}

TEST_F(DemoScreenTest, TextsLeaveInkInTheirRectangles) {
    ASSERT_NE(frame_, nullptr);
    EXPECT_GT(Differing(*frame_, RectOf("Title"), Rgb8(kHeader)), 1000);
    EXPECT_GT(Differing(*frame_, RectOf("Staff"), Rgb8(kHeader)), 500);
    EXPECT_GT(Differing(*frame_, RectOf("Click Count"), Rgb8(kBackground)), 200);
    // The Chinese end of the three-script line (its right fifth) has ink too.
    Rect languages = RectOf("Languages");
    languages.x += languages.width * 0.75f;
    languages.width *= 0.2f;
    EXPECT_GT(Differing(*frame_, languages, Rgb8(kHeader)), 100);
}

TEST_F(DemoScreenTest, TheScrollRowIsClippedToItsView) {
    ASSERT_NE(frame_, nullptr);
    const Rect view = RectOf("Scroll View");
    const Rect box6 = RectOf("Box 6");
    ASSERT_GT(box6.x + box6.width, view.x + view.width);  // box 6 crosses the view's right edge
    EXPECT_FALSE(Near(At(*frame_, {view.x + view.width - 4, box6.center().y}), Rgb8(0x121826), 10));
    EXPECT_TRUE(Near(At(*frame_, {view.x + view.width + 4, box6.center().y}), Rgb8(kBackground)));
}

TEST_F(DemoScreenTest, ScreenshotIsAPngOfTheFrame) {
    offscreen_.Attach(platform_);
    const std::string file = (data_.path() / "demo.png").string();
    ASSERT_TRUE(platform_.SaveScreenshot(file));
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
    const auto decoded = Texture::Decode(bytes);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->pixels(), frame_->pixels());
}

TEST_F(DemoScreenTest, CachesStayTheSameSizeWhileTheScreenDoesNotChange) {
    const std::size_t textures = offscreen_.renderer().textureCount();
    const std::size_t texts = offscreen_.renderer().textCount();
    EXPECT_GE(textures, 2u);  // the rounded sprite and the circle
    EXPECT_GE(texts, 10u);
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        offscreen_.Render(engine());
    }
    EXPECT_EQ(offscreen_.renderer().textureCount(), textures);
    EXPECT_EQ(offscreen_.renderer().textCount(), texts);
    EXPECT_EQ(offscreen_.renderer().fonts().OpenFontCount() > 0, true);
}

TEST_F(DemoScreenTest, TextsThatChangeEveryFrameDoNotPileUp) {
    engine().SetScreenSize({270, 480});  // a small screen: this draws many frames
    offscreen_.Render(engine());
    const std::size_t steady = offscreen_.renderer().textCount();
    Text* count = GameObject::Find("Click Count")->GetComponent<Text>();
    for (int i = 0; i < 300; ++i) {
        count->SetText("Clicks: " + std::to_string(i));
        offscreen_.Render(engine());
    }
    // 300 different texts were drawn; those unused for a while have gone.
    EXPECT_LT(offscreen_.renderer().textCount(), steady + 150);
}

TEST_F(DemoScreenTest, AHugeTextIsDrawnCutAndNamedOnce) {
    Text* count = GameObject::Find("Click Count")->GetComponent<Text>();
    count->SetText(std::string(300000, 'D'));  // before the limits: std::bad_alloc
    log_.Clear();
    for (int i = 0; i < 3; ++i) {
        const auto frame = offscreen_.Render(engine());
        ASSERT_NE(frame, nullptr);
        EXPECT_GT(Differing(*frame, RectOf("Click Count"), Rgb8(kBackground)), 100) << "something is drawn";
    }
    EXPECT_EQ(std::count_if(log_.Messages().begin(), log_.Messages().end(),
                            [](const LogMessage& m) { return m.text.starts_with("The text of 'Click Count' is too long"); }),
              1);
}

// One image, left half red and right half blue, on a black screen.
class TurnedImageTest : public ScreenTest {
protected:
    TurnedImageTest() {
        auto& cameraObject = GameObject::Create("Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<Camera>().backgroundColor = {0, 0, 0, 1};
        auto& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        auto& go = GameObject::Create("Image", canvas);
        rect_ = &go.AddComponent<RectTransform>();
        rect_->Place({0.5f, 0.5f}, {200, 200});
        // Eight texels wide, so filtered scaling blends only near the middle line.
        auto texture = std::make_shared<Texture>(8, 1);
        for (int x = 0; x < 8; ++x) texture->SetPixel(x, 0, x < 4 ? glm::u8vec4(255, 0, 0, 255) : glm::u8vec4(0, 0, 255, 255));
        image_ = &go.AddComponent<Image>();
        image_->SetSprite(Sprite::Create(texture));
        Frames(1);
    }
    RectTransform* rect_ = nullptr;
    Image* image_ = nullptr;
};

struct TurnCase {
    const char* what;
    float degrees;
    glm::vec3 scale;
    // Expected at (-50, 30), (50, 30), (30, 50), (30, -50): r = red, b = blue.
    const char* expected;
};

class TurnedImageCases : public TurnedImageTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnedImageCases, SidesLandWhereTheTurnPutsThem) {
    const TurnCase& c = GetParam();
    rect_->transform().SetLocalRotation(EulerDegrees({0, 0, c.degrees}));
    rect_->transform().SetLocalScale(c.scale);
    Frames(1);
    const auto frame = offscreen_.Render(engine());
    ASSERT_NE(frame, nullptr);
    const glm::vec2 probes[] = {{-50, 30}, {50, 30}, {30, 50}, {30, -50}};
    for (int i = 0; i < 4; ++i) {
        const glm::ivec3 want = c.expected[i] == 'r' ? glm::ivec3(255, 0, 0) : glm::ivec3(0, 0, 255);
        EXPECT_TRUE(Near(At(*frame, probes[i]), want, 8)) << c.what << ", probe " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Turns, TurnedImageCases,
                         ::testing::Values(TurnCase{"upright", 0, {1, 1, 1}, "rbbb"},
                                           TurnCase{"half turn", 180, {1, 1, 1}, "brrr"},
                                           TurnCase{"quarter turn", 90, {1, 1, 1}, "bbbr"},
                                           TurnCase{"three quarters", 270, {1, 1, 1}, "rrrb"},
                                           TurnCase{"eighth turn", 45, {1, 1, 1}, "rbbr"},
                                           TurnCase{"mirrored", 0, {-1, 1, 1}, "brrr"},
                                           TurnCase{"upside down by scale", 0, {1, -1, 1}, "rbbb"}));

TEST_F(TurnedImageTest, CanvasGroupAlphaAndColourTintTheImage) {
    image_->SetSprite(nullptr);
    image_->SetColor({1, 1, 1, 1});
    rect_->gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Frames(1);
    auto frame = offscreen_.Render(engine());
    EXPECT_TRUE(Near(At(*frame, {0, 0}), {128, 128, 128}, 2));
    image_->SetColor({0, 1, 0, 1});
    Frames(1);
    frame = offscreen_.Render(engine());
    EXPECT_TRUE(Near(At(*frame, {0, 0}), {0, 128, 0}, 2));
    // Outside the image: the camera's black.
    EXPECT_TRUE(Near(At(*frame, {150, 0}), {0, 0, 0}, 0));
}

TEST_F(TurnedImageTest, ChangedTexturePixelsAreUploadedAgain) {
    auto frame = offscreen_.Render(engine());
    EXPECT_TRUE(Near(At(*frame, {-50, 30}), {255, 0, 0}, 8));
    for (int x = 0; x < 4; ++x) image_->sprite()->texture->SetPixel(x, 0, {0, 255, 0, 255});
    frame = offscreen_.Render(engine());
    EXPECT_TRUE(Near(At(*frame, {-50, 30}), {0, 255, 0}, 8));
    EXPECT_EQ(offscreen_.renderer().textureCount(), 1u);
    // A texture no image uses any more is let go.
    image_->SetSprite(nullptr);
    offscreen_.Render(engine());
    EXPECT_EQ(offscreen_.renderer().textureCount(), 0u);
}

// A picture kept as its file is decoded for its upload and its pixels given back after; it is
// drawn the same, and drawn again without decoding.
TEST_F(TurnedImageTest, ACompressedPictureIsDecodedForItsUploadOnly) {
    testing_support::TempDir dir;
    const std::string file = (dir.path() / "halves.png").string();
    ASSERT_TRUE(image_->sprite()->texture->SavePng(file));
    std::ifstream in(file, std::ios::binary);
    auto texture = Texture::Compressed({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, "halves");
    ASSERT_NE(texture, nullptr);
    image_->SetSprite(Sprite::Create(texture));
    Frames(1);
    for (int round = 0; round < 2; ++round) {
        const auto frame = offscreen_.Render(engine());
        EXPECT_TRUE(Near(At(*frame, {-50, 30}), {255, 0, 0}, 8)) << round;
        EXPECT_TRUE(Near(At(*frame, {50, 30}), {0, 0, 255}, 8)) << round;
        EXPECT_TRUE(texture->compressed()) << round;
    }
}

// Uploads of compressed pictures not drawn in the last frame stay within the budget, least
// recently drawn out first; a picture let go is decoded and drawn right when it comes back.
TEST_F(TurnedImageTest, IdleCompressedPicturesAreHeldWithinTheirBudget) {
    testing_support::TempDir dir;
    auto pictureOf = [&](glm::u8vec4 left, const std::string& name) {
        Texture t(8, 1);
        for (int x = 0; x < 8; ++x) t.SetPixel(x, 0, x < 4 ? left : glm::u8vec4(0, 0, 255, 255));
        const std::string file = (dir.path() / (name + ".png")).string();
        EXPECT_TRUE(t.SavePng(file));
        std::ifstream in(file, std::ios::binary);
        return Sprite::Create(Texture::Compressed({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, name));
    };
    const auto red = pictureOf({255, 0, 0, 255}, "red"), green = pictureOf({0, 255, 0, 255}, "green"),
               white = pictureOf({255, 255, 255, 255}, "white");
    offscreen_.renderer().SetIdlePictureBudget(8 * 4);  // one of these pictures
    auto draw = [&](const std::shared_ptr<Sprite>& sprite) {
        image_->SetSprite(sprite);
        Frames(1);
        return offscreen_.Render(engine());
    };
    draw(red);
    draw(green);
    EXPECT_EQ(offscreen_.renderer().textureCount(), 2u) << "red idle, within the budget";
    draw(white);
    EXPECT_EQ(offscreen_.renderer().textureCount(), 2u) << "red, the least recently drawn, let go";
    const auto frame = draw(red);
    EXPECT_TRUE(Near(At(*frame, {-50, 30}), {255, 0, 0}, 8));
    EXPECT_TRUE(Near(At(*frame, {50, 30}), {0, 0, 255}, 8));
    EXPECT_TRUE(red->texture->compressed());
}

TEST_F(TurnedImageTest, AnOpaquePanelCoversExactlyAndLaterPanelsStillBlend) {
    image_->SetSprite(nullptr);
    image_->SetColor({1, 0, 0, 0.5f});
    auto panel = [&](const std::string& name, glm::vec4 colour) {
        auto& go = GameObject::Create(name, *GameObject::Find("Canvas"));
        go.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {100, 100});
        go.AddComponent<Image>().SetColor(colour);
    };
    panel("Opaque", {0, 1, 0, 1});
    panel("Glass", {0, 0, 1, 0.5f});
    GameObject::Find("Glass")->GetComponent<RectTransform>()->SetAnchoredPosition({0, 40});
    Frames(1);
    const auto frame = offscreen_.Render(engine());
    EXPECT_TRUE(Near(At(*frame, {0, -30}), {0, 255, 0}, 0)) << "the opaque panel replaces the red under it";
    EXPECT_TRUE(Near(At(*frame, {0, 30}), {0, 127, 128}, 1)) << "a half-transparent panel over it still blends";
    EXPECT_TRUE(Near(At(*frame, {80, 0}), {128, 0, 0}, 1)) << "the half-transparent red over the black camera";
}

}  // namespace
