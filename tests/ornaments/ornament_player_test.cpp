// Playing an ornament in the main scene, on the virtual clock: the page lists the note's
// ornaments in the current language; the chosen one steps the hole markers (the moving
// finger's hole ringed) and the 3D hands' poses; the clips played and their starts follow the
// steps at the speed set; speeds are clamped; a loop starts over; a note change stops it.
#include <gmock/gmock.h>

#include "display/output_controller.h"
#include "engine/audio/headless_audio.h"
#include "engine/ui/canvas.h"
#include "mode3d/manager_3d_mode.h"
#include "ornaments/ornament_player.h"
#include "ornaments/ornaments_page.h"
#include "scene/main_scene_controller.h"
#include "scenes/scenes.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;

// Frames of 1/120 s: at full speed (a beat of 0.5 s) a grace of 1/12 beat is 5 frames.
constexpr float kFrame = 1.0f / 120;

class OrnamentPlayerTest : public EngineTest {
protected:
    void Start(bool edition3d = false, const std::string& language = {}) {
        if (!language.empty()) Restart({}, language);
        scenes::RegisterScenes(engine(), {.edition3d = edition3d});
        engine().LoadScene(scenes::FirstScene());
        Frames(130);
        main = engine().FindObjectOfType<MainSceneController>();
        ASSERT_NE(main, nullptr);
        output = main->GetComponent<OutputController>();
        page = engine().FindObjectOfType<OrnamentsPage>();
        player = engine().FindObjectOfType<OrnamentPlayer>();
        ASSERT_TRUE(page && player && output);
        main->SetNoteByName("G5");
        Frames(1);
    }
    HeadlessAudio& audio() { return dynamic_cast<HeadlessAudio&>(engine().audio()); }
    /// Presses and releases the pointer on the object's centre; the click lands in the second frame.
    void Tap(const std::string& name) {
        GameObject* target = GameObject::Find(name);
        ASSERT_NE(target, nullptr) << name;
        Canvas::AllCanvases().front()->Layout();  // as a drawn frame would: the rows of a list in place
        const auto corners = target->GetComponent<RectTransform>()->CanvasCorners();
        const glm::vec2 at = Canvas::AllCanvases().front()->CanvasToScreen((corners[0] + corners[2]) * 0.5f);
        input().MouseDown(0, at);
        Frames(1, kFrame);
        input().MouseUp(0, at);
        Frames(1, kFrame);
    }
    /// The markers as a holes string ("0 1 2", "5h") and the holes ringed as moving.
    std::string Marked() const {
        std::string out;
        for (std::size_t i = 0; i < output->holes.size(); ++i) {
            GameObject* closed = output->holes[i]->Child(1);
            if (!closed->activeSelf()) continue;
            out += (out.empty() ? "" : " ") + std::to_string(i) + (closed->Child(0)->activeSelf() ? "h" : "");
        }
        return out;
    }
    std::vector<int> Ringed() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < output->holes.size(); ++i)
            if (GameObject* m = output->holes[i]->FindChild(OrnamentPlayer::kMovingMarkerName); m && m->activeSelf())
                out.push_back(static_cast<int>(i));
        return out;
    }
    /// Opens the page and plays the ornament from its row; the first step shows in that frame.
    void PlayFromPage(const std::string& kind) {
        Tap("btnOrnaments");
        ASSERT_TRUE(page->IsOpen());
        Tap("Ornament_" + kind);
        ASSERT_TRUE(player->IsPlaying());
    }

    MainSceneController* main = nullptr;
    OutputController* output = nullptr;
    OrnamentsPage* page = nullptr;
    OrnamentPlayer* player = nullptr;
};

TEST_F(OrnamentPlayerTest, TheMarkersAndTheRingFollowTheLongRollOnTheVirtualClock) {
    Start();
    PlayFromPage("longRoll");
    EXPECT_FALSE(page->IsOpen());  // the chart shows while it plays
    // G 6/12 beat (30 frames), cut 1 (5), G 5 (25), tap 1 (5), G 5 (25).
    struct At {
        int frames;  // frames since the one it began in
        std::string holes;
        std::vector<int> ringed;
    };
    const At timeline[] = {{0, "0 1 2", {}}, {29, "0 1 2", {}}, {30, "0 1", {2}}, {34, "0 1", {2}}, {35, "0 1 2", {}},
                           {60, "0 1 2 3", {3}}, {64, "0 1 2 3", {3}}, {65, "0 1 2", {}}, {89, "0 1 2", {}}};
    int done = 0;
    for (const At& at : timeline) {
        Frames(at.frames - done, kFrame);
        done = at.frames;
        EXPECT_EQ(Marked(), at.holes) << "frame " << at.frames;
        EXPECT_EQ(Ringed(), at.ringed) << "frame " << at.frames;
        EXPECT_TRUE(player->IsPlaying()) << "frame " << at.frames;
    }
    Frames(1, kFrame);  // 90 frames: 1 1/2 beats are over
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(Marked(), "0 1 2");
    EXPECT_TRUE(Ringed().empty());
}

TEST_F(OrnamentPlayerTest, TheHandsTakeEachStepsPoseIn3D) {
    Start(true);
    Manager3dMode* mode = Manager3dMode::Instance();
    ASSERT_NE(mode, nullptr);
    Animator* hands = mode->_animator.get();
    ASSERT_NE(hands, nullptr);
    PlayFromPage("cut");
    EXPECT_EQ(hands->currentState(), "0 1");  // the cut lifts the third finger
    EXPECT_EQ(Ringed(), std::vector<int>{2});  // the 3D holes carry the ring too
    Frames(4, kFrame);
    EXPECT_EQ(hands->currentState(), "0 1");
    Frames(1, kFrame);
    EXPECT_EQ(hands->currentState(), "0 1 2");
    EXPECT_TRUE(Ringed().empty());
    // Every ornament fingering of the catalogue is a pose of the hands.
    EXPECT_TRUE(hands->HasState("0 1 3 4 5"));
    EXPECT_TRUE(hands->HasState("0 1 2 3h"));
}

TEST_F(OrnamentPlayerTest, TheNotesClipsPlayBackToBackAtEachSpeed) {
    Start();
    struct Speed {
        float speed;
        int slower;  // taps on the slower button from full speed
    };
    for (const Speed sp : {Speed{1.0f, 0}, Speed{0.5f, 2}}) {
        SCOPED_TRACE(sp.speed);
        Tap("btnOrnaments");
        for (int i = 0; i < sp.slower; ++i) Tap("btnSlower");
        EXPECT_FLOAT_EQ(player->speed(), sp.speed);
        audio().SetPlayLog(true);
        Tap("Ornament_longRoll");
        Frames(static_cast<int>(90 / sp.speed) + 2, kFrame);
        const auto played = audio().TakePlayed();
        audio().SetPlayLog(false);
        const std::vector<std::string> clips = {"WhistleD_G5", "WhistleD_A5", "WhistleD_G5", "WhistleD_F#5", "WhistleD_G5"};
        const double beats[] = {0, 0.5, 0.5 + 1.0 / 12, 1.0, 1.0 + 1.0 / 12, 1.5};  // step starts, then the end
        ASSERT_EQ(played.size(), clips.size());
        const int rate = audio().frequency();
        for (std::size_t i = 0; i < played.size(); ++i) {
            EXPECT_EQ(played[i].clip, clips[i]) << "step " << i;
            const double expected = beats[i] * 0.5 / sp.speed;
            EXPECT_NEAR(played[i].startSeconds(rate) - played[0].startSeconds(rate), expected, 1e-6) << "step " << i;
            // Each clip is cut off where the next begins: short graces, no gap, no overlap.
            const double stop = static_cast<double>(played[i].stop - played[0].start) / rate;
            EXPECT_NEAR(stop, beats[i + 1] * 0.5 / sp.speed, 1e-6) << "step " << i;
        }
    }
}

TEST_F(OrnamentPlayerTest, SpeedIsClampedAndALoopStartsOverUntilTheNoteChanges) {
    Start();
    player->SetSpeed(0.1f);
    EXPECT_FLOAT_EQ(player->speed(), 0.25f);
    player->SetSpeed(3);
    EXPECT_FLOAT_EQ(player->speed(), 1.0f);
    player->SetSpeed(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(player->speed(), 1.0f);
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "outside 0.25-1: clamped"));
    Tap("btnOrnaments");
    for (int i = 0; i < 5; ++i) Tap("btnSlower");  // stops at 25 %
    EXPECT_FLOAT_EQ(player->speed(), 0.25f);
    Tap("togLoop");
    EXPECT_TRUE(player->loop);
    Tap("Ornament_cut");  // 1 beat: 2 s at 25 %
    Frames(239, kFrame);
    EXPECT_EQ(player->currentStep(), 1);
    Frames(1, kFrame);
    EXPECT_EQ(player->currentStep(), 0);  // over again, the cut first
    EXPECT_EQ(Marked(), "0 1");
    main->NextNote(false);  // G#5
    Frames(1, kFrame);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(Marked(), "0 1 2h");  // the new note stays on the markers
    EXPECT_TRUE(Ringed().empty());
}

TEST_F(OrnamentPlayerTest, ThePageListsTheNotesOrnamentsInTheCurrentLanguageAndClosesOnEscape) {
    Start(false, "German");
    Tap("btnOrnaments");
    ASSERT_TRUE(page->IsOpen());
    EXPECT_EQ(page->listed(), (std::vector<OrnamentKind>{OrnamentKind::Cut, OrnamentKind::Tap, OrnamentKind::LongRoll,
                                                         OrnamentKind::ShortRoll, OrnamentKind::SlideUp,
                                                         OrnamentKind::SlideDown, OrnamentKind::Trill}));
    GameObject* row = GameObject::Find("Ornament_trill");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->FindChild("Label")->GetComponent<Text>()->text(), "Triller");
    input().KeyDown(KeyCode::Escape);
    Frames(1, kFrame);
    EXPECT_FALSE(page->IsOpen());
    // A tap on the shade outside the card closes it too.
    input().KeyUp(KeyCode::Escape);
    Tap("btnOrnaments");
    const glm::vec2 corner = Canvas::AllCanvases().front()->CanvasToScreen({0, 930});
    input().MouseDown(0, corner);
    Frames(1, kFrame);
    input().MouseUp(0, corner);
    Frames(1, kFrame);
    EXPECT_FALSE(page->IsOpen());
}

}  // namespace
