// Playing along on the chart: timing on the virtual clock (count-in, 50 % and 150 %), the chart
// and the 3D hands following each note, pause and resume, the A–B loop, transposition and
// out-of-range marks, and the tunes page and view on the real main screen.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "catalogue/catalogue_reader.h"
#include "catalogue/edata.h"
#include "engine/audio/headless_audio.h"
#include "engine/render/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "mode3d/manager_3d_mode.h"
#include "scene/main_scene_controller.h"
#include "scenes/scenes.h"
#include "support/engine_fixture.h"
#include "tunes/abc_reader.h"
#include "tunes/roll.h"
#include "tunes/tab.h"
#include "tunes/tune_book.h"
#include "tunes/tune_player.h"

namespace {
using namespace engine;
using testing_support::EngineTest;
using tunes::TunePlayer;

constexpr float kFrame = 1.0f / 64;  // exact in binary: the clock adds up without rounding

std::shared_ptr<const tunes::Tune> Read(const std::string& abc) {
    tunes::AbcBook book = tunes::ReadAbc(abc, "test.abc");
    EXPECT_THAT(book.errors, testing::IsEmpty());
    if (book.tunes.empty()) return nullptr;
    return std::make_shared<const tunes::Tune>(book.tunes.front());
}

// Four quarter notes at 120 a minute: half a second each at 100 %.
const char* kScale = "X:1\nT:scale\nM:4/4\nL:1/4\nQ:1/4=120\nK:D\nD E F G|]\n";

class TunePlayerTest : public EngineTest {
protected:
    void Start(bool edition3d = false) {
        scenes::RegisterScenes(engine(), {edition3d});
        engine().LoadScene(scenes::FirstScene());
        Frames(130);
        main = engine().FindObjectOfType<MainSceneController>();
        player = engine().FindObjectOfType<TunePlayer>();
        book = engine().FindObjectOfType<tunes::TuneBook>();
        ASSERT_NE(main, nullptr);
        ASSERT_NE(player, nullptr);
        ASSERT_NE(book, nullptr);
    }
    std::string ChartNote() const { return main->currentNote ? main->currentNote->name : ""; }

    /// Steps until the chart has shown `count` different notes (or `seconds` passed); the game
    /// time at which each first appeared.
    std::vector<std::pair<std::string, double>> Changes(double seconds) {
        std::vector<std::pair<std::string, double>> seen;
        const double start = engine().time().time;
        std::string last = ChartNote();
        while (engine().time().time - start < seconds) {
            Frames(1, kFrame);
            if (ChartNote() != last) {
                last = ChartNote();
                seen.push_back({last, engine().time().time - start});
            }
        }
        return seen;
    }

    MainSceneController* main = nullptr;
    TunePlayer* player = nullptr;
    tunes::TuneBook* book = nullptr;
};

TEST_F(TunePlayerTest, TheCountInAndTheNotesKeepTimeAtHalfAndOneAndAHalfTheTempo) {
    Start();
    for (int tempo : {50, 150}) {
        SCOPED_TRACE(tempo);
        player->SetTune(Read(kScale));
        player->SetTempoPercent(tempo);
        player->countIn = true;
        main->SetNoteByName("A5");  // something the tune does not begin with
        std::vector<int> clicks;
        const int id = player->onCountIn.Add([&](int beat) { clicks.push_back(beat); });
        player->Play();
        EXPECT_EQ(player->state(), TunePlayer::State::CountIn);
        const double quarter = 0.5 * 100 / tempo;
        const auto changes = Changes(4 * quarter + 4 * quarter + 0.2);
        player->onCountIn.Remove(id);
        EXPECT_EQ(clicks, (std::vector<int>{1, 2, 3, 4})) << "one bar of four clicks";
        // The D whistle sounds the tune an octave above its written pitch.
        ASSERT_EQ(changes.size(), 4u);
        const char* names[] = {"D5", "E5", "F#5", "G5"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(changes[static_cast<std::size_t>(i)].first, names[i]);
            const double due = 4 * quarter + i * quarter;  // after the count-in bar
            EXPECT_GE(changes[static_cast<std::size_t>(i)].second, due - 1e-6) << names[i];
            EXPECT_LT(changes[static_cast<std::size_t>(i)].second, due + kFrame + 1e-6) << names[i];
        }
        EXPECT_EQ(player->state(), TunePlayer::State::Stopped) << "the tune ended";
    }
}

TEST_F(TunePlayerTest, TheThreeDHandsTakeEachFingering) {
    Start(true);
    ASSERT_NE(Manager3dMode::Instance(), nullptr);
    Animator* hands = Manager3dMode::Instance()->_animator.get();
    ASSERT_NE(hands, nullptr);
    player->SetTune(Read(kScale));
    player->countIn = false;
    player->Play();
    Frames(1, kFrame);
    EXPECT_EQ(ChartNote(), "D5");
    EXPECT_EQ(hands->currentState(), "0 1 2 3 4 5");
    Frames(32, kFrame);  // half a second: E
    EXPECT_EQ(ChartNote(), "E5");
    EXPECT_EQ(hands->currentState(), "0 1 2 3 4");
}

TEST_F(TunePlayerTest, PauseHoldsThePlaceAndResumeGoesOnFromIt) {
    Start();
    player->SetTune(Read(kScale));
    player->countIn = false;
    player->Play();
    Frames(40, kFrame);  // 0.625 s: into the second note
    EXPECT_EQ(ChartNote(), "E5");
    player->Pause();
    const double at = player->position();
    Frames(200, kFrame);
    EXPECT_EQ(player->state(), TunePlayer::State::Paused);
    EXPECT_DOUBLE_EQ(player->position(), at);
    EXPECT_EQ(ChartNote(), "E5");
    player->Resume();
    Frames(24, kFrame);  // 0.375 s more: at 1.0 s the third note
    EXPECT_EQ(ChartNote(), "F#5");
}

TEST_F(TunePlayerTest, TheLoopPlaysItsBarsOverAndOver) {
    Start();
    player->SetTune(Read("X:1\nT:bars\nM:2/4\nL:1/4\nQ:1/4=120\nK:D\nD E|F G|A B|]\n"));
    player->countIn = false;
    EXPECT_FALSE(player->SetLoop(2, 7)) << "no bar 7";
    ASSERT_TRUE(player->SetLoop(2, 3));
    player->Play();
    std::vector<std::string> heard;
    std::string last;
    for (int f = 0; f < 64 * 5; ++f) {  // 5 s: notes every half second, at 0 … 5 s
        Frames(1, kFrame);
        if (ChartNote() != last) heard.push_back(last = ChartNote());
    }
    EXPECT_THAT(heard, testing::ElementsAre("F#5", "G5", "A5", "B5", "F#5", "G5", "A5", "B5", "F#5", "G5", "A5"));
    EXPECT_EQ(player->state(), TunePlayer::State::Playing);
}

TEST_F(TunePlayerTest, AnotherInstrumentFingersTheTuneTheSameOrPlaysItAtPitchAndMarksWhatItCannotPlay) {
    Start();
    auto tune = Read(kScale);
    player->SetTune(tune);
    struct Case {
        const char* flute;
        tunes::Transposition mode;
        int shift;
        const char* first;
    };
    const Case cases[] = {
        {"WhistleD", tunes::Transposition::FingeredTheSame, 12, "D5"},
        {"WhistleC", tunes::Transposition::FingeredTheSame, 10, "C5"},
        {"LowWhistleD", tunes::Transposition::FingeredTheSame, 0, "D4"},
        {"WhistleC", tunes::Transposition::AtPitch, 12, "D5"},
        {"WhistleG", tunes::Transposition::AtPitch, 24, "D6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flute) + (c.mode == tunes::Transposition::AtPitch ? " at pitch" : ""));
        main->SetFluteByName(c.flute);
        player->transposition = c.mode;
        EXPECT_EQ(player->shift(), c.shift);
        player->countIn = false;
        player->Play();
        Frames(1, kFrame);
        EXPECT_EQ(ChartNote(), c.first);
        player->Stop();
    }
    // Fingered the same, the C whistle plays the D tune's D as its bottom note: all holes closed.
    main->SetFluteByName("WhistleC");
    player->transposition = tunes::Transposition::FingeredTheSame;
    EXPECT_EQ(tunes::TabFor(*main->currentFlute, 62 + player->shift()).holes, "0 1 2 3 4 5");
    // A low note out of every whistle's range is marked, not played.
    player->SetTune(Read("X:1\nT:low\nM:4/4\nL:1/4\nQ:1/4=120\nK:D\nA, D E F|]\n"));
    main->SetFluteByName("WhistleD");
    EXPECT_TRUE(player->OutOfRange(0));
    EXPECT_FALSE(player->OutOfRange(1));
    EXPECT_TRUE(tunes::TabFor(*main->currentFlute, 57 + 12).outOfRange);
    const std::string before = ChartNote();
    player->countIn = false;
    player->Play();
    Frames(1, kFrame);
    EXPECT_EQ(ChartNote(), before) << "the chart stays on the last note it can show";
    Frames(32, kFrame);
    EXPECT_EQ(ChartNote(), "D5");
}

TEST_F(TunePlayerTest, ARollPlaysTheInstrumentsRollWhileTheChartStaysOnItsNote) {
    Start();
    // A dotted quarter of G lasting one second: the D whistle's long roll G, cut (A), G, tap
    // (F#), G, its steps stretched to the note.
    player->SetTune(Read("X:1\nT:roll\nM:6/8\nL:1/8\nQ:3/8=60\nK:G\n~G3 D3|]\n"));
    player->countIn = false;
    auto& audio = dynamic_cast<HeadlessAudio&>(engine().audio());
    audio.SetPlayLog(true);
    player->Play();
    std::vector<std::string> chart;
    for (int f = 0; f < 64 * 3 / 2; ++f) {
        Frames(1, kFrame);
        if (chart.empty() || chart.back() != ChartNote()) chart.push_back(ChartNote());
    }
    std::vector<std::string> clips;
    for (const auto& v : audio.TakePlayed()) clips.push_back(v.clip);
    audio.SetPlayLog(false);
    EXPECT_THAT(clips, testing::ElementsAre("WhistleD_G5", "WhistleD_A5", "WhistleD_G5", "WhistleD_F#5", "WhistleD_G5", "WhistleD_D5"));
    EXPECT_THAT(chart, testing::ElementsAre("G5", "D5"));
    // Without an instrument, or on a note the instrument has no roll for, the plain note.
    const auto plain = tunes::RollSteps(player->tune()->played[0]);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].length, tunes::Rational(3, 8));
    const auto roll = tunes::RollSteps(player->tune()->played[0], main->currentFlute, 12);
    ASSERT_EQ(roll.size(), 5u);
    EXPECT_EQ(roll.back().offset + roll.back().length, tunes::Rational(3, 8)) << "the roll ends with its note";
}

TEST_F(TunePlayerTest, TheTempoStaysWithinAQuarterAndTwiceTheTunesOwn) {
    Start();
    player->SetTempoPercent(10);
    EXPECT_EQ(player->tempoPercent(), 25);
    player->SetTempoPercent(500);
    EXPECT_EQ(player->tempoPercent(), 200);
}

}  // namespace
