// The screen layout as a pure function: every slot present gets a place inside the safe area
// (the bars and the banner reach into the insets behind it), apart from the others, touchable;
// a slot the scene lacks gets none; the top bar takes more rows for more entries; landscape
// puts the chart and the rows side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "display/output_controller.h"
#include "display/screen_layout.h"
#include "support/ui_fixture.h"

namespace {
using engine::GameObject;
using layout::Area;
using layout::Placement;
using layout::ScreenState;

/// The controls a later feature adds (see kSlots) and what every scene has.
const std::set<std::string> kToday = {"btnFingering", "btnNaming",  "btnPiano",      "btnHelp",     "btnHelp3d",
                                      "btnYouTube",   "btnNotesType", "Courses",     "btnCurrentNote", "btnPlayStaff",
                                      "btnDown",      "btnPlay",    "btnUp",         "variantsPanel", "Keyboard",
                                      "AdBanner",     "Logo",       "Flute",         "Photo",       "View3D",
                                      "StationChip",  "TopBar 2D",  "TopBar 3D"};
// These names count as present only when State is called with withLater set. None of them is also
// in kToday, so a layout made without the flag must leave out each one.
const std::set<std::string> kLater = {"btnListen", "btnFollow", "ListenMeter", "txtListenVerdict",
                                      "btnOrnaments", "btnTunes", "btnPrintChart", "TuneView"};

// Builds the input for one LayOut call. Present and shown share one predicate, so it never
// describes a slot that exists but is hidden; showing and hiding is tested on real objects in
// ScreenLayoutSceneTest.
ScreenState State(glm::vec2 canvas, bool withLater, bool piano, bool edition3d, layout::Insets safe = {}) {
    ScreenState s;
    s.canvas = canvas;
    s.safe = safe;
    s.piano = piano;
    s.edition3d = edition3d;
    // The flag is captured by value because the predicate is stored in the returned state and runs
    // after this function has ended. The name is copied into a string because a plain set of
    // strings cannot be searched with a string_view.
    s.present = [withLater](std::string_view name) {
        const std::string n(name);
        return kToday.count(n) > 0 || (withLater && kLater.count(n) > 0);
    };
    s.shown = s.present;
    return s;
}

// True only when the boxes share more than half a unit on both axes, so touching neighbours and
// rounding errors pass. Widths running 0 to 100 and 100 to 200 share 0 and are apart; if the
// second starts at 99, they share 1 and count as overlapping on that axis.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) > 0.5f &&
           std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y) > 0.5f;
}

// Gives the first placement with that name, or null if there is none. The pointer leads into the
// caller's vector, so that vector must be kept in a variable for as long as the result is used.
const Placement* Find(const std::vector<Placement>& all, const std::string& name) {
    for (const Placement& p : all)
        if (p.name == name) return &p;
    return nullptr;
}

TEST(ScreenLayout, EverySlotIsInsideTheSafeAreaAndApartOnEveryShape) {
    // Seven canvases, three sets of insets and three on/off choices give 7 x 3 x 8 = 168 layouts,
    // each named by the trace below when a check fails.
    const glm::vec2 canvases[] = {{1080, 1920}, {1080, 2340}, {1080, 2400}, {1280, 1920}, {1440, 1920}, {2560, 1920}, {3413, 1920}};
    const layout::Insets insets[] = {{}, {0, 60, 0, 110}, {90, 40, 90, 0}};
    // Placed across the insets on purpose; laid over by their own children or by overlays.
    const std::set<std::string> reachIntoInsets = {"TopBar 2D", "TopBar 3D", "AdBanner"};
    for (glm::vec2 canvas : canvases)
        for (const layout::Insets& safe : insets)
            for (bool later : {false, true})
                for (bool piano : {false, true})
                    for (bool edition3d : {false, true}) {
                        SCOPED_TRACE(testing::Message() << canvas.x << "x" << canvas.y << " insets " << safe.top << "/"
                                                        << safe.bottom << "/" << safe.left << (later ? " later" : "")
                                                        << (piano ? " piano" : "") << (edition3d ? " 3D" : ""));
                        const auto all = layout::LayOut(State(canvas, later, piano, edition3d, safe));
                        // The origin is the middle of the canvas and y grows upwards, so a 1080
                        // wide canvas runs from -540 to 540. The bottom inset therefore raises the
                        // low corner and the top inset lowers the high one.
                        const glm::vec2 lo{-canvas.x / 2 + safe.left, -canvas.y / 2 + safe.bottom};
                        const glm::vec2 hi{canvas.x / 2 - safe.right, canvas.y / 2 - safe.top};
                        std::vector<const Placement*> shown;
                        for (const Placement& p : all) {
                            // State reports the keyboard as shown whatever the piano flag says, so
                            // it has to be dropped here when the piano is off, or its box would be
                            // compared with slots that are never on screen together with it.
                            if (!p.shown || (p.name == "Keyboard" && !piano)) continue;
                            // The state also offers the pictures of both editions at once. Those
                            // of the edition not being tested are skipped, since they may share
                            // the same space.
                            if (edition3d ? (p.name == "Flute" || p.name == "Photo") : (p.name == "View3D" || p.name == "StationChip"))
                                continue;
                            if (p.name == "btnHelp3d") continue;  // the 2D help button's twin, in the other bar
                            shown.push_back(&p);
                            // The name is already in the shown list at this point: the bars and
                            // the banner escape the safe area check but still take part in the
                            // overlap check.
                            if (reachIntoInsets.count(p.name)) continue;
                            EXPECT_GE(p.box.x, lo.x - 0.5f) << p.name;
                            EXPECT_GE(p.box.y, lo.y - 0.5f) << p.name;
                            EXPECT_LE(p.box.x + p.box.width, hi.x + 0.5f) << p.name;
                            EXPECT_LE(p.box.y + p.box.height, hi.y + 0.5f) << p.name;
                        }
                        // Each pair comes up once, in list order, which is why the carries test
                        // below is asked in both directions.
                        for (std::size_t i = 0; i < shown.size(); ++i)
                            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                                const std::string a = shown[i]->name, b = shown[j]->name;
                                // Bars carry their buttons; the 3D view carries its chip.
                                auto carries = [](const std::string& host, const std::string& guest) {
                                    // A button may lie on a bar only if kSlots puts it in the top
                                    // bar, under either its name or its alt name. An unknown name
                                    // falls back to Chart, which is simply not TopBar, so a button
                                    // from elsewhere that strays onto a bar still fails.
                                    return (host.starts_with("TopBar") && guest.starts_with("btn") &&
                                            layout::Area::TopBar == [&] {
                                                for (const auto& s : layout::kSlots)
                                                    if (s.name == guest || s.alt == guest) return s.area;
                                                return layout::Area::Chart;
                                            }()) ||
                                           (host == "View3D" && guest == "StationChip");
                                };
                                if (carries(a, b) || carries(b, a)) continue;
                                if (a.starts_with("TopBar") && b.starts_with("TopBar")) continue;  // one per edition
                                EXPECT_FALSE(Overlap(shown[i]->box, shown[j]->box)) << a << " overlaps " << b;
                            }
                    }
}

TEST(ScreenLayout, ASlotTheSceneLacksGetsNoPlaceAndALaterControlGetsOne) {
    // The two states differ only in the withLater flag, so any difference for these names comes
    // from the slot being present.
    const auto today = layout::LayOut(State({1080, 1920}, false, false, false));
    const auto later = layout::LayOut(State({1080, 1920}, true, false, false));
    for (const std::string& name : kLater) {
        EXPECT_EQ(Find(today, name), nullptr) << name;
        EXPECT_NE(Find(later, name), nullptr) << name;
    }
}

TEST(ScreenLayout, TheTopBarTakesASecondRowForMoreEntriesAndKeepsThemTouchable) {
    for (bool later : {false, true}) {
        const auto all = layout::LayOut(State({1080, 1920}, later, false, false));
        // Rows are counted by distinct y values compared exactly, so buttons of one row must get
        // the very same y and not merely a close one.
        std::set<float> rows;
        for (const auto& slot : layout::kSlots)
            if (slot.area == Area::TopBar)
                if (const Placement* p = Find(all, std::string(slot.name))) {
                    rows.insert(p->box.y);
                    EXPECT_GE(p->box.width, 126) << slot.name;
                    EXPECT_GE(p->box.height, 126) << slot.name;
                }
        EXPECT_EQ(rows.size(), later ? 2u : 1u);
    }
    // A wide screen has room for all of them in one row.
    const auto wide = layout::LayOut(State({2560, 1920}, true, false, false));
    // One entry comes from today's set and one from the later set; an equal y means the added
    // entry did not start a new row.
    EXPECT_EQ(Find(wide, "btnFingering")->box.y, Find(wide, "btnPrintChart")->box.y);
}

TEST(ScreenLayout, LandscapePutsTheChartBesideTheRowsAndPortraitAboveThem) {
    // One tall and one wide canvas, so each branch below is meant to run once.
    for (glm::vec2 canvas : {glm::vec2{1080, 2340}, glm::vec2{3413, 1920}}) {
        const auto all = layout::LayOut(State(canvas, false, true, false));
        const Placement* flute = Find(all, "Flute");
        const Placement* play = Find(all, "btnPlay");
        const Placement* keys = Find(all, "Keyboard");
        ASSERT_TRUE(flute && play && keys);
        if (layout::IsLandscape(canvas)) {
            EXPECT_LT(flute->box.x + flute->box.width, play->box.x);
            EXPECT_LT(flute->box.x + flute->box.width, keys->box.x);
        } else {
            // A box's y is its lower edge, so this asks for the bottom of the chart to be above
            // the top of the play button.
            EXPECT_GT(flute->box.y, play->box.y + play->box.height);
        }
        // Pictures keep their shape: the box is the slot's size scaled evenly.
        EXPECT_NEAR(flute->box.width / flute->box.height, 260.0f / 780.0f, 1e-4f);
    }
}

// The component on a small scene: a panel that comes and goes takes room only while shown, and
// the wordmark the layout hid for want of room comes back when there is room again.
class ScreenLayoutSceneTest : public testing_support::UiTest {
protected:
    void Build() {
        engine::Engine::BuildScope scope(engine());
        GameObject& c = canvas->gameObject();
        for (const char* name : {"btnCurrentNote", "btnPlayStaff", "btnPlay", "Flute", "Photo", "Logo"})
            made[name] = &MakeRect(name, {100, 100}).gameObject();
        made["Keyboard"] = &MakeRect("Keyboard", {100, 100}).gameObject();
        made["Keyboard"]->SetActive(false);
        made["TuneView"] = &MakeRect("TuneView", {100, 100}).gameObject();
        made["TuneView"]->SetActive(false);
        output = &GameObject::Create("Main").AddComponent<OutputController>();
        // ShowHidePiano has to act on the same object the layout places as the keyboard, so both
        // are tied to it here.
        output->piano = made["Keyboard"];
        layout = &GameObject::Create("Layout").AddComponent<ScreenLayout>();
        layout->canvas = &c;
        layout->output = output;
    }
    // Measures the height the layout really gave, from the lower to the upper corner in canvas
    // units. The name must be one that Build made, as at() throws for others.
    float Height(const char* name) const {
        const auto c = made.at(name)->GetComponent<engine::RectTransform>()->CanvasCorners();
        return c[1].y - c[0].y;
    }
    std::map<std::string, GameObject*> made;
    OutputController* output = nullptr;
    ScreenLayout* layout = nullptr;
};

TEST_F(ScreenLayoutSceneTest, APanelTakesRoomWhileShownAndTheWordmarkComesBack) {
    engine().SetScreenSize({1080, 1920});
    Build();
    // The test never calls the layout itself; it changes the scene and runs a frame, so each
    // measurement needs a frame after the change before it.
    Frames(1);
    const float flute = Height("Flute");
    EXPECT_TRUE(made["Logo"]->activeSelf());
    made["TuneView"]->SetActive(true);
    Frames(1);
    EXPECT_LT(Height("Flute"), flute) << "the chart made room for the tune";
    EXPECT_NEAR(Height("TuneView"), 390, 0.5f);
    output->ShowHidePiano();  // the keyboard too: no room for the wordmark
    Frames(1);
    EXPECT_FALSE(made["Logo"]->activeSelf());
    // Both panels are put away before the next frame, which brings the scene back to the state of
    // the first measurement.
    made["TuneView"]->SetActive(false);
    output->ShowHidePiano();
    Frames(1);
    EXPECT_TRUE(made["Logo"]->activeSelf());
    // The height must return to its first value, so the layout may not build on the sizes left by
    // an earlier pass.
    EXPECT_FLOAT_EQ(Height("Flute"), flute);
}

}  // namespace
