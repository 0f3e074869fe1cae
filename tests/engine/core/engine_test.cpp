// The frame order and the component lifecycle, pinned with a recording component.
#include <gmock/gmock.h>

#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;
using ::testing::ElementsAre;

// Every Recorder appends here while it is set. It is a plain global, so components and routines
// with no link to the fixture can write to it.
std::vector<std::string>* journal = nullptr;

// Turns each callback into a "tag.Callback" entry, so one list shows the order across several
// components; OnApplicationQuit is written as "Quit".
class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    int updates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const char* what) {
        if (journal) journal->push_back(tag_ + "." + what);
    }
    std::string tag_;
};

class LifecycleTest : public EngineTest {
protected:
    LifecycleTest() { journal = &events; }
    // Runs before events and the EngineTest base are destroyed, so a callback fired during the
    // rest of the teardown finds null instead of a dead vector.
    ~LifecycleTest() override { journal = nullptr; }
    std::vector<std::string> events;
};

TEST_F(LifecycleTest, FrameRunsStartThenUpdateThenRoutinesInCreationOrder) {
    auto& a = GameObject::Create("a");
    a.AddComponent<Recorder>("a");
    auto& b = GameObject::Create("b");
    auto& rb = b.AddComponent<Recorder>("b");
    // The lambda is a temporary, gone once this statement ends, while the coroutine goes on. It
    // therefore captures nothing and reaches the journal through the global; a capture would
    // dangle at the first resume.
    rb.StartRoutine([]() -> Routine {
        for (;;) {
            co_await NextFrame{};
            journal->push_back("routine");
        }
    }());
    // Outside a scene builder, Awake and OnEnable run inside AddComponent, one component after the
    // other, before any frame. The routine has already run to its first wait and written nothing.
    EXPECT_THAT(events, ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"));
    events.clear();
    Frames(1);
    // The phases run across all components: both Starts come before the first Update, and the
    // routine resumes after the last Update, not right after its own component's.
    EXPECT_THAT(events, ElementsAre("a.Start", "b.Start", "a.Update", "b.Update", "routine"));
    events.clear();
    Frames(1);
    EXPECT_THAT(events, ElementsAre("a.Update", "b.Update", "routine"));
}

TEST_F(LifecycleTest, SceneContentWakesAfterTheBuilderSetItsFields) {
    struct Configured : Component {
        int field = 0;
        // Tells the failures apart: -1 means Awake never ran, 0 that it ran inside AddComponent,
        // before the builder assigned 7.
        int seenInAwake = -1;
        void Awake() override { seenInAwake = field; }
    };
    Configured* made = nullptr;
    engine().RegisterScene("S", [&] {
        auto& go = GameObject::Create("x");
        made = &go.AddComponent<Configured>();
        made->field = 7;
    });
    engine().LoadScene("S");
    Frames(1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->seenInAwake, 7);
    EXPECT_EQ(engine().activeScene().name(), "S");
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndStartsOnce) {
    auto& go = GameObject::Create("late");
    go.SetActive(false);
    go.AddComponent<Recorder>("r");
    Frames(2);
    // Not even Awake has run: a component added to an inactive object stays untouched through
    // whole frames.
    EXPECT_TRUE(events.empty());
    go.SetActive(true);
    Frames(1);
    // Switching off and on between two frames gives OnDisable and OnEnable at once, but no second
    // Awake or Start.
    go.SetActive(false);
    go.SetActive(true);
    Frames(1);
    EXPECT_THAT(events, ElementsAre("r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.OnDisable", "r.OnEnable", "r.Update"));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrame) {
    auto& go = GameObject::Create("victim");
    auto& child = GameObject::Create("child", go);
    auto& r = child.AddComponent<Recorder>("c");
    // The handles can still be asked once the objects are gone, when the plain references above no
    // longer may be used.
    Ref<Recorder> ref(r);
    Ref<GameObject> goRef(go);
    Frames(1);
    events.clear();
    Object::Destroy(go);
    EXPECT_TRUE(ref);  // still there until the frame ends
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    // Destroying the parent takes the child along. The child still gets its Update in that frame,
    // then OnDisable before OnDestroy.
    EXPECT_THAT(events, ElementsAre("c.Update", "c.OnDisable", "c.OnDestroy"));
    EXPECT_EQ(GameObject::Find("victim"), nullptr);
}

// Ids carry their engine, and a handle checks its target's type: a handle kept across engines
// or pointed at a reused slot names nothing rather than the wrong object.
TEST_F(LifecycleTest, AHandleNamesNothingInAnotherEngineOrOnAnObjectOfAnotherType) {
    auto& go = GameObject::Create("first");
    Ref<Recorder> recorder(go.AddComponent<Recorder>("r"));
    Ref<GameObject> object(go);
    Restart();
    // Fills the new engine with live objects and components, so the old ids have something they
    // could wrongly match; in an empty engine the two checks below would prove little.
    for (int i = 0; i < 8; ++i) GameObject::Create("Plain" + std::to_string(i)).AddComponent<Component>();
    EXPECT_EQ(recorder.get(), nullptr);
    EXPECT_EQ(object.get(), nullptr);

    auto& plain = GameObject::Create("plain");
    // The id is live and of this engine, so only the type check can empty this handle; the next
    // line shows the same id working with the right type.
    EXPECT_EQ(Ref<Recorder>::FromId(plain.Id()).get(), nullptr);
    EXPECT_EQ(Ref<GameObject>::FromId(plain.Id()).get(), &plain);
}

TEST_F(LifecycleTest, ComponentMadeDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void Update() override {
            // Without this guard the second frame would add another Recorder and its events would
            // spoil the exact list below.
            if (done) return;
            done = true;
            gameObject().AddComponent<Recorder>("late");
        }
    };
    GameObject::Create("s").AddComponent<Spawner>();
    Frames(1);
    // Awake and OnEnable run within the spawner's Update, but Start and the first Update wait for
    // the next frame, even though this frame's updates are still under way.
    EXPECT_THAT(events, ElementsAre("late.Awake", "late.OnEnable"));
    Frames(1);
    EXPECT_THAT(events, ElementsAre("late.Awake", "late.OnEnable", "late.Start", "late.Update"));
}

TEST_F(LifecycleTest, QuitReachesEveryAwakeComponentOnce) {
    GameObject::Create("q").AddComponent<Recorder>("q");
    events.clear();
    engine().Quit();
    engine().Quit();
    // No frame has run, so the component is awake but not started, and that is enough to be told.
    // The call arrives inside Quit itself, and the second Quit adds nothing.
    EXPECT_THAT(events, ElementsAre("q.Quit"));
    EXPECT_TRUE(engine().quitRequested());
}

TEST_F(LifecycleTest, FindSkipsInactiveObjects) {
    auto& on = GameObject::Create("on");
    auto& off = GameObject::Create("off");
    auto& offChild = GameObject::Create("offChild", off);
    // Only the parent is switched off; offChild's own flag is untouched, so the searches must take
    // the ancestors' state into account.
    off.SetActive(false);
    auto* hidden = &offChild.AddComponent<Recorder>("hidden");
    auto* shown = &on.AddComponent<Recorder>("shown");
    EXPECT_EQ(engine().FindObjectOfType<Recorder>(), shown);
    EXPECT_EQ(engine().FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(GameObject::Find("offChild"), nullptr);
    off.SetActive(true);
    EXPECT_EQ(engine().FindObjectsOfType<Recorder>().size(), 2u);
    EXPECT_EQ(GameObject::Find("offChild"), &offChild);
    (void)hidden;
}

TEST_F(LifecycleTest, SceneLoadReplacesSceneButKeepsSurvivors) {
    engine().RegisterScene("One", [] {
        GameObject::Create("stays").AddComponent<Recorder>("stays");
        GameObject::Create("goes").AddComponent<Recorder>("goes");
    });
    engine().RegisterScene("Two", [] { GameObject::Create("new"); });
    engine().LoadScene("One");
    // The first frame brings the scene in, the second runs the Starts. With one frame fewer, Start
    // entries would turn up in the list checked below.
    Frames(2);
    engine().DontDestroyOnLoad(*GameObject::Find("stays"));
    events.clear();
    engine().LoadScene("Two");
    Frames(1);
    // The old scene gets its full Update in the frame that replaces it, and only then is "goes"
    // torn down. "stays" is neither disabled nor woken again.
    EXPECT_THAT(events, ElementsAre("stays.Update", "goes.Update", "goes.OnDisable", "goes.OnDestroy"));
    EXPECT_NE(GameObject::Find("stays"), nullptr);
    EXPECT_NE(GameObject::Find("new"), nullptr);
    EXPECT_EQ(GameObject::Find("goes"), nullptr);
    EXPECT_EQ(engine().activeScene().name(), "Two");
}

TEST_F(EngineTest, BackgroundLoadHoldsAtExactlyNineTenthsUntilAllowed) {
    engine().RegisterScene("Next", [] { GameObject::Create("next"); });
    auto op = engine().LoadSceneAsync("Next");
    // Must be set before the first frame, or the load could activate the scene at once.
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress(), 0.0f);
    Frames(5);
    // Compared exactly, so callers may test for 0.9f to learn that the load waits only for
    // permission. Nothing of the scene exists yet, however many frames pass.
    EXPECT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("next"), nullptr);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_NE(GameObject::Find("next"), nullptr);
}

TEST_F(EngineTest, UnknownSceneIsRefusedWithAnError) {
    engine().LoadScene("Nowhere");
    auto op = engine().LoadSceneAsync("Nowhere");
    // Even a refused load returns an operation, and one already done, so a caller waiting on it
    // does not wait forever.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "Nowhere"));
}

TEST_F(EngineTest, ReparentingKeepsOrNotTheWorldPosition) {
    auto& parent = GameObject::Create("p");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    auto& a = GameObject::Create("a");
    a.transform().SetLocalPosition({4, 2, 0});
    auto& b = GameObject::Create("b");
    b.transform().SetLocalPosition({4, 2, 0});
    // Keeping the world position recomputes the local values: (4 - 10) / 2 = -3, and scale 1 / 2 =
    // 0.5. Without it the local 4 stays and the world position becomes 10 + 2 * 4 = 18.
    a.SetParent(&parent, true);
    b.SetParent(&parent, false);
    EXPECT_NEAR(a.transform().position().x, 4, 1e-5);
    EXPECT_NEAR(a.transform().localPosition().x, -3, 1e-5);
    EXPECT_NEAR(a.transform().localScale().x, 0.5, 1e-5);
    EXPECT_NEAR(b.transform().position().x, 18, 1e-5);
    EXPECT_EQ(parent.ChildCount(), 2u);
    b.SetAsFirstSibling();
    EXPECT_EQ(parent.Child(0), &b);
    // An index past the end yields null and an error in the log, not a crash.
    EXPECT_EQ(parent.Child(5), nullptr);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "has no child 5"));
}

TEST_F(EngineTest, TemplatesBuildFreshTreesThatWakeAfterBuilding) {
    struct Part : Component {
        int configured = 0, seen = -1;
        // Seen is 3 only if Awake waits until the template's function has returned; 0 would mean
        // it ran inside AddComponent.
        void Awake() override { seen = configured; }
    };
    ObjectTemplate row{"Row", [](GameObject& root) {
                           GameObject::Create("Label", root);
                           root.AddComponent<Part>().configured = 3;
                       }};
    auto& a = engine().Instantiate(row);
    // The second tree hangs under the first, after its Label, so Label remains child 0.
    auto& b = engine().Instantiate(row, &a);
    EXPECT_EQ(a.name(), "Row");
    EXPECT_EQ(a.GetComponent<Part>()->seen, 3);
    EXPECT_EQ(b.parent(), &a);
    // The search includes the object it starts from: one Part on a and one on b.
    EXPECT_EQ(a.GetComponentsInChildren<Part>().size(), 2u);
    EXPECT_EQ(a.FindChild("Label"), a.Child(0));
}

TEST_F(EngineTest, RefOfADestroyedComponentReadsEmptyAndSlotReuseDoesNotRevive) {
    auto& go = GameObject::Create("x");
    auto& c = go.AddComponent<Component>();
    Ref<Component> ref(c);
    // Destroys the component alone; its object lives on and must no longer list it.
    Object::Destroy(c);
    Frames(1);
    EXPECT_FALSE(ref);
    // A new component of the same type may take over the freed slot, so a type check could not
    // tell them apart; the old handle must still read empty.
    GameObject::Create("y").AddComponent<Component>();
    EXPECT_FALSE(ref);
    EXPECT_EQ(go.GetComponent<Component>(), nullptr);
}

TEST_F(EngineTest, TimeAdvancesScaledAndUnscaled) {
    Time::SetTimeScale(0.5f);
    // Four frames of 0.25 make 1.0 unscaled and, at half speed, 0.5 scaled, with a last delta of
    // 0.125. These are sums of powers of two, so no rounding blurs the comparison.
    Frames(4, 0.25f);
    EXPECT_EQ(engine().time().frameCount, 4);
    EXPECT_DOUBLE_EQ(engine().time().unscaledTime, 1.0);
    EXPECT_DOUBLE_EQ(engine().time().time, 0.5);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.125f);
}

}  // namespace
