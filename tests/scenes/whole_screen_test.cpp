// The whole main screen in every state a user can reach: each window shape, both editions,
// piano shown or hidden, instrument turned or not, every shipped language. For each state every
// active control and card lies wholly on the canvas, no two overlap, each is big enough to touch,
// every text fits its box as the font measures it, and pictures keep their aspect ratio.
//
// Controls are found by what they do (an object that takes pointer presses), cards by what they
// are (the chart's direct children that draw, rounded panels), so a control a later feature adds
// is checked without a change here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "display/output_controller.h"
#include "engine/render/font_library.h"
#include "engine/render/text_raster.h"
#include "engine/render/world_view.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "mode3d/control_camera.h"
#include "scene/input_controller.h"
#include "scene/main_scene_controller.h"
#include "scenes/scenes.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;

/// Canvas units a control needs on each side to be touched: 48 dp on a phone of 1080 pixels
/// across at 420 dpi (2.625 pixels a dp).
constexpr float kTouchSide = 126;
/// Controls meant to lie on the 3D view.
const std::set<std::string> kOverlaysOf3dView = {"Btn3Dmode", "StationChip"};

struct Box {
    glm::vec2 lo, hi;
    float width() const { return hi.x - lo.x; }
    float height() const { return hi.y - lo.y; }
};

Box BoxOf(const RectTransform& rt) {
    const auto corners = rt.CanvasCorners();
    Box b{corners[0], corners[0]};
    for (auto& c : corners) {
        b.lo = glm::min(b.lo, c);
        b.hi = glm::max(b.hi, c);
    }
    return b;
}

float OverlapArea(const Box& a, const Box& b) {
    const float w = std::min(a.hi.x, b.hi.x) - std::max(a.lo.x, b.lo.x);
    const float h = std::min(a.hi.y, b.hi.y) - std::max(a.lo.y, b.lo.y);
    return w > 0 && h > 0 ? w * h : 0;
}

bool TakesPresses(const GameObject& go) {
    for (auto& c : go.components()) {
        if (!c->enabled()) continue;
        if (dynamic_cast<IPointerDownHandler*>(c.get()) || dynamic_cast<IPointerClickHandler*>(c.get()) ||
            dynamic_cast<IDragHandler*>(c.get()))
            return true;
    }
    return false;
}

bool IsAncestor(const GameObject* a, const GameObject* b) {
    for (const GameObject* p = b->parent(); p; p = p->parent())
        if (p == a) return true;
    return false;
}

std::string PathOf(const GameObject& go) {
    std::string p = go.name();
    for (const GameObject* q = go.parent(); q && q->parent(); q = q->parent()) p = q->name() + "/" + p;
    return p;
}

/// The languages shipped: one phrase file each in the engine's resources.
std::vector<std::string> ShippedLanguages(const std::string& resources) {
    std::vector<std::string> out;
    std::error_code error;
    for (auto& f : std::filesystem::directory_iterator(std::filesystem::path(resources) / "Localization", error))
        if (f.path().extension() == ".json") out.push_back(f.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

class WholeScreenTest : public EngineTest {
protected:
    /// Starts the application as a user would and waits for the main screen.
    bool StartApp(glm::ivec2 screen, bool edition3d, const std::string& language) {
        Restart({}, language);
        engine().SetScreenSize(screen);
        scenes::RegisterScenes(engine(), {edition3d});
        engine().LoadScene(scenes::FirstScene());
        Frames(200);
        main = engine().FindObjectOfType<MainSceneController>();
        return main != nullptr;
    }

    /// Every fault of the screen as it is now, one line each; with a page open, of the page.
    std::vector<std::string> Faults(GameObject* page = nullptr) {
        Canvas::ForceUpdateCanvases();
        std::vector<std::string> faults;
        Canvas* canvas = nullptr;
        for (Canvas* c : Canvas::AllCanvases())
            if (c->gameObject().name() == "Canvas") canvas = c;
        if (!canvas) return {"there is no main canvas"};
        const glm::vec2 size = canvas->canvasSize();
        const Box screen{-size * 0.5f, size * 0.5f};
        const GameObject* chart = canvas->gameObject().FindChild("Chart");

        struct Item {
            GameObject* go;
            Box box;
            bool control;
        };
        std::vector<Item> items;
        const GameObject* view3d = nullptr;
        // The 3D view is drawn behind the interface, so a page covers it.
        for (WorldView* w : page ? std::vector<WorldView*>{} : engine().FindObjectsOfType<WorldView>())
            if (RectTransform* r = w->followRect.get(); r && r->gameObject().ActiveInHierarchy()) {
                view3d = &r->gameObject();
                items.push_back({&r->gameObject(), BoxOf(*r), false});
            }
        std::function<void(GameObject&)> walk = [&](GameObject& go) {
            if (!go.activeSelf()) return;
            if (auto* rt = go.GetComponent<RectTransform>(); rt && &go != &canvas->gameObject()) {
                const Box b = BoxOf(*rt);
                const bool backdrop = b.width() >= size.x - 1 && b.height() >= size.y - 1;
                const auto* img = go.GetComponent<Image>();
                const bool draws = (img && img->color().a > 0.05f) || go.GetComponent<Text>();
                const bool card = (go.parent() == chart && draws) || (img && img->type == Image::Type::Sliced);
                if (!backdrop && TakesPresses(go))
                    items.push_back({&go, b, true});
                else if (!backdrop && card)
                    items.push_back({&go, b, false});
            }
            for (auto& c : go.children()) walk(*c);
        };
        walk(page ? *page : canvas->gameObject());
        if (page) {
            const Box shade = BoxOf(*page->GetComponent<RectTransform>());
            if (shade.lo.x > screen.lo.x + 0.5f || shade.lo.y > screen.lo.y + 0.5f || shade.hi.x < screen.hi.x - 0.5f ||
                shade.hi.y < screen.hi.y - 0.5f)
                faults.push_back(page->name() + "'s shade leaves part of the screen undimmed");
        }

        auto inside = [&](const Box& b) {
            return b.lo.x >= screen.lo.x - 0.5f && b.lo.y >= screen.lo.y - 0.5f && b.hi.x <= screen.hi.x + 0.5f &&
                   b.hi.y <= screen.hi.y + 0.5f;
        };
        for (const Item& it : items) {
            if (!inside(it.box)) faults.push_back(PathOf(*it.go) + " is not wholly on screen");
            if (it.control && (it.box.width() < kTouchSide || it.box.height() < kTouchSide) &&
                !(it.box.width() >= size.x - 1))
                faults.push_back(PathOf(*it.go) + " is too small to touch (" + std::to_string(int(it.box.width())) + " × " +
                                 std::to_string(int(it.box.height())) + ")");
        }
        for (std::size_t i = 0; i < items.size(); ++i)
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                const Item &a = items[i], &b = items[j];
                if (IsAncestor(a.go, b.go) || IsAncestor(b.go, a.go)) continue;
                if (OverlapArea(a.box, b.box) <= 1) continue;
                // The 3D view carries its own overlays, wholly inside it.
                auto overlay = [&](const Item& view, const Item& other) {
                    return view.go == view3d && kOverlaysOf3dView.count(other.go->name()) &&
                           OverlapArea(view.box, other.box) >= other.box.width() * other.box.height() - 1;
                };
                if (overlay(a, b) || overlay(b, a)) continue;
                // A bar across the whole screen (the top bars) carries the controls laid on it.
                auto carries = [&](const Item& bar, const Item& other) {
                    return !bar.control && bar.box.width() >= size.x - 1 &&
                           OverlapArea(bar.box, other.box) >= other.box.width() * other.box.height() - 1;
                };
                if (carries(a, b) || carries(b, a)) continue;
                faults.push_back(PathOf(*a.go) + " overlaps " + PathOf(*b.go));
            }

        // Texts, measured with the fonts that draw them.
        std::function<void(GameObject&)> texts = [&](GameObject& go) {
            if (!go.activeSelf()) return;
            if (auto* t = go.GetComponent<Text>(); t && !t->text().empty() && t->color().a > 0.05f)
                if (auto* rt = go.GetComponent<RectTransform>()) {
                    const Box b = BoxOf(*rt);
                    const Rect own = rt->rect();
                    const float scale = own.height > 0 ? b.height() / own.height : 1;
                    TextStyle style;
                    style.family = t->font;
                    style.bold = t->bold;
                    style.lineSpacing = t->lineSpacing;
                    style.pixelSize = static_cast<int>(std::lround(t->fontSize() * scale));
                    style.wrapWidth = t->wrap ? static_cast<int>(b.width()) : 0;
                    // A fitted text is drawn at the size that fits (each word whole), down to its
                    // smallest: the renderer's own search.
                    if (t->minFontSize > 0)
                        style.pixelSize = FitTextSize(style.pixelSize, static_cast<int>(std::lround(t->minFontSize * scale)),
                                                      {b.width(), b.height()}, [&](int size) {
                                                          TextStyle trial = style;
                                                          trial.pixelSize = size;
                                                          const TextBitmap m = RasterizeText(fonts_, t->text(), trial);
                                                          glm::ivec2 block{m.width, m.height};
                                                          trial.wrapWidth = 0;
                                                          if (t->wrap && block.x > 0)
                                                              for (std::string_view w : UnbreakableWords(t->text()))
                                                                  block.x = std::max(block.x, RasterizeText(fonts_, w, trial).width);
                                                          return block;
                                                      });
                    const TextBitmap m = RasterizeText(fonts_, t->text(), style);
                    // A wrapped text breaks between words, not inside one.
                    bool wordCut = false;
                    if (t->wrap) {
                        TextStyle single = style;
                        single.wrapWidth = 0;
                        for (std::string_view w : UnbreakableWords(t->text()))
                            if (RasterizeText(fonts_, w, single).width > b.width() + 1) wordCut = true;
                    }
                    if (wordCut) faults.push_back(PathOf(go) + " \"" + t->text() + "\" breaks inside a word");
                    if (m.width > b.width() + 1 || m.height > b.height() + 1) {
                        std::ostringstream s;
                        s << PathOf(go) << " \"" << t->text() << "\" is " << m.width << " × " << m.height
                          << " in a box of " << int(b.width()) << " × " << int(b.height());
                        faults.push_back(s.str());
                    }
                }
            for (auto& c : go.children()) texts(*c);
        };
        texts(page ? *page : canvas->gameObject());

        // Pictures keep their aspect ratio: no squashed scale, no photograph stretched.
        std::function<void(GameObject&)> pictures = [&](GameObject& go) {
            if (!go.activeSelf()) return;
            const glm::vec3 s = go.transform().localScale();
            if (std::abs(std::abs(s.x) - std::abs(s.y)) > 1e-3f * std::abs(s.x))
                faults.push_back(PathOf(go) + " is scaled unevenly");
            if (auto* img = go.GetComponent<Image>(); img && img->sprite() && img->sprite()->texture &&
                                                        img->type == Image::Type::Simple && !img->preserveAspect)
                if (auto* rt = go.GetComponent<RectTransform>()) {
                    const glm::vec4 r = img->sprite()->rect;
                    const float pictureAspect = r.z / r.w, boxAspect = rt->rect().width / rt->rect().height;
                    if (std::max(r.z, r.w) >= 256 && std::abs(boxAspect / pictureAspect - 1) > 0.03f)
                        faults.push_back(PathOf(go) + " stretches its picture");
                }
            for (auto& c : go.children()) pictures(*c);
        };
        pictures(canvas->gameObject());

        // Every staff note the card may show stays in the card, ledger lines and stem included.
        if (GameObject* staff = canvas->gameObject().FindChild("btnPlayStaff"); staff && staff->ActiveInHierarchy())
            if (GameObject* notes = staff->FindChild("StaffNotes")) {
                const Box card = BoxOf(*staff->GetComponent<RectTransform>());
                for (auto& note : notes->children())
                    for (auto& part : note->children())
                        // Every part but the clef, whose text box is larger than its glyph.
                        if (part->GetComponent<Image>() || (part->GetComponent<Text>() && part->name() != "Clef"))
                            if (const Box b = BoxOf(*part->GetComponent<RectTransform>());
                                b.lo.y < card.lo.y - 0.5f || b.hi.y > card.hi.y + 0.5f || b.lo.x < card.lo.x - 0.5f ||
                                b.hi.x > card.hi.x + 0.5f)
                                faults.push_back("staff note " + note->name() + ": " + part->name() + " is outside its card");
            }
        return faults;
    }

    MainSceneController* main = nullptr;
    FontLibrary fonts_;
};

struct Shape {
    int width, height;
};
const Shape kShapes[] = {{1080, 1920}, {1080, 2340}, {1080, 2400}, {720, 1600}, {540, 1080},
                         {1280, 1920}, {1536, 2048}, {2048, 1536}, {1920, 1080}};

TEST_F(WholeScreenTest, EveryStateOfEveryShapeEditionAndLanguageIsWholeAndClear) {
    const std::vector<std::string> languages = ShippedLanguages(engine().resources().root());
    ASSERT_GE(languages.size(), 6u);
    std::map<std::string, std::vector<std::string>> faultsByState;
    std::size_t faultCount = 0;
    for (const Shape& shape : kShapes)
        for (bool edition3d : {false, true})
            for (const std::string& language : languages) {
                std::string base = std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                                   (edition3d ? " 3D " : " 2D ") + language;
                if (!StartApp({shape.width, shape.height}, edition3d, language)) {
                    faultsByState[base].push_back("the main screen did not start");
                    continue;
                }
                auto* input = main->GetComponent<InputController>();
                auto* output = main->GetComponent<OutputController>();
                ASSERT_NE(input, nullptr);
                ASSERT_NE(output, nullptr);
                // Hidden → shown → turned shown → turned hidden: the four states, reached by the
                // buttons' own handlers.
                for (int step = 0; step < 4; ++step) {
                    if (step == 1 || step == 3) input->OnPianoButtonClick();
                    if (step == 2) input->OnBtnImgPhotoClick();
                    Frames(2);
                    const std::string state = base + (output->isPianoShown ? " piano" : "") + (output->isRotated ? " turned" : "");
                    for (auto& f : Faults()) {
                        faultsByState[state].push_back(f);
                        ++faultCount;
                    }
                }
                // The two pages, open over the screen.
                for (bool naming : {false, true}) {
                    if (naming)
                        input->OnBtnNamingClick();
                    else
                        input->OnBtnFingeringClick();
                    Frames(2);
                    GameObject* page = (naming ? output->namingPage : output->fingeringPage).get();
                    for (auto& f : Faults(page)) {
                        faultsByState[base + (naming ? " names page" : " instruments page")].push_back(f);
                        ++faultCount;
                    }
                    input->ClosePages();
                }
                // The 3D edition at its Free station, whose chip carries the longest label.
                if (auto* stations = engine().FindObjectOfType<ControlCamera>()) {
                    while (stations->currentPosition != 7) stations->ClickOnPannelPanorama();
                    Frames(2);
                    for (auto& f : Faults()) {
                        faultsByState[base + " free view"].push_back(f);
                        ++faultCount;
                    }
                }
            }
    std::ostringstream report;
    for (auto& [state, faults] : faultsByState) {
        report << state << ":\n";
        for (auto& f : faults) report << "    " << f << "\n";
    }
    EXPECT_EQ(faultCount, 0u) << report.str();
}

TEST_F(WholeScreenTest, AControlMovedOffScreenOrASquashedPictureIsFound) {
    ASSERT_TRUE(StartApp({1080, 1920}, false, "English"));
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    GameObject* play = GameObject::Find("btnPlay");
    GameObject* flute = GameObject::Find("Flute");
    ASSERT_TRUE(play && flute);
    play->GetComponent<RectTransform>()->SetAnchoredPosition({600, 0});
    flute->transform().SetLocalScale({1, 0.6f, 1});  // what the 9:18 screens once did
    const auto faults = Faults();
    for (const char* fault : {"Chart/btnPlay is not wholly on screen", "Chart/Flute is scaled unevenly"})
        EXPECT_NE(std::find(faults.begin(), faults.end(), fault), faults.end()) << fault << " in " << ::testing::PrintToString(faults);
}

}  // namespace
