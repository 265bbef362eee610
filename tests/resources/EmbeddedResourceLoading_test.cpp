// The embedded fonts and icons handed to a graphics context: the fonts
// register, each icon parses to its view box and shows its shape (drawn at
// four times its size; the pictures are written beside the test for a person
// to look at).

#include "platform/graphics/OffscreenGraphics.h"
#include "resources/EmbeddedResourceLoading.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace iplug::igraphics;

class IconControl : public IControl {
public:
    IconControl(const IRECT& r, ISVG svg) : IControl(r), mSvg(std::move(svg)) {}
    void Draw(IGraphics& g) override {
        g.FillRect(COLOR_WHITE, mRECT);
        g.DrawSVG(mSvg, mRECT);
    }

private:
    ISVG mSvg;
};

TEST(EmbeddedResourceLoading, FontsRegisterUnderTheirIdentifiers) {
    OffscreenGraphics off(10, 10, 1.f);
    EXPECT_TRUE(LoadEmbeddedFont(off.Graphics(), "bigFont", gEmbeddedResources[kResFontExtraBold]));
    EXPECT_TRUE(
        LoadEmbeddedFont(off.Graphics(), "mainFont", gEmbeddedResources[kResFontRegularTnum]));
    EXPECT_TRUE(LoadEmbeddedFont(off.Graphics(), "boldFont", gEmbeddedResources[kResFontSemiBold]));
    // Not a font: refused.
    EXPECT_FALSE(LoadEmbeddedFont(off.Graphics(), "notAFont", gEmbeddedResources[kResHelpStrings]));
}

TEST(EmbeddedResourceLoading, SameRecordGivesTheCachedImage) {
    OffscreenGraphics off(10, 10, 1.f);
    const ISVG a = LoadEmbeddedSVG(off.Graphics(), gEmbeddedResources[kResIconMap]);
    // A second record loaded under the first one's name would come back as
    // the first: the cache goes by name.
    EmbeddedResource renamed = gEmbeddedResources[kResIconExit];
    renamed.name = gEmbeddedResources[kResIconMap].name;
    const ISVG b = LoadEmbeddedSVG(off.Graphics(), renamed);
    ASSERT_TRUE(a.IsValid());
    EXPECT_FLOAT_EQ(b.W(), 28.f); // map.svg's size, not exit.svg's 24
    EXPECT_FLOAT_EQ(LoadEmbeddedSVG(off.Graphics(), gEmbeddedResources[kResIconMap]).W(), a.W());
}

// Points of an icon in view-box units and whether they are inked.
struct Probe {
    float x, y;
    bool inked;
};

struct IconCase {
    size_t record;
    float viewBox;
    std::vector<Probe> probes;
};

TEST(EmbeddedResourceLoading, IconsShowTheirShapes) {
    const IconCase cases[] = {
        {kResIconEdit,
         28.f,
         {{10, 9, true},   // upper handle
          {18, 19, true},  // lower handle
          {22, 9, true},   // upper track
          {6, 19, true},   // lower track
          {14, 14, false}, // between the sliders
          {10, 3, false},  // above the upper handle
          {1, 1, false},
          {27, 27, false}}},
        {kResIconExit,
         24.f,
         {{12, 12, true}, // the crossing
          {8, 8, true},   // both diagonals
          {16, 8, true},
          {8, 16, true},
          {16, 16, true},
          {12, 7, false}, // between the arms
          {7, 12, false},
          {1, 1, false}, // corners
          {23, 1, false},
          {1, 23, false},
          {23, 23, false}}},
        {kResIconMap,
         28.f,
         {{6, 15, true}, // three panels
          {14, 15, true},
          {22, 15, true},
          {10, 15, false}, // the folds between them
          {18, 15, false},
          {14, 4.8f, false}, // the middle panel starts lower at the top
          {1, 1, false},
          {27, 27, false}}},
        {kResIconSettings,
         24.f,
         {{12, 12, false},  // the hole
          {12, 6.5f, true}, // the wheel
          {17, 12, true},
          {12, 2.f, true}, // a tooth
          {21.5f, 12, true},
          {20.8f, 8.4f, false}, // between two teeth
          {1, 1, false},
          {23, 23, false}}},
    };
    constexpr float kScale = 4.f;
    for (const IconCase& c : cases) {
        const EmbeddedResource& r = gEmbeddedResources[c.record];
        OffscreenGraphics off(static_cast<int>(c.viewBox), static_cast<int>(c.viewBox), kScale);
        const ISVG svg = LoadEmbeddedSVG(off.Graphics(), r);
        ASSERT_TRUE(svg.IsValid()) << r.name;
        EXPECT_FLOAT_EQ(svg.W(), c.viewBox) << r.name;
        EXPECT_FLOAT_EQ(svg.H(), c.viewBox) << r.name;
        off.Graphics().AttachControl(new IconControl(IRECT(0, 0, c.viewBox, c.viewBox), svg));
        off.Frame();
        off.WritePNG(std::string(ORVAT_RESOURCE_TEST_OUTPUT) + "/" + r.name + ".png");
        for (const Probe& p : c.probes) {
            const IColor px =
                off.Pixel(static_cast<int>(p.x * kScale), static_cast<int>(p.y * kScale));
            const bool inked = px.R < 128;
            EXPECT_EQ(inked, p.inked) << r.name << " at " << p.x << ", " << p.y;
        }
    }
}

} // namespace
