// The 3D instrument as the 3D edition shows it: its holes are hole markers the display can
// drive, its hands know every fingering of the catalogue, and, looked at from the front station,
// the fingers cover exactly the holes of the holes string.
#include <gtest/gtest.h>

#include "catalogue/resources_loader.h"
#include "display/output_controller.h"
#include "engine/backend/headless_renderer.h"
#include "engine/render/mesh_pass.h"
#include "engine/render/texture.h"
#include "engine/render/world_view.h"
#include "engine/ui/canvas.h"
#include "mode3d/control_camera.h"
#include "mode3d/hand_poses.h"
#include "mode3d/manager_3d_mode.h"
#include "mode3d/manager_3d_version.h"
#include "mode3d/whistle_geometry.h"
#include "scenes/instrument_3d.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;
namespace WG = WhistleGeometry;

/// A canvas, the display, the 3D edition's additions and the edition switch, as the main scene
/// has them, on a 540 × 960 screen.
class Instrument3dTest : public EngineTest {
protected:
    // Templates are registered before the scope because the edition switch builds the instrument
    // from one of them. The canvas camera is wired and the display exists before Build3dEdition
    // receives them.
    Instrument3dTest() {
        engine().SetScreenSize({540, 960});
        scenes::RegisterTemplates3D(engine());
        {
            // Components added in this scope take effect when it closes, which is why Is3D can
            // still be set after AddComponent has returned.
            Engine::BuildScope scope(engine());
            GameObject::Create("Manager3dVersion").AddComponent<Version3D::Manager3dVersion>().Is3D = true;
            auto& main = GameObject::Create("Main Camera");
            main.SetTag("MainCamera");
            main.AddComponent<Camera>();
            auto& canvasGo = GameObject::Create("Canvas");
            auto& canvas = canvasGo.AddComponent<Canvas>();
            canvas.renderMode = Canvas::RenderMode::ScreenSpaceCamera;
            canvas.worldCamera = main.GetComponent<Camera>();
            output = &GameObject::Create("MainSceneController").AddComponent<OutputController>();
            scenes::Build3dEdition(canvasGo, *output);
        }
        Frames(1);
        // Fetched only after a frame has run, since the manager is created by the edition switch
        // and not by this constructor.
        mode = Manager3dMode::Instance();
    }
    /// Shows a fingering on the hands and waits until the fingers are there.
    void Play(const std::string& holes) {
        mode->PlayNote(holes);
        // One frame as long as the whole finger movement brings the hands to rest, so a picture
        // rendered next shows the final pose.
        Frames(1, HandPoses::kMoveSeconds);
    }
    /// The frame's pixel where a point of the instrument is seen (rows from the top).
    static glm::ivec3 Seen(const Texture& frame, glm::vec3 world) {
        // Projects the point through the view's own camera and reads whatever was drawn there. A
        // finger in front of a hole therefore gives the finger's colour, which is what the tests
        // rely on. The point has to lie inside the view.
        const WorldView* view = Engine::Current().FindObjectOfType<WorldView>();
        const glm::ivec2 screen = Engine::Current().screenSize();
        const glm::vec4 clip = view->ProjectionMatrix(screen) * view->ViewCamera()->ViewMatrix() * glm::vec4(world, 1);
        // The perspective divide gives -1 to 1 across the view's rectangle, whose origin is r.x,
        // r.y and whose size is r.z, r.w.
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const glm::vec4 r = view->PixelRect(screen);
        const int x = static_cast<int>(r.x + (ndc.x + 1) * 0.5f * r.z);
        // The rectangle counts y from the bottom but the frame's rows count from the top, hence
        // the flip. With a full 960-pixel view, ndc.y = 0.5 is 720 from the bottom and so row 240.
        const int y = static_cast<int>(static_cast<float>(screen.y) - (r.y + (ndc.y + 1) * 0.5f * r.w));
        const glm::u8vec4 p = frame.GetPixel(x, y);
        return {p.r, p.g, p.b};
    }
    // Holes lie on the tube's surface at its negative z side. No scale is applied, so this fits
    // the tin whistle only; other families need Scale().
    static glm::vec3 HoleCentre(int h) { return {0, WG::kTinWhistle.holeY[static_cast<std::size_t>(h)], -WG::kTinWhistle.tubeRadius}; }

    OutputController* output = nullptr;
    Manager3dMode* mode = nullptr;
    OffscreenRenderer offscreen;
};

// Blue must exceed 45 % of red, which rejects strong oranges: 200,150,120 passes (120 > 90), while
// 200,120,60 does not.
bool Skin(glm::ivec3 p) { return p.r > 120 && p.b > p.r * 0.45f; }
// Judged by the brightest channel, so a dim but saturated colour such as 100,20,20 is not dark.
bool Dark(glm::ivec3 p) { return std::max({p.r, p.g, p.b}) < 90; }
// Compares channels with each other, not with a fixed level, so a shaded marker still counts:
// 60,90,120 passes.
bool MarkerBlue(glm::ivec3 p) { return p.b > p.r + 40 && p.b > p.g + 20; }
std::string Describe(glm::ivec3 p) { return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b); }

TEST_F(Instrument3dTest, ItsHolesHaveTheMarkerLayoutOfTheDisplayAndAreTheDisplaysHoles) {
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(mode->holes.size(), 6u);
    ASSERT_EQ(output->holes.size(), 6u);
    for (std::size_t h = 0; h < 6; ++h) {
        GameObject* hole = mode->holes[h].get();
        ASSERT_NE(hole, nullptr);
        EXPECT_EQ(output->holes[h].get(), hole);
        // Child 1 of a hole is its closed marker, which in turn holds two pictures. The positions
        // matter here, not the names, so reordering the children would fail this test.
        ASSERT_GE(hole->ChildCount(), 2u);
        GameObject* closed = hole->Child(1);
        ASSERT_GE(closed->ChildCount(), 2u);
        EXPECT_FALSE(closed->activeSelf());
        for (GameObject* picture : {closed->Child(0), closed->Child(1)}) EXPECT_NE(picture->GetComponent<MeshRenderer>(), nullptr);
        EXPECT_LT(glm::length(hole->transform().position() - HoleCentre(static_cast<int>(h))), 1e-4f);
    }
}

TEST_F(Instrument3dTest, TheHandsHaveAStateForEveryFingeringOfTheCatalogue) {
    const Animator* animator = mode->_animator.get();
    ASSERT_NE(animator, nullptr);
    int variants = 0;
    for (const Flute& f : ResourcesLoader::LoadFlutes())
        for (const Note& n : f.notes)
            for (const NoteVariants& v : n.noteVariants) {
                ++variants;
                // An empty holes string has no state of its own name; the open fingering is filed
                // under "None".
                EXPECT_TRUE(animator->HasState(v.holesIndexes.empty() ? "None" : v.holesIndexes)) << v.holesIndexes;
            }
    // Guards against a catalogue that loads empty, with which the loops above would check nothing
    // and pass.
    EXPECT_GT(variants, 50);
    for (const char* parameter : {"State", "Action", "Hold"}) EXPECT_TRUE(animator->HasParameter(parameter)) << parameter;
}

TEST_F(Instrument3dTest, AFingeringPutsTheFingersInItsPoseWithinAShortTime) {
    mode->PlayNote("0 1 2h");
    // Two half-length frames make up the full move: the fingers must still be travelling after the
    // first and at rest after the second.
    Frames(1, HandPoses::kMoveSeconds * 0.5f);
    EXPECT_TRUE(mode->_animator->isMoving());
    Frames(1, HandPoses::kMoveSeconds * 0.5f);
    EXPECT_FALSE(mode->_animator->isMoving());
    const auto covers = HandPoses::Covers("0 1 2h");
    for (const HandPoses::Finger& f : HandPoses::Fingers()) {
        // A negative hole marks a finger that covers none, so there is no cover to look its pose
        // up by.
        if (f.hole < 0) continue;
        const auto pose = HandPoses::FingerPose(f, covers[static_cast<std::size_t>(f.hole)]);
        for (int i = 0; i < 3; ++i) {
            GameObject* bone = GameObject::Find(f.name + std::to_string(i + 1));
            ASSERT_NE(bone, nullptr);
            // A quaternion and its negative are the same rotation, hence the absolute value. The
            // limit allows a difference of about half a degree.
            EXPECT_GT(std::abs(glm::dot(bone->transform().localRotation(), pose.local[static_cast<std::size_t>(i)])), 0.99999f)
                << bone->name();
        }
    }
}

TEST_F(Instrument3dTest, SeenFromTheFrontEachFamilysFingersCoverExactlyTheHolesOfTheString) {
    for (const WG::Measures* family : WG::kFamilies) {
        SCOPED_TRACE(std::string(family->family));
        // Must come before the holes are read, because showing a family changes which instrument's
        // holes the manager offers.
        mode->ShowFamily(std::string(family->family));
        // The holes as the view shows them: the family's instrument is scaled to the tin whistle's size.
        const float radius = family->holeRadius * family->Scale();
        // A bare number closes that hole, an "h" after it half-closes it, and a hole not listed is
        // open. "0 1h" thus means hole 0 closed, hole 1 half and holes 2 to 5 open.
        for (const char* holes : {"0 1 2 3 4 5", "0 1 2 3 4 5h", "0 1h", "", "0 2 3 4 5", "1 2", "0 1 2 3 4h"}) {
            SCOPED_TRACE(std::string("\"") + holes + "\"");
            Play(holes);
            const auto frame = offscreen.Render(engine());
            ASSERT_NE(frame, nullptr);
            const auto covers = HandPoses::Covers(holes);
            for (int h = 0; h < 6; ++h) {
                const glm::vec3 c = mode->holes[static_cast<std::size_t>(h)]->transform().position();
                // Both points stay inside the hole's rim, at 0.5 and 0.6 of its radius from the
                // centre.
                const glm::vec3 above = c + glm::vec3(0, 0.5f * radius, 0), below = c - glm::vec3(0, 0.6f * radius, 0);
                switch (covers[static_cast<std::size_t>(h)]) {
                    case HandPoses::Cover::Closed:
                        for (glm::vec3 p : {above, c, below}) EXPECT_TRUE(Skin(Seen(*frame, p))) << "hole " << h << ": " << Describe(Seen(*frame, p));
                        break;
                    // A half cover hides the upper part and leaves the lower part open. The centre
                    // is not sampled, being too near the fingertip's edge to decide.
                    case HandPoses::Cover::Half:
                        EXPECT_TRUE(Skin(Seen(*frame, above))) << "hole " << h << ": " << Describe(Seen(*frame, above));
                        EXPECT_TRUE(Dark(Seen(*frame, below))) << "hole " << h << ": " << Describe(Seen(*frame, below));
                        break;
                    case HandPoses::Cover::Open:
                        for (glm::vec3 p : {above, c, below}) EXPECT_TRUE(Dark(Seen(*frame, p))) << "hole " << h << ": " << Describe(Seen(*frame, p));
                        break;
                }
            }
        }
    }
}

TEST_F(Instrument3dTest, EachFamilyHasItsOwnInstrumentShownAloneWithItsHolesAndHands) {
    ASSERT_EQ(mode->instruments.size(), WG::kFamilies.size());
    EXPECT_EQ(mode->ShownFamily(), "");  // the tin whistle, until the display names a family
    for (const char* family : {"lowWhistle", "woodenFlute", "tinWhistle", "bagpipe"}) {
        SCOPED_TRACE(family);
        mode->ShowFamily(family);
        // A family without an instrument of its own falls back to the tin whistle.
        const std::string shown = std::string(family) == "bagpipe" ? "tinWhistle" : family;
        EXPECT_EQ(mode->ShownFamily(), shown);
        const WG::Measures& g = WG::Of(shown);
        for (const Manager3dMode::Instrument& i : mode->instruments) {
            EXPECT_EQ(i.root->activeSelf(), i.family == shown) << i.family;
            if (i.family != shown) continue;
            EXPECT_EQ(i.root->name(), shown);
            // Its own head: a whistle's window or a flute's embouchure hole.
            EXPECT_EQ(i.root->FindChild("Whistle")->FindChild("Embouchure") != nullptr, !g.fipple);
            // The manager's hands and animator are repointed on a change of family, so pointers
            // taken before ShowFamily belong to the instrument now hidden.
            EXPECT_EQ(mode->handsMesh.get(), i.handsMesh.get());
            EXPECT_EQ(mode->_animator.get(), i.animator.get());
        }
        ASSERT_EQ(output->holes.size(), 6u);
        for (std::size_t h = 0; h < 6; ++h) {
            EXPECT_EQ(output->holes[h].get(), mode->holes[h].get());
            // On its own tube, at its own height, shown at the tin whistle's size.
            const glm::vec3 at = output->holes[h]->transform().position();
            EXPECT_NEAR(at.y, g.holeY[h] * g.Scale(), 1e-4f) << h;
            // RadiusAt takes the unscaled height, so the scale is applied to its result and not to
            // its argument.
            EXPECT_NEAR(at.z, -g.RadiusAt(g.holeY[h]) * g.Scale(), 1e-4f) << h;
        }
    }
    // Hidden hands stay hidden on another family's instrument.
    mode->OnButton3dMode();
    // The first press hid the tin whistle's hands; the flute's own mesh must take over that state,
    // and the second press must bring it back.
    mode->ShowFamily("woodenFlute");
    EXPECT_FALSE(mode->handsMesh->enabled());
    mode->OnButton3dMode();
    EXPECT_TRUE(mode->handsMesh->enabled());
}

TEST_F(Instrument3dTest, WithTheHandsHiddenTheDisplaysMarkersShowOnTheHoles) {
    // The hands are hidden as well as opened, so that nothing but the markers can colour the
    // holes.
    Play("");
    mode->OnButton3dMode();
    output->SetHoleState(0, true, false);
    // The last argument makes the marker a half one: blue is expected just above the centre of
    // hole 1 and dark just below it.
    output->SetHoleState(1, true, true);
    Frames(1);
    const auto frame = offscreen.Render(engine());
    ASSERT_NE(frame, nullptr);
    const glm::vec3 up(0, 0.3f * WG::kTinWhistle.holeRadius, 0);
    EXPECT_TRUE(MarkerBlue(Seen(*frame, HoleCentre(0)))) << Describe(Seen(*frame, HoleCentre(0)));
    EXPECT_TRUE(MarkerBlue(Seen(*frame, HoleCentre(1) + up))) << Describe(Seen(*frame, HoleCentre(1) + up));
    EXPECT_TRUE(Dark(Seen(*frame, HoleCentre(1) - up))) << Describe(Seen(*frame, HoleCentre(1) - up));
    // Hole 2 was never set, which shows that markers appear only where the display asked for them.
    EXPECT_TRUE(Dark(Seen(*frame, HoleCentre(2)))) << Describe(Seen(*frame, HoleCentre(2)));
}

}  // namespace
