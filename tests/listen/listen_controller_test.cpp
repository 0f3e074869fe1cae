// Listen and Follow on the real main scene, with the headless microphone fed made tones.
#include <gtest/gtest.h>

#include "engine/audio/headless_capture.h"
#include "listen/listen_controller.h"
#include "listen/pitch_math.h"
#include "mode3d/manager_3d_mode.h"
#include "scene/main_scene_controller.h"
#include "engine/render/animator.h"
#include "scenes/scenes.h"
#include "support/engine_fixture.h"
#include "tests/listen/made_tones.h"

namespace {
using engine::CaptureDevice;
using engine::GameObject;
using engine::HeadlessCapture;

class ListenTest : public testing_support::EngineTest {
protected:
    void Start(bool edition3d = false, const std::string& language = {}) {
        if (!language.empty()) Restart({}, language);
        scenes::RegisterScenes(engine(), {edition3d});
        engine().LoadScene(scenes::FirstScene());
        Frames(130);
        main = engine().FindObjectOfType<MainSceneController>();
        listen = engine().FindObjectOfType<ListenController>();
        ASSERT_NE(main, nullptr);
        ASSERT_NE(listen, nullptr);
    }
    HeadlessCapture& mic() { return dynamic_cast<engine::HeadlessCapture&>(engine().capture()); }
    void Hear(double midi, double cents, double seconds = 0.5) {
        made_tones::Tone t;
        t.hz = made_tones::Detuned(midi, cents);
        t.seconds = seconds;
        t.shape = made_tones::Shape::Breathy;
        mic().Feed(made_tones::Make(t));
    }
    void Press(const std::string& name) {
        GameObject* go = engine::GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        go->GetComponent<engine::Button>()->Press();
        Frames(1);
    }
    std::string Verdict() {
        GameObject* go = engine::GameObject::Find("txtListenVerdict");
        return go ? go->GetComponent<engine::Text>()->text() : "(hidden)";
    }
    int ChartMidi() { return std::stoi(main->currentNote->midiNumber); }

    MainSceneController* main = nullptr;
    ListenController* listen = nullptr;
};

TEST_F(ListenTest, TheMicrophoneIsOpenOnlyWhileListenIsOn) {
    Start();
    EXPECT_FALSE(mic().isOpen());
    EXPECT_FALSE(engine::GameObject::Find("ListenMeter"));  // hidden until listening
    Press("btnListen");
    EXPECT_TRUE(mic().isOpen());
    EXPECT_TRUE(engine::GameObject::Find("ListenMeter"));
    EXPECT_EQ(Verdict(), "Play the note");
    Press("btnListen");
    EXPECT_FALSE(mic().isOpen());
    EXPECT_FALSE(listen->listening());
    EXPECT_EQ(mic().opens(), 1);
}

TEST_F(ListenTest, SaysWhatItHearsAgainstTheChartedNote) {
    Start();
    const int chart = ChartMidi();  // D6 on the whistle in D
    Press("btnListen");
    struct Case {
        double midi, cents;
        std::string verdict;  // "#" stands for the cents, which may be a cent off the tone's
    };
    const Case cases[] = {
        {static_cast<double>(chart), 3, "In tune"},
        {static_cast<double>(chart), 24, "# cents sharp"},
        {static_cast<double>(chart), -31, "# cents flat"},
        {chart + 12.0, 0, "Octave high: overblown, blow softer"},
        {chart - 12.0, 0, "Octave low: blow a little harder"},
        {chart + 2.0, 0, "You play E6"},
    };
    for (const Case& c : cases) {
        Hear(c.midi, c.cents);
        Frames(20);  // a third of a second: long past the verdict's latency
        std::string said = Verdict();
        if (c.verdict[0] == '#') {
            const auto space = said.find(' ');
            ASSERT_NE(space, std::string::npos) << said;
            EXPECT_NEAR(std::stoi(said.substr(0, space)), std::fabs(c.cents), 2) << said;
            said = "#" + said.substr(space);
        }
        EXPECT_EQ(said, c.verdict) << c.midi << " " << c.cents;
        Frames(20);  // the rest of the tone
        mic().Feed(made_tones::Silence(0.2));
        Frames(12);
    }
    EXPECT_EQ(Verdict(), "Play the note");
    EXPECT_EQ(ChartMidi(), chart);  // Listen alone never moves the chart
}

TEST_F(ListenTest, AnotherNoteIsNamedInTheCurrentConvention) {
    Start();
    main->SetNamingByName("Solfege");
    Press("btnListen");
    Hear(88, 0);  // E6 against the chart's D6: a note of the instrument, named as the chart would
    Frames(20);
    EXPECT_EQ(Verdict(), "You play Mi");
    Frames(20);
    mic().Feed(made_tones::Silence(0.2));
    Frames(12);
    // A note the instrument does not have, in a convention without a name for it.
    main->SetNamingByName("Jianpu");
    log_.Clear();
    const int beyond = std::stoi(main->currentFlute->notes.back().midiNumber) + 5;
    Hear(beyond, 0);
    Frames(20);
    EXPECT_EQ(Verdict(), "You play " + Pitch::NameOf(beyond));
    EXPECT_FALSE(log_.Contains(engine::LogLevel::Error, "no any name"));
}

TEST_F(ListenTest, TheMeterGlidesToTheCents) {
    Start();
    Press("btnListen");
    auto* meter = engine().FindObjectOfType<ListenMeter>();
    ASSERT_NE(meter, nullptr);
    Hear(ChartMidi(), 30, 2);
    Frames(6);
    const float early = meter->shownCents();
    Frames(60);
    EXPECT_LT(early, 25);  // calm: it does not jump
    EXPECT_NEAR(meter->shownCents(), 30, 2);
}

TEST_F(ListenTest, AMicrophoneThatCannotBeUsedIsSaidOnScreenAndListenTurnsOff) {
    struct Case {
        CaptureDevice::Fault fault;
        const char* language;
        std::string message;
    };
    const Case cases[] = {
        {CaptureDevice::Fault::NoDevice, "English", "No microphone found"},
        {CaptureDevice::Fault::Refused, "German", "Mikrofon nicht erlaubt"},
        {CaptureDevice::Fault::Failed, "French", "Le micro s'est arrêté"},
    };
    for (const Case& c : cases) {
        Start(false, c.language);
        mic().SetAvailability(c.fault);
        Press("btnListen");
        EXPECT_FALSE(listen->listening());
        EXPECT_FALSE(mic().isOpen());
        EXPECT_EQ(Verdict(), c.message);
    }
    // Failing while open.
    Start(false, "English");
    Press("btnListen");
    ASSERT_TRUE(listen->listening());
    mic().FailWhileOpen();
    Frames(2);
    EXPECT_FALSE(listen->listening());
    EXPECT_EQ(Verdict(), "The microphone stopped");
    Frames(30);
    EXPECT_EQ(main->currentNote->name, "D6");  // the rest of the app goes on
}

// Last in this program, the 3D edition last in it: Manager3dMode keeps its instance in a static
// handle that outlives the engine, and a later engine could read it as another object.
TEST_F(ListenTest, FollowSwitchesTheChartToTheNoteHeard) {
    for (bool edition3d : {false, true}) {
        SCOPED_TRACE(edition3d ? "3D" : "2D");
        Restart();
        Start(edition3d);
        Press("btnFollow");  // also turns Listen on
        EXPECT_TRUE(listen->listening());
        EXPECT_TRUE(listen->following());
        Hear(76, 4);  // E5, which the whistle in D has
        Frames(20);
        EXPECT_EQ(main->currentNote->name, "E5");
        EXPECT_EQ(Verdict(), "In tune");
        if (edition3d) {  // the hands take the new note's fingering
            ASSERT_NE(Manager3dMode::Instance(), nullptr);
            EXPECT_EQ(Manager3dMode::Instance()->_animator->currentState(), main->currentNote->noteVariants[0].holesIndexes);
        }
        Hear(50, 0);  // D3: not the instrument's
        Frames(20);
        EXPECT_EQ(main->currentNote->name, "E5");
        Press("btnListen");  // off: Follow goes too
        EXPECT_FALSE(listen->following());
        EXPECT_FALSE(mic().isOpen());
    }
}

}  // namespace
