// Screen shapes: the classification bands (with their single-precision edges), each shape's
// changes, the notch adjustment, the note text's two places on 3:4 screens and the Chinese
// shrink at start.
#include <gmock/gmock.h>

#include <cmath>

#include "display/objects_aligner.h"
#include "display/output_controller.h"
#include "mode3d/manager_3d_version.h"
#include "support/ui_fixture.h"

namespace {
using namespace engine;

// The 9:16 shape takes what lies on both sides of the 9:18 band: 0.46 is below it and 0.5625 above
// it, and both give ASPECT_9_16. The edges 0.66 and 0.73 belong to the upper band, so the nearest
// float below each must still give the lower one.
TEST(ObjectsAlignerClassify, BandsAndTheirSinglePrecisionEdges) {
    struct Case {
        float aspect;
        AspectRatios shape;
    };
    const Case cases[] = {
        {0.5f, AspectRatios::ASPECT_9_18},
        {0.49f, AspectRatios::ASPECT_9_18},  // widened: 0.49000000953674316
        {0.51f, AspectRatios::ASPECT_9_18},  // widened: 0.5099999904632568
        {0.5625f, AspectRatios::ASPECT_9_16},
        {0.625f, AspectRatios::ASPECT_9_16},
        {0.46f, AspectRatios::ASPECT_9_16},
        {std::nextafter(0.66f, 0.0f), AspectRatios::ASPECT_9_16},
        {0.66f, AspectRatios::ASPECT_2_3},
        {2.0f / 3.0f, AspectRatios::ASPECT_2_3},
        {std::nextafter(0.73f, 0.0f), AspectRatios::ASPECT_2_3},
        {0.73f, AspectRatios::ASPECT_3_4},
        {0.75f, AspectRatios::ASPECT_3_4},
    };
    // Printed as hexfloat because an edge and its nextafter neighbour can look the same at the
    // default decimal precision.
    for (const Case& c : cases)
        EXPECT_EQ(ObjectsAligner::Classify(c.aspect), c.shape) << std::hexfloat << c.aspect;
}

class ObjectsAlignerTest : public testing_support::UiTest {
protected:
    /// Rectangles at y 1000, scale 1 and offset max y 1000 (so each change shows), the display
    /// with four piano positions at (1, 1), and the aligner, made on a screen of this size.
    void Build(glm::ivec2 screen, bool isIphoneX = false) {
        // The screen size comes first, since the tests read the shape and its changes right after
        // Build without running a frame. The fields below are filled after AddComponent, so the
        // aligner has to do its work when the build scope closes.
        engine().SetScreenSize(screen);
        Engine::BuildScope scope(engine());
        GameObject::Create("Version").AddComponent<Version3D::Manager3dVersion>();
        out = &GameObject::Create("Main").AddComponent<OutputController>();
        // Four entries are needed because the 3:4 shape writes indexes 0, 2 and 3, and the tests
        // compare the whole vector.
        out->newObjectsPianoPositions.assign(4, glm::vec2(1, 1));
        aligner = &GameObject::Create("Aligner").AddComponent<ObjectsAligner>();
        aligner->isIphoneX = isIphoneX;
        // Each field gets a rectangle of its own, so a change meant for one cannot show up in
        // another.
        for (auto* field : {&aligner->topBar2D, &aligner->topBar3D, &aligner->txtCurrentNote, &aligner->namingPage,
                            &aligner->fingeringPage, &aligner->textPositionCamera3D, &aligner->flute, &aligner->piano,
                            &aligner->tavrelundaLogo, &aligner->txtVariant, &aligner->btnNotesType}) {
            // The height of 200 is centred on y 1000, so the untouched top offset is 1000 + 100 =
            // 1100, the value the shape table expects for the piano where nothing moves it.
            RectTransform& rt = MakeRect("R" + std::to_string(rects.size()), {200, 200}, {7, 1000});
            *field = &rt;
            rects.push_back(&rt);
        }
    }
    /// A new engine with a main camera and a canvas, for one case of a table.
    void FreshEngine() {
        // The inherited camera and canvas belonged to the engine that Restart replaces, so they
        // are made again. The same goes for rects, whose old pointers must not be used, and for
        // out and aligner, which stay stale until the next Build.
        Restart();
        rects.clear();
        camera = &GameObject::Create("Main Camera").AddComponent<Camera>();
        camera->gameObject().SetTag("MainCamera");
        canvas = &GameObject::Create("Canvas").AddComponent<Canvas>();
    }
    static float Y(const Ref<RectTransform>& r) { return r->anchoredPosition().y; }
    static glm::vec3 Scale(const Ref<RectTransform>& r) { return r->transform().localScale(); }

    OutputController* out = nullptr;
    ObjectsAligner* aligner = nullptr;
    std::vector<RectTransform*> rects;
};

// In the table 1000, 1100, a scale of 1 and the position (1, 1) mean "left as Build made it";
// other numbers are what the shape writes. On 2:3, for example, the pages keep 1000 while the note
// text goes to -368 at half scale.
TEST_F(ObjectsAlignerTest, EachShapeMakesItsChanges) {
    struct Case {
        glm::ivec2 screen;
        AspectRatios shape;
        float namingY, fingeringY, pageScale, fluteScaleY, pianoOffsetMaxY, noteY, noteScale, logoY, logoScale;
        std::vector<glm::vec2> pianoPositions;
    };
    const glm::vec2 one(1, 1);
    const Case cases[] = {
        {{1080, 1920}, AspectRatios::ASPECT_9_16, 1000, 1000, 1, 1, 1100, 1000, 1, 1000, 1, {one, one, one, one}},
        {{1000, 2000}, AspectRatios::ASPECT_9_18, -38, 0, 0.5f, 0.6f, -48, 1000, 1, 1000, 1, {one, one, one, one}},
        {{1080, 1440}, AspectRatios::ASPECT_3_4, -8, 40, 0.6f, 1, 39, 1000, 1, 1000, 1,
         {{-241.9424f, 356}, one, {373.9426f, 1062}, {784, -223}}},
        {{1000, 1500}, AspectRatios::ASPECT_2_3, 1000, 1000, 1, 1, 1100, -368, 0.5f, -1335, 0.5442744f,
         {one, one, {373.9426f, 1103}, one}},
    };
    for (const Case& c : cases) {
        // The aligner changes its rectangles as it is built, so each row needs untouched ones and
        // a single display and aligner in the engine.
        FreshEngine();
        Build(c.screen);
        const std::string shape(Extensions::EnumName(c.shape));
        EXPECT_EQ(aligner->aspectRatio, c.shape) << shape;
        EXPECT_FLOAT_EQ(Y(aligner->namingPage), c.namingY) << shape;
        EXPECT_FLOAT_EQ(Y(aligner->fingeringPage), c.fingeringY) << shape;
        EXPECT_EQ(Scale(aligner->namingPage), glm::vec3(c.pageScale)) << shape;
        EXPECT_EQ(Scale(aligner->fingeringPage), glm::vec3(c.pageScale)) << shape;
        EXPECT_FLOAT_EQ(Scale(aligner->flute).y, c.fluteScaleY) << shape;
        EXPECT_FLOAT_EQ(aligner->piano->offsetMax().y, c.pianoOffsetMaxY) << shape;
        EXPECT_FLOAT_EQ(Y(aligner->txtCurrentNote), c.noteY) << shape;
        EXPECT_EQ(Scale(aligner->txtCurrentNote), glm::vec3(c.noteScale)) << shape;
        EXPECT_FLOAT_EQ(Y(aligner->tavrelundaLogo), c.logoY) << shape;
        EXPECT_EQ(Scale(aligner->tavrelundaLogo), glm::vec3(c.logoScale)) << shape;
        EXPECT_EQ(out->newObjectsPianoPositions, c.pianoPositions) << shape;
        EXPECT_FLOAT_EQ(Y(aligner->topBar2D), 1000) << shape << ": the notch adjustment is off";
    }
}

// A screen of 920 by 2000 falls in the 9:16 band, whose row in the shape table changes nothing, so
// these numbers come from the notch adjustment alone.
TEST_F(ObjectsAlignerTest, NotchAdjustmentAloneOnANarrowScreen) {
    Build({920, 2000}, true);  // aspect 0.46
    EXPECT_EQ(aligner->aspectRatio, AspectRatios::ASPECT_9_16);
    EXPECT_FLOAT_EQ(Y(aligner->topBar2D), -109);
    EXPECT_FLOAT_EQ(Y(aligner->topBar3D), -109);
    EXPECT_FLOAT_EQ(Y(aligner->txtCurrentNote), -525);
    EXPECT_FLOAT_EQ(Y(aligner->textPositionCamera3D), -418);
    EXPECT_FLOAT_EQ(Y(aligner->namingPage), -150);
    EXPECT_FLOAT_EQ(Y(aligner->fingeringPage), -110);
    EXPECT_EQ(Scale(aligner->namingPage), glm::vec3(0.5f));
    EXPECT_EQ(Scale(aligner->fingeringPage), glm::vec3(0.5f));
    // The whole vector is compared here, so a z scale of 0 is part of the result; the shape table
    // checks y alone.
    EXPECT_EQ(Scale(aligner->flute), glm::vec3(1, 0.62f, 0));
    EXPECT_FLOAT_EQ(aligner->piano->offsetMax().y, -90);
    EXPECT_EQ(out->newObjectsPianoPositions, std::vector<glm::vec2>(4, glm::vec2(1, 1)));
}

// The band is applied after the notch adjustment and wins where both write: the naming page goes
// to -150 and then -8, the piano's top offset to -90 and then 39. What the 3:4 band leaves alone
// keeps the notch value, such as the top bar at -109 and the flute's 0.62.
TEST_F(ObjectsAlignerTest, NotchAdjustmentThenTheBandWhereBothTouchARectangle) {
    Build({1080, 1440}, true);  // 3:4
    EXPECT_EQ(aligner->aspectRatio, AspectRatios::ASPECT_3_4);
    EXPECT_FLOAT_EQ(Y(aligner->topBar2D), -109);
    EXPECT_FLOAT_EQ(Y(aligner->namingPage), -8);
    EXPECT_FLOAT_EQ(Y(aligner->fingeringPage), 40);
    EXPECT_EQ(Scale(aligner->namingPage), glm::vec3(0.6f));
    EXPECT_FLOAT_EQ(aligner->piano->offsetMax().y, 39);
    EXPECT_EQ(Scale(aligner->flute), glm::vec3(1, 0.62f, 0));
}

TEST_F(ObjectsAlignerTest, NoteTextHasTwoPlacesOnlyOnA34Screen) {
    Build({1080, 1440});
    aligner->RepositionTxtCurrentNote(true);
    EXPECT_EQ(aligner->txtCurrentNote->anchoredPosition(), glm::vec2(415, -367));
    aligner->RepositionTxtCurrentNote(false);
    EXPECT_EQ(aligner->txtCurrentNote->anchoredPosition(), glm::vec2(46, -513));

    // The screen is still 3:4 and only the field changes, so this shows that the method goes by
    // aspectRatio at the time of the call and does not measure the screen again.
    aligner->aspectRatio = AspectRatios::ASPECT_9_16;
    aligner->txtCurrentNote->SetAnchoredPosition({7, 1000});
    for (bool keyboard : {true, false}) {
        aligner->RepositionTxtCurrentNote(keyboard);
        EXPECT_EQ(aligner->txtCurrentNote->anchoredPosition(), glm::vec2(7, 1000));
    }
}

// The language is matched by its exact name, so "chinese" shrinks nothing. The scales are set in
// the first frame and not during Build, and they are not worked out again afterwards.
TEST_F(ObjectsAlignerTest, ChineseShrinksTheVariantLabelAndTheFluteTitleOnceAtStart) {
    struct Case {
        std::string language;
        float variantScale, titleScale;
    };
    const Case cases[] = {{"Chinese", 0.6881534f, 0.5436874f}, {"English", 1, 1}, {"chinese", 1, 1}};
    for (const Case& c : cases) {
        FreshEngine();
        engine().localization().AddLanguage({c.language, "xx", {}});
        engine().localization().SetLanguage(c.language);
        Build({1080, 1920});
        EXPECT_EQ(Scale(aligner->txtVariant), glm::vec3(1)) << "not before the first frame";
        Frames(1);
        EXPECT_EQ(Scale(aligner->txtVariant), glm::vec3(c.variantScale)) << c.language;
        EXPECT_EQ(Scale(aligner->btnNotesType), glm::vec3(c.titleScale)) << c.language;
        // The switch comes after the first frame: the Chinese case must keep its small labels and
        // the others must stay at 1.
        engine().localization().AddLanguage({"German", "de", {}});
        engine().localization().SetLanguage("German");
        Frames(2);
        EXPECT_EQ(Scale(aligner->txtVariant), glm::vec3(c.variantScale)) << "a later language change undoes nothing";
    }
}

}  // namespace
