// Writes a test scene at 100 % and 200 % into the build tree for a person to
// look at, and checks that the two agree.

#include "StyledBoxScene.h"

#include "platform/graphics/OffscreenGraphics.h"
#include "resources/fonts/EmbeddedFonts.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvat::test {
namespace {

void LoadFonts(IGraphics& g) {
    const auto f = resources::ManropeRegularTabular();
    g.LoadFont("mainFont", f.data, static_cast<int>(f.size));
}

TEST(Scene, WrittenAtOneAndTwoTimesScale) {
    OffscreenGraphics one(644, 486, 1.f), two(644, 486, 2.f);
    for (OffscreenGraphics* off : {&one, &two}) {
        LoadFonts(off->Graphics());
        BuildStyledBoxScene(off->Graphics(), 6, 5, true);
        EXPECT_TRUE(off->Frame());
    }
    const std::filesystem::path dir = ORVAT_GRAPHICS_TEST_OUTPUT;
    ASSERT_TRUE(one.WritePNG((dir / "scene_100.png").string()));
    ASSERT_TRUE(two.WritePNG((dir / "scene_200.png").string()));
    EXPECT_GT(std::filesystem::file_size(dir / "scene_200.png"), 1000u);

    // Flat areas match between the scales: background, box fill, icon.
    for (auto [x, y] :
         {std::pair{2, 2}, std::pair{640, 480}, std::pair{30, 90}, std::pair{276, 30}}) {
        const IColor a = one.Pixel(x, y), b = two.Pixel(2 * x, 2 * y);
        EXPECT_NEAR(a.R, b.R, 12) << x << "," << y;
        EXPECT_NEAR(a.G, b.G, 12) << x << "," << y;
        EXPECT_NEAR(a.B, b.B, 12) << x << "," << y;
    }
    EXPECT_EQ(one.Pixel(2, 2), IColor(255, 30, 32, 38));
}

} // namespace
} // namespace orvat::test
