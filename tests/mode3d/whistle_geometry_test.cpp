// Each family's 3D instrument has the measures of its 2D picture: the holes the picture tool
// wrote into UI/instrument_layout.json are the 3D holes, at the family's centimetres a pixel.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "catalogue/flute.h"
#include "mode3d/whistle_geometry.h"
#include "support/engine_fixture.h"

namespace {
namespace WG = WhistleGeometry;

class WhistleGeometryTest : public testing_support::EngineTest {};

TEST_F(WhistleGeometryTest, EveryFamilyHasTheHolesOfItsPicture) {
    const auto text = engine().resources().LoadText("UI/instrument_layout");
    ASSERT_TRUE(text);
    const auto layout = nlohmann::json::parse(*text);
    ASSERT_EQ(layout.at("families").size(), FLUTE_FAMILIES.size());
    for (std::size_t f = 0; f < FLUTE_FAMILIES.size(); ++f) {
        const auto& picture = layout["families"][f];
        const std::string family = picture.at("family");
        SCOPED_TRACE(family);
        EXPECT_EQ(family, FLUTE_FAMILIES[f]);
        const WG::Measures& g = WG::Of(family);
        EXPECT_EQ(g.family, family);
        const float cm = picture.at("cmPerPixel");
        EXPECT_FLOAT_EQ(g.cmPerPixel, cm);
        EXPECT_NEAR(g.holeRadius, picture.at("holeDiameter").get<float>() / 2 * cm, 1e-5f);
        for (std::size_t h = 0; h < 6; ++h)
            EXPECT_NEAR(g.holeY[h], (540.0f - picture["holes"][h].at("y").get<float>()) * cm, 1e-4f) << "hole " << h;
    }
    EXPECT_EQ(&WG::Of("bagpipe"), &WG::kTinWhistle);
}

}  // namespace
