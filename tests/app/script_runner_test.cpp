// The script interpreter driving the demo screen headless, frame by frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/script_runner.h"
#include "engine/backend/headless_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "scenes/scenes.h"
#include "support/engine_fixture.h"

namespace {
using app::ScriptRunner;
using namespace engine;

/// Counts the frames in which a key went down and went up.
class KeyProbe : public Component {
public:
    // Totals over the probe's whole life, so a key reported twice gives 2 and does not pass as a
    // single press.
    int downs = 0, ups = 0;

protected:
    void Update() override {
        // The bool adds 0 or 1, so one frame contributes at most one to each count.
        downs += engine::Engine::Current().input().GetKeyDown(KeyCode::Space);
        ups += engine::Engine::Current().input().GetKeyUp(KeyCode::Space);
    }
};

class ScriptRunnerTest : public testing_support::EngineTest {
protected:
    // The scene must be registered before it can be loaded by name. Two frames then pass, so every
    // script starts on a scene that has already been stepped.
    ScriptRunnerTest() {
        scenes::RegisterScenes(engine(), {});
        engine().LoadScene("Demo");
        Frames(2);
    }
    /// Runs the script to its end (or failure); returns the frames it took.
    int Run(ScriptRunner& script) {
        // The script acts first and the engine steps after it, so the call that reports the end is
        // not counted as a frame. The limit of 10000 keeps a stuck script from hanging the test;
        // its state is then still Running and the state checks fail.
        int frames = 0;
        while (script.BeforeFrame(engine()) == ScriptRunner::State::Running && frames < 10000) {
            engine().Step(1.0f / 60.0f);
            ++frames;
        }
        return frames;
    }
    std::string TextOf(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        return go && go->GetComponent<Text>() ? go->GetComponent<Text>()->text() : "<none>";
    }
};

TEST_F(ScriptRunnerTest, TappingTheButtonCountsEachTap) {
    // The blank line and the comment must neither fail nor tap; only the two tap lines count.
    ScriptRunner script("taps.txt", "tap Count Button\n\n# again\ntap Count Button\n");
    Run(script);
    EXPECT_EQ(script.state(), ScriptRunner::State::Finished) << script.error();
    EXPECT_EQ(TextOf("Click Count"), "Clicks: 2");
}

TEST_F(ScriptRunnerTest, DownAndUpAreOneClickAndTapAtHitsACanvasPoint) {
    // Corners 0 and 2 lie diagonally opposite, so their mean is the middle of the button, in the
    // canvas units that tap-at takes.
    const auto c = GameObject::Find("Count Button")->GetComponent<RectTransform>()->CanvasCorners();
    const glm::vec2 centre = (c[0] + c[2]) * 0.5f;
    // Holding for five frames between down and up still makes one click, and up needs no name. The
    // tap at the centre makes the second.
    ScriptRunner script("press.txt", "down Count Button\nframes 5\nup\ntap-at " + std::to_string(centre.x) + " " +
                                         std::to_string(centre.y) + "\n");
    Run(script);
    EXPECT_EQ(script.state(), ScriptRunner::State::Finished) << script.error();
    EXPECT_EQ(TextOf("Click Count"), "Clicks: 2");
}

TEST_F(ScriptRunnerTest, ObjectNamesMayHoldSpaces) {
    // The spaces after the name are dropped and the one inside it is kept, so the object looked up
    // is "Toggle Flute".
    ScriptRunner script("pick.txt", "tap Toggle Flute   \n");
    Run(script);
    EXPECT_EQ(script.state(), ScriptRunner::State::Finished) << script.error();
    EXPECT_TRUE(GameObject::Find("Toggle Flute")->GetComponent<Toggle>()->isOn());
    EXPECT_FALSE(GameObject::Find("Toggle Whistle")->GetComponent<Toggle>()->isOn());
    EXPECT_EQ(TextOf("Selection"), "Selected: Flute");
}

TEST_F(ScriptRunnerTest, AnUnknownObjectStopsTheScriptAtItsLine) {
    ScriptRunner script("taps.txt", "# comment\ntap Count Button\ntap Nowhere\ntap Count Button\n");
    Run(script);
    EXPECT_EQ(script.state(), ScriptRunner::State::Failed);
    EXPECT_EQ(script.error(), "taps.txt:3: no active object is named 'Nowhere'");
    EXPECT_EQ(TextOf("Click Count"), "Clicks: 1");  // the line after it never ran
}

TEST_F(ScriptRunnerTest, MalformedLinesFailBeforeAnythingRuns) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Each bad line is placed second, behind a valid tap, so the error must carry line number 2
    // and the tap shows whether anything ran.
    const Case cases[] = {
        {"jump", "s.txt:2: unknown command 'jump'"},
        {"wait soon", "s.txt:2: wait needs a number of seconds"},
        {"wait -1", "s.txt:2: wait needs a number of seconds"},
        {"frames 1.5", "s.txt:2: frames needs a whole number of frames"},
        {"tap-at 10", "s.txt:2: tap-at needs two numbers, X and Y"},
        {"key hyperspace", "s.txt:2: unknown key 'hyperspace'"},
        {"up now", "s.txt:2: up takes nothing after it"},
        {"tap", "s.txt:2: tap needs an object name"},
        {"screenshot", "s.txt:2: screenshot needs a file name"},
    };
    for (const Case& c : cases) {
        ScriptRunner script("s.txt", std::string("tap Count Button\n") + c.line + "\n");
        EXPECT_EQ(script.BeforeFrame(engine()), ScriptRunner::State::Failed) << c.line;
        EXPECT_EQ(script.error(), c.error);
    }
    // Gives a tap that was wrongly sent two frames to reach the counter before it is read.
    Frames(2);
    EXPECT_EQ(TextOf("Click Count"), "Clicks: 0");
}

TEST_F(ScriptRunnerTest, WaitAndFramesLetExactlyThatMuchPass) {
    struct Case {
        const char* script;
        int frames;
    };
    // At the 1/60 s step used by Run, 0.5 s is 30 frames, and one second plus two frames is 60 + 2
    // = 62. A zero wait must cost no frame. These scripts also end without a line break, which is
    // accepted.
    const Case cases[] = {{"wait 0.5", 30}, {"wait 0", 0}, {"frames 7", 7}, {"frames 0", 0}, {"wait 1\nframes 2", 62}};
    for (const Case& c : cases) {
        ScriptRunner script("t.txt", c.script);
        EXPECT_EQ(Run(script), c.frames) << c.script;
        EXPECT_EQ(script.state(), ScriptRunner::State::Finished);
    }
}

TEST_F(ScriptRunnerTest, KeyGoesDownInOneFrameAndUpInTheNext) {
    auto& probe = GameObject::Create("Probe").AddComponent<KeyProbe>();
    // The probe is given a frame of its own before the key is sent, so it is already updating when
    // the press arrives.
    Frames(1);
    // The extra frames keep the run going past the release, so a repeated press or a late release
    // would also be counted.
    ScriptRunner script("k.txt", "key space\nframes 3");
    Run(script);
    EXPECT_EQ(probe.downs, 1);
    EXPECT_EQ(probe.ups, 1);
}

TEST_F(ScriptRunnerTest, ScreenshotWritesThroughThePlatform) {
    // The screenshot needs something that draws, so a renderer is attached to the fixture's
    // platform before the script runs.
    OffscreenRenderer offscreen;
    offscreen.Attach(platform_);
    const std::string file = (data_.path() / "after-tap.png").string();
    ScriptRunner script("shot.txt", "tap Count Button\nscreenshot " + file + "\n");
    Run(script);
    EXPECT_EQ(script.state(), ScriptRunner::State::Finished) << script.error();
    EXPECT_TRUE(std::filesystem::exists(file));
}

// Needs no engine, since the script is refused while it is being loaded.
TEST(ScriptRunnerFileTest, WhatIsNoScriptFileFailsAtOnceNamingWhy) {
    testing_support::TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder");
    struct Case {
        std::string path;
        std::string error;
    };
    const Case cases[] = {
        {"/nonexistent/script.txt", "/nonexistent/script.txt: the script cannot be read (it does not exist)"},
        {(dir.path() / "folder").string(), (dir.path() / "folder").string() + ": the script cannot be read (it is a folder, not a file)"},
    };
    for (const Case& c : cases) {
        // Being const, the script cannot be run here; the Failed state must already be set when
        // FromFile returns. The error names the path without a line number, as no line was read.
        const ScriptRunner script = ScriptRunner::FromFile(c.path);
        EXPECT_EQ(script.state(), ScriptRunner::State::Failed) << c.path;
        EXPECT_EQ(script.error(), c.error);
    }
}

}  // namespace
