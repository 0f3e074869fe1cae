// Singleton<T>: find, create on demand, duplicates, destroyed cache, quitting.
#include <gmock/gmock.h>

#include "frame/singleton.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;

// Asks Singleton<SoundBox> for its instance in different states of the scene and checks both the
// pointer returned and what was logged. An active component in the scene is found and kept; if
// there is none, one is made that outlasts scene loads. After the engine quits the answer is null
// until a new engine starts.
class SoundBox : public Singleton<SoundBox> {};

// Compared with the logged text as it stands, including the two spaces before the dash.
constexpr const char* kTwo =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the scene might "
    "fix it.";

TEST_F(EngineTest, SingletonFindsTheOneInTheSceneSilently) {
    auto& go = GameObject::Create("holder");
    auto& box = go.AddComponent<SoundBox>();
    EXPECT_EQ(Singleton<SoundBox>::Instance(), &box);
    // An empty log tells finding from making, since making an instance writes an Info message.
    EXPECT_TRUE(log_.Messages().empty());
}

TEST_F(EngineTest, SingletonCreatesOneThatSurvivesSceneLoadsAndLogsOnce) {
    engine().RegisterScene("Next", [] {});
    SoundBox* made = Singleton<SoundBox>::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "(singleton) SoundBox");
    EXPECT_EQ(Singleton<SoundBox>::Instance(), made);
    EXPECT_EQ(log_.Messages().size(), 1u);
    EXPECT_EQ(log_.Messages()[0].level, LogLevel::Info);
    // rfind with position 0 matches at the start alone, so this is a "begins with" test that
    // leaves the rest of the message open.
    EXPECT_EQ(log_.Messages()[0].text.rfind("[Singleton] An instance of SoundBox is needed in the scene, so '(singleton) SoundBox'", 0), 0u);
    engine().LoadScene("Next");
    Frames(2);
    EXPECT_EQ(Singleton<SoundBox>::Instance(), made);
}

TEST_F(EngineTest, TwoInTheSceneLogTheErrorOnceAndKeepTheFirst) {
    auto& a = GameObject::Create("a").AddComponent<SoundBox>();
    GameObject::Create("b").AddComponent<SoundBox>();
    EXPECT_EQ(Singleton<SoundBox>::Instance(), &a);
    // The second call gives the same object without another error, hence the count of 1 below.
    EXPECT_EQ(Singleton<SoundBox>::Instance(), &a);
    EXPECT_EQ(log_.Count(LogLevel::Error, kTwo), 1);
}

TEST_F(EngineTest, DestroyedCacheIsSearchedAgainAndInactiveOnesAreNotFound) {
    auto& first = GameObject::Create("first").AddComponent<SoundBox>();
    EXPECT_EQ(Singleton<SoundBox>::Instance(), &first);
    Object::Destroy(first.gameObject());
    auto& hidden = GameObject::Create("hidden");
    // Switched off before the component is added, so the SoundBox is not active at any time.
    hidden.SetActive(false);
    hidden.AddComponent<SoundBox>();
    Frames(1);
    SoundBox* next = Singleton<SoundBox>::Instance();
    ASSERT_NE(next, nullptr);
    // The name is compared, not the address: a new object could be given the memory of the
    // destroyed one.
    EXPECT_EQ(next->gameObject().name(), "(singleton) SoundBox");
}

TEST_F(EngineTest, AfterQuitNothingIsFoundOrMade) {
    auto& box = GameObject::Create("box").AddComponent<SoundBox>();
    EXPECT_EQ(Singleton<SoundBox>::Instance(), &box);
    engine().Quit();
    // Clears the earlier messages so that the count below covers just the call after the quit.
    log_.Clear();
    EXPECT_EQ(Singleton<SoundBox>::Instance(), nullptr);
    EXPECT_EQ(log_.Count(LogLevel::Warning,
                         "[Singleton] Instance 'SoundBox' already destroyed on application quit. Won't create again - "
                         "returning null."),
              1);
    // A new engine (a new run) starts afresh.
    Restart();
    EXPECT_NE(Singleton<SoundBox>::Instance(), nullptr);
}

}  // namespace
