// The 3D view through real pixels: meshes drawn with SDL's software renderer into a frame,
// looked at where they should and should not be.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/backend/headless_renderer.h"
#include "engine/render/camera.h"
#include "engine/backend/mesh_pass.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/world_view.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;

const glm::vec4 kScreen{0.2f, 0.2f, 0.2f, 1};  // the main camera's clear colour
const glm::vec4 kView{0.0f, 0.0f, 1.0f, 1};    // the 3D view's own background

glm::ivec3 Rgb(glm::u8vec4 p) { return {p.r, p.g, p.b}; }
glm::ivec3 Rgb(glm::vec4 c) { return glm::ivec3(glm::round(glm::vec3(c) * 255.0f)); }

::testing::AssertionResult Near(glm::ivec3 actual, glm::ivec3 expected, int tolerance = 3) {
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::ivec3(tolerance)))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << actual.x << "," << actual.y << "," << actual.z << " is not "
                                         << expected.x << "," << expected.y << "," << expected.z;
}

/// A 200 × 100 screen; a perspective camera at z = -10 looking along +z, drawing into the right
/// half (100 × 100 pixels, centre 150, 50); light from the camera.
class MeshPassTest : public EngineTest {
protected:
    MeshPassTest() {
        engine().SetScreenSize({200, 100});
        auto& main = GameObject::Create("Main Camera");
        main.SetTag("MainCamera");
        main.AddComponent<Camera>().backgroundColor = kScreen;
        auto& eye = GameObject::Create("Eye");
        eye.transform().SetPosition({0, 0, -10});
        camera = &eye.AddComponent<Camera>();
        camera->orthographic = false;
        camera->fieldOfView = 40;
        view = &eye.AddComponent<WorldView>();
        view->background = kView;
        view->viewport = {0.5f, 0, 0.5f, 1};
        view->lightDirection = {0, 0, 1};
        view->ambient = 0.2f;
        offscreen.renderer().AddWorldRenderer([this](SDL_Renderer* target, Engine& e) { pass.Draw(target, e); });
    }
    MeshRenderer& Add(const std::string& name, Mesh mesh, glm::vec3 position, glm::vec4 color) {
        auto& go = GameObject::Create(name);
        added_.emplace_back(&go);
        go.transform().SetPosition(position);
        auto& r = go.AddComponent<MeshRenderer>();
        r.mesh = std::make_shared<Mesh>(std::move(mesh));
        r.color = color;
        return r;
    }
    std::shared_ptr<Texture> Frame() {
        Frames(1);
        auto frame = offscreen.Render(engine());
        EXPECT_NE(frame, nullptr);
        return frame;
    }
    /// Removes what Add made (for the next case of a table).
    void Clear() {
        for (auto& go : added_) Object::Destroy(go.get());
        added_.clear();
        Frames(1);
    }
    /// The pixel at x, y counted from the top left.
    static glm::ivec3 At(const Texture& t, int x, int y) { return Rgb(t.GetPixel(x, y)); }
    /// How many pixels of row y (or column x) show something other than the view's background.
    static int RowCount(const Texture& t, int y) {
        int n = 0;
        for (int x = 0; x < t.width(); ++x) n += At(t, x, y).z < 128 ? 1 : 0;
        return n;
    }
    static int ColumnCount(const Texture& t, int x) {
        int n = 0;
        for (int y = 0; y < t.height(); ++y) n += At(t, x, y).z < 128 ? 1 : 0;
        return n;
    }

    OffscreenRenderer offscreen;
    MeshPass pass;
    Camera* camera = nullptr;
    WorldView* view = nullptr;
    std::vector<Ref<GameObject>> added_;
};

TEST_F(MeshPassTest, DrawsLitMeshesInsideTheViewOnly) {
    Add("Ball", Mesh::Sphere(1, 24, 16), {0, 0, 0}, {1, 0, 0, 1});
    auto frame = Frame();
    // The ball's middle faces the light: full red. The view's corner: its background. The
    // left half of the screen: untouched by the pass.
    EXPECT_TRUE(Near(At(*frame, 150, 50), {255, 0, 0}, 8));
    EXPECT_TRUE(Near(At(*frame, 105, 5), Rgb(kView)));
    EXPECT_TRUE(Near(At(*frame, 50, 50), Rgb(kScreen)));
    EXPECT_EQ(pass.stats().views, 1);
    EXPECT_EQ(pass.stats().renderers, 1);
}

TEST_F(MeshPassTest, NearerFacesCoverFartherOnesInWhicheverOrderTheyWereMade) {
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near made first" : "far made first");
        Clear();
        auto addNear = [&] { Add("Near", Mesh::Box({1, 1, 0.2f}), {0, 0, -2}, {0, 1, 0, 1}); };
        auto addFar = [&] { Add("Far", Mesh::Box({3, 3, 0.2f}), {0, 0, 0}, {1, 0, 0, 1}); };
        if (nearFirst) {
            addNear();
            addFar();
        } else {
            addFar();
            addNear();
        }
        auto frame = Frame();
        EXPECT_TRUE(Near(At(*frame, 150, 50), {0, 255, 0}, 8));  // the near one, in front
        EXPECT_TRUE(Near(At(*frame, 150, 32), {255, 0, 0}, 8));  // the far one, around it
    }
}

TEST_F(MeshPassTest, FacesTurnedAwayAndThingsBehindTheCameraAreLeftOut) {
    struct Case {
        const char* name;
        glm::vec3 position;
        glm::vec3 eulerDegrees;
        bool seen;
    };
    const Case cases[] = {
        {"facing the camera", {0, 0, 0}, {0, 0, 0}, true},
        {"turned away", {0, 0, 0}, {0, 180, 0}, false},
        {"behind the camera", {0, 0, -20}, {0, 180, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        MeshRenderer& disc = Add("Disc", Mesh::Disc(1, 16), c.position, {1, 1, 0, 1});
        disc.transform().SetLocalEulerAngles(c.eulerDegrees);
        auto frame = Frame();
        EXPECT_EQ(Near(At(*frame, 150, 50), {255, 255, 0}, 8), c.seen);
        EXPECT_EQ(pass.stats().triangles, c.seen ? 16 : 0);
        EXPECT_EQ(pass.stats().culled, c.seen ? 0 : 16);
    }
}

TEST_F(MeshPassTest, AMeshReachingBehindTheCameraIsCutAtTheNearPlane) {
    // A long floor of two big triangles from behind the camera to far ahead: the part in front
    // is drawn, down to the bottom of the view, and the sky above it is left alone.
    camera->nearClipPlane = 0.3f;
    Add("Floor", Mesh::Box({40, 0.1f, 60}), {0, -2, 10}, {1, 1, 1, 1});
    auto frame = Frame();
    EXPECT_GT(pass.stats().triangles, 0);
    EXPECT_EQ(At(*frame, 150, 99).z, At(*frame, 150, 70).z);  // floor right to the bottom edge
    EXPECT_LT(At(*frame, 150, 99).z, 250);
    EXPECT_TRUE(Near(At(*frame, 150, 5), Rgb(kView)));
}

TEST_F(MeshPassTest, LightFallsOnFacesTurnedToIt) {
    // A grey square facing the camera; the light given in world axes.
    struct Case {
        const char* name;
        glm::vec3 direction;  ///< where the light goes
        float expected;       ///< grey × (ambient + diffuse)
    };
    const Case cases[] = {
        {"from the camera", {0, 0, 1}, 0.5f * 1.2f},
        {"at 60 degrees", {std::sin(glm::radians(60.0f)), 0, std::cos(glm::radians(60.0f))}, 0.5f * 0.7f},
        {"from behind", {0, 0, -1}, 0.5f * 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        view->lightFollowsCamera = false;
        view->lightDirection = c.direction;
        Add("Square", Mesh::Disc(2, 4), {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1});
        auto frame = Frame();
        const int grey = static_cast<int>(std::lround(c.expected * 255));
        EXPECT_TRUE(Near(At(*frame, 150, 50), {grey, grey, grey}, 3));
    }
}

TEST_F(MeshPassTest, ARendererTurnedOffIsNotDrawnAndTurningItRedraws) {
    MeshRenderer& ball = Add("Ball", Mesh::Sphere(1, 16, 8), {0, 0, 0}, {1, 0, 0, 1});
    Frames(1);
    engine().ClearVisualChange();
    ball.SetEnabled(false);
    EXPECT_TRUE(engine().visualChanged());
    auto frame = Frame();
    EXPECT_TRUE(Near(At(*frame, 150, 50), Rgb(kView)));
    EXPECT_EQ(pass.stats().renderers, 0);
}

TEST_F(MeshPassTest, AWideViewIsNotStretched) {
    view->viewport = {0, 0.25f, 1, 0.5f};  // 200 × 50: four times as wide as tall
    Add("Ball", Mesh::Sphere(1, 32, 16), {0, 0, 0}, {1, 0, 0, 1});
    auto frame = Frame();
    // The ball covers 2 × asin(1 / 10) of the 40° the view shows top to bottom: 13.8 of 50 pixels.
    const int across = RowCount(*frame, 50), up = ColumnCount(*frame, 100) - 50;  // the column crosses 50 screen pixels
    EXPECT_NEAR(up, 14, 1);
    EXPECT_NEAR(across, up, 1);
}

TEST_F(MeshPassTest, AnOrthographicCameraShowsTwiceItsSizeTopToBottom) {
    camera->orthographic = true;
    camera->orthographicSize = 2;  // the view is 4 units tall
    Add("Square", Mesh::Box({2, 2, 0.1f}), {0, 0, 0}, {1, 1, 0, 1});
    auto frame = Frame();
    EXPECT_NEAR(ColumnCount(*frame, 150), 50, 1);  // half of the view's 100 pixels
    EXPECT_NEAR(RowCount(*frame, 50) - 100, 50, 1);  // the row crosses the screen's other half too
}

TEST_F(MeshPassTest, ASortBiasPutsAPieceBehindWhatLiesJustInFrontOfIt) {
    struct Case {
        const char* name;
        float rendererBias, vertexBias;
        bool aboveSeen;
    };
    const Case cases[] = {
        {"no bias", 0, 0, true},
        {"on the renderer", 1, 0, false},
        {"on the mesh's vertices", 0, 1, false},
        {"one undoing the other", 1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        Add("Below", Mesh::Disc(2, 4), {0, 0, 0}, {1, 0, 0, 1});
        Mesh above = Mesh::Disc(1, 4);
        above.sortBias.assign(above.vertexCount(), c.vertexBias);
        Add("Above", std::move(above), {0, 0, -0.1f}, {0, 1, 0, 1}).sortBias = c.rendererBias;
        auto frame = Frame();
        EXPECT_TRUE(Near(At(*frame, 150, 50), c.aboveSeen ? glm::ivec3(0, 255, 0) : glm::ivec3(255, 0, 0), 8));
    }
}

TEST_F(MeshPassTest, TheViewFillsTheRectangleItFollows) {
    // A canvas over the 200 × 100 screen at its reference size, and a rectangle in its lower
    // left: 60 × 40 pixels from (20, 10).
    auto& canvasGo = GameObject::Create("Canvas");
    auto& canvas = canvasGo.AddComponent<Canvas>();
    canvas.referenceResolution = {200, 100};
    auto& rectGo = GameObject::Create("Area", canvasGo);
    auto& rect = rectGo.AddComponent<RectTransform>();
    rect.Place({0, 0}, {60, 40}, {20, 10});
    view->followRect = &rect;
    auto frame = Frame();
    // Rows from the top: the rectangle spans y 50 … 89, x 20 … 79.
    EXPECT_TRUE(Near(At(*frame, 21, 51), Rgb(kView)));
    EXPECT_TRUE(Near(At(*frame, 78, 88), Rgb(kView)));
    EXPECT_TRUE(Near(At(*frame, 18, 70), Rgb(kScreen)));
    EXPECT_TRUE(Near(At(*frame, 50, 47), Rgb(kScreen)));
    EXPECT_TRUE(Near(At(*frame, 150, 50), Rgb(kScreen)));
    EXPECT_EQ(view->PixelRect(engine().screenSize()), glm::vec4(20, 10, 60, 40));
}

}  // namespace
