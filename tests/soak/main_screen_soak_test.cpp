// Random pointer and key input through the main screen, in both editions, for many frames:
// nothing crashes, the application does not quit, and the objects and components alive stop
// growing once the screen has been through its states. Now and then the frame is drawn, as a
// window would draw it, and the "s" key writes real screenshots. The input comes from a seeded
// generator and the frames last exactly 1/60 s, so a failing run replays exactly.
// VENTAGE_SOAK_FRAMES sets the frames of a run: 100000 by default (about 28 minutes of use);
// the ctest label "soak" runs a million (ctest -L soak), and a run that long must also end
// holding no more than 2 MB of memory beyond what it held at half-time.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/headless_renderer.h"
#include "engine/platform/memory.h"
#include "mode3d/manager_3d_mode.h"
#include "scene/main_scene_controller.h"
#include "scenes/scenes.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;

// The keys a person at a keyboard might press, Escape aside: it quits, which ends a session.
const KeyCode kKeys[] = {KeyCode::Space,  KeyCode::Return, KeyCode::Up,        KeyCode::Down,   KeyCode::Left,
                         KeyCode::Right,  KeyCode::Tab,    KeyCode::Backspace, KeyCode::Plus,   KeyCode::Minus,
                         KeyCode::S,      KeyCode::I,      KeyCode::A,         KeyCode::Z,      KeyCode::BackQuote,
                         KeyCode::Alpha0, KeyCode::Alpha1, KeyCode::Alpha5,    KeyCode::Alpha9, KeyCode::F1};

/// Drives input one frame at a time: taps, holds and drags of the mouse at random screen
/// points, one- and two-finger touch drags, key presses, and pauses.
class RandomUser {
public:
    RandomUser(std::uint32_t seed, glm::vec2 screen) : random_(seed), screen_(screen) {}

    /// The input events of the coming frame.
    void BeforeFrame(Input& input) {
        if (left_ == 0) Begin(input);
        --left_;
        const float t = total_ > 1 ? 1.0f - static_cast<float>(left_) / static_cast<float>(total_ - 1) : 1.0f;
        const glm::vec2 at = from_ + (to_ - from_) * std::min(t, 1.0f);
        switch (gesture_) {
            case Gesture::Mouse:
                if (left_ == 0) input.MouseUp(0, at); else input.MouseMove(at);
                break;
            case Gesture::Touch:
                for (int f = 0; f < fingers_; ++f) {
                    const glm::vec2 p = at + glm::vec2(f * spread_, 0);
                    if (left_ == 0) input.TouchUp(f, p); else input.TouchMove(f, p);
                }
                break;
            case Gesture::Key:
                if (left_ == 0) input.KeyUp(key_);
                break;
            case Gesture::Pause:
                break;
        }
    }

    int gestures() const { return gestures_; }

private:
    enum class Gesture { Mouse, Touch, Key, Pause };

    glm::vec2 Point() { return {std::uniform_real_distribution<float>(0, screen_.x)(random_),
                                std::uniform_real_distribution<float>(0, screen_.y)(random_)}; }
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    void Begin(Input& input) {
        ++gestures_;
        const int kind = Between(0, 99);
        from_ = to_ = Point();
        if (kind < 35) {  // tap: down this frame, up the next
            gesture_ = Gesture::Mouse;
            total_ = 2;
        } else if (kind < 45) {  // hold: long presses repeat
            gesture_ = Gesture::Mouse;
            total_ = Between(20, 120);
        } else if (kind < 60) {  // drag
            gesture_ = Gesture::Mouse;
            to_ = Point();
            total_ = Between(3, 40);
        } else if (kind < 70) {  // one or two fingers
            gesture_ = Gesture::Touch;
            to_ = Point();
            fingers_ = Between(1, 2);
            spread_ = static_cast<float>(Between(-300, 300));
            total_ = Between(2, 40);
        } else if (kind < 85) {
            gesture_ = Gesture::Key;
            key_ = kKeys[Between(0, static_cast<int>(std::size(kKeys)) - 1)];
            total_ = Between(1, 3);
        } else {
            gesture_ = Gesture::Pause;
            total_ = Between(1, 90);
        }
        left_ = total_;
        switch (gesture_) {
            case Gesture::Mouse: input.MouseDown(0, from_); break;
            case Gesture::Touch:
                for (int f = 0; f < fingers_; ++f) input.TouchDown(f, from_ + glm::vec2(f * spread_, 0));
                break;
            case Gesture::Key: input.KeyDown(key_); break;
            case Gesture::Pause: break;
        }
        // The first frame of a gesture only presses.
        ++left_;
        ++total_;
    }

    std::mt19937 random_;
    glm::vec2 screen_;
    Gesture gesture_ = Gesture::Pause;
    glm::vec2 from_{0}, to_{0};
    KeyCode key_ = KeyCode::None;
    int fingers_ = 1;
    float spread_ = 0;
    int left_ = 0, total_ = 0, gestures_ = 0;
};

int SoakFrames() {
    const char* text = std::getenv("VENTAGE_SOAK_FRAMES");
    const int frames = text ? std::atoi(text) : 0;
    return frames > 0 ? frames : 100000;
}

struct Counts {
    std::size_t objects = 0, components = 0;
};

/// The process's resident memory, in bytes (0 where /proc is not there).
std::size_t ResidentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long size = 0, resident = 0;
    const bool read = std::fscanf(f, "%lu %lu", &size, &resident) == 2;
    std::fclose(f);
    return read ? resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

/// The bytes the program holds on the heap: what it allocated and has not freed. The resident
/// size also counts what the allocator keeps of what was freed, which moves by megabytes with
/// the order of frees; this does not.
std::size_t HeldBytes() {
#if defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#else
    return ResidentBytes();
#endif
}

class MainScreenSoakTest : public testing_support::EngineTest, public testing::WithParamInterface<bool> {
protected:
    void StartMainScreen() {
        engine().SetScreenSize(kScreen);
        scenes::RegisterScenes(engine(), {GetParam()});
        engine().LoadScene(scenes::FirstScene());
        for (int i = 0; i < 400 && !Ready(); ++i) Frames(1);
        ASSERT_TRUE(Ready()) << "the main screen did not come up";
    }
    bool Ready() {
        auto* main = engine().FindObjectOfType<MainSceneController>();
        return engine().activeScene().name() == "MainScene" && main && main->ready();
    }
    Counts Now() { return {engine().registry().LiveCount(), engine().ComponentCount()}; }

    static constexpr glm::ivec2 kScreen{540, 960};  // a phone's points: drawn frames stay cheap
    static constexpr int kSettledFrames = 1000000;   // runs long enough for the memory check
};

TEST_P(MainScreenSoakTest, RandomInputNeitherCrashesNorGrowsTheObjects) {
    StartMainScreen();
    if (GetParam() && !engine().FindObjectOfType<Manager3dMode>())
        GTEST_SKIP() << "the main scene does not build the 3D edition yet";
    const int frames = SoakFrames();
    // Counts are taken every so many frames; those of the warm-up (the first fifth, and on until
    // every instrument was shown: the screen first visits its pages, lists, prompts and
    // keyboards) only set the level to stay under.
    const int every = std::max(frames / 100, 10);
    const int warmUp = frames / 5;
    RandomUser user(20261223u + (GetParam() ? 1u : 0u), glm::vec2(kScreen));
    OffscreenRenderer renderer;  // one for the whole run, its caches kept as a window's are
    renderer.Attach(platform_);
    const int drawEvery = std::max(frames / 50, 10);
    Counts peakWarmUp, peakAfter;
    // Instruments have keyboards of different sizes: the level includes each one's.
    if (MainSceneController* m = engine().FindObjectOfType<MainSceneController>()) {
        const std::string first = m->currentFlute ? m->currentFlute->name : "";
        for (const Flute& f : std::vector<Flute>(m->flutes)) {
            m->SetFluteByName(f.name, true);
            Frames(1);
            peakWarmUp.objects = std::max(peakWarmUp.objects, Now().objects);
            peakWarmUp.components = std::max(peakWarmUp.components, Now().components);
        }
        m->SetFluteByName(first, true);
        Frames(1);
    }
    // Held and resident bytes at the middle of the run, by when every cache (texts, pictures,
    // sounds) has filled to its budget, and at the end.
    std::pair<std::size_t, std::size_t> settled, last;
    std::set<std::string> errors;  // reported, not failed on: an error is logged and the screen goes on
    std::set<std::string> flutes, notes;  // what the taps reached: the run is no idle one
    const Ref<MainSceneController> main(engine().FindObjectOfType<MainSceneController>());
    log_.Clear();
    for (int frame = 1; frame <= frames; ++frame) {
        user.BeforeFrame(input());
        Frames(1);
        ASSERT_FALSE(engine().quitRequested()) << "frame " << frame;
        if (frame % drawEvery == 0) {
            ASSERT_NE(renderer.Render(engine()), nullptr) << "frame " << frame;
        }
        if (const MainSceneController* m = main.get(); m && m->currentFlute && m->currentNote) {
            flutes.insert(m->currentFlute->name);
            notes.insert(m->currentFlute->name + " " + m->currentNote->name);
        }
        if (frame % every != 0) continue;
        // Between gestures a window goes idle and gives freed memory back; so does the run.
        ReturnFreeMemory();
        if (frame <= frames / 2) settled = {HeldBytes(), ResidentBytes()};
        last = {HeldBytes(), ResidentBytes()};
        const Counts now = Now();
        // Each instrument has a keyboard of its own size: the warm-up lasts until every one has
        // been shown, so that the level is that of the largest.
        const std::size_t allFlutes = main ? main->flutes.size() : 0;
        Counts& peak = frame <= warmUp || flutes.size() < allFlutes ? peakWarmUp : peakAfter;
        peak.objects = std::max(peak.objects, now.objects);
        peak.components = std::max(peak.components, now.components);
        for (const LogMessage& m : log_.Messages())
            if (m.level == LogLevel::Error) errors.insert(m.text);
        log_.Clear();  // the log of a long run would grow without end
        platform_.openedUrls.clear();
        platform_.screenshots.clear();
    }
    RecordProperty("frames", frames);
    RecordProperty("gestures", user.gestures());
    RecordProperty("objectsPeak", static_cast<int>(peakAfter.objects));
    RecordProperty("componentsPeak", static_cast<int>(peakAfter.components));
    std::printf("%s edition: %d frames, %d gestures, %zu flutes and %zu notes shown; peak objects %zu then %zu, "
                "peak components %zu then %zu; memory held %zu KB at half-time, %zu KB at the end (resident %zu KB, %zu KB)\n",
                GetParam() ? "3D" : "2D", frames, user.gestures(), flutes.size(), notes.size(), peakWarmUp.objects,
                peakAfter.objects, peakWarmUp.components, peakAfter.components, settled.first / 1024, last.first / 1024,
                settled.second / 1024, last.second / 1024);
    for (const std::string& e : errors) std::printf("  error logged: %s\n", e.c_str());
    EXPECT_GE(flutes.size(), 2u) << "the random input never switched the instrument";
    EXPECT_GE(notes.size(), 10u) << "the random input hardly stepped through the notes";
    EXPECT_LE(peakAfter.objects, peakWarmUp.objects);
    EXPECT_LE(peakAfter.components, peakWarmUp.components);
    // A long run ends holding what it held once it had settled.
    if (frames >= kSettledFrames) EXPECT_LE(last.first, settled.first + (2u << 20)) << "the memory held grew";
}

INSTANTIATE_TEST_SUITE_P(Editions, MainScreenSoakTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Edition3D" : "Edition2D"; });

}  // namespace
