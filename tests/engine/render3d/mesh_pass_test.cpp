// The 3D view through real pixels: meshes drawn with SDL's software renderer into a frame,
// looked at where they should and should not be.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/backend/headless_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_pass.h"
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
        view->viewport = {0.5f, 0, 0.5f, 1};  // the right half: 100 × 100 pixels
        view->lightDirection = {0, 0, 1};     // straight from the camera
        view->ambient = 0.2f;
        MeshPass::AddTo(offscreen.renderer());
    }
    MeshRenderer& Add(const std::string& name, Mesh mesh, glm::vec3 position, glm::vec4 color) {
        auto& go = GameObject::Create(name);
        go.transform().SetPosition(position);
        auto& r = go.AddComponent<MeshRenderer>();
        r.mesh = std::make_shared<Mesh>(std::move(mesh));
        r.color = color;
        return r;
    }
    std::shared_ptr<Texture> Frame() {
        Frames(1);
        return offscreen.Render(engine());
    }
    /// The pixel at x, y counted from the top left.
    static glm::ivec3 At(const Texture& t, int x, int y) { return Rgb(t.GetPixel(x, y)); }

    OffscreenRenderer offscreen;
    Camera* camera = nullptr;
    WorldView* view = nullptr;
};

bool Near(glm::ivec3 a, glm::ivec3 b, int tolerance = 3) { return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::ivec3(tolerance))); }

TEST_F(MeshPassTest, DrawsLitMeshesInsideTheViewOnly) {
    Add("Ball", Mesh::Sphere(1, 24, 16), {0, 0, 0}, {1, 0, 0, 1});
    auto frame = Frame();
    ASSERT_NE(frame, nullptr);
    // The ball's middle faces the light: full red. The view's corner: its background. The
    // left half of the screen: untouched by the pass.
    EXPECT_TRUE(Near(At(*frame, 150, 50), {255, 0, 0}, 8)) << At(*frame, 150, 50).x;
    EXPECT_TRUE(Near(At(*frame, 105, 5), Rgb(kView)));
    EXPECT_TRUE(Near(At(*frame, 50, 50), Rgb(kScreen)));
    frame->SavePng("/tmp/mesh_pass_ball.png");
}

}  // namespace
