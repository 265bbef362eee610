// The contact sheet of the toolkit (widget_sheet_100.png and
// widget_sheet_200.png in this test's build folder, for a person to look at)
// and the editor-like page's idle frame (editor_page_100.png beside them).

#include "tests/ui/toolkit/WidgetSheets.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace orvat::test;

TEST(WidgetSheet, WritesTheContactSheetAtBothScales) {
    for (const int percent : {100, 200}) {
        SCOPED_TRACE(percent);
        ToolkitScene scene(percent / 100.f, Theme::Default, kContactSheetWidth,
                           kContactSheetHeight);
        SheetLevels levels;
        BuildContactSheet(scene, levels);
        scene.Frame();
        scene.off.AdvanceTime(0.1); // the meters settle on their levels ...
        scene.Frame();
        scene.off.AdvanceTime(0.25); // ... the falling one is halfway down
        scene.G().SetAllControlsDirty();
        scene.Frame();
        const std::string path = OutputPath("widget_sheet_" + std::to_string(percent) + ".png");
        EXPECT_TRUE(scene.off.WritePNG(path)) << path;
        // Something of both columns was drawn.
        EXPECT_EQ(scene.At(440, 600), IColor(255, 0xd0, 0xd0, 0xd5));
        EXPECT_EQ(scene.At(890, 600), IColor(255, 225, 225, 228));
    }
}

TEST(WidgetSheet, AnEditorPageAtRestRedrawsNothing) {
    ToolkitScene scene;
    EditorSheet sheet;
    BuildEditorSheet(scene, sheet);
    sheet.levels.levels[0] = {0.5f, 0.4f};
    EXPECT_TRUE(scene.Frame());
    EXPECT_TRUE(scene.off.WritePNG(OutputPath("editor_page_100.png")));
    for (int i = 0; i < 3; ++i) {
        scene.off.AdvanceTime(1.0 / 60);
        scene.Frame();
    }
    for (int i = 0; i < 10; ++i) {
        scene.off.AdvanceTime(1.0 / 60);
        EXPECT_FALSE(scene.Frame());
        EXPECT_TRUE(scene.G().GetDirtyRegion().empty());
    }
    // Written again with the same values, the meters still rest.
    sheet.meters[0]->mValues[0] = 0.3f;
    sheet.levels.levels[0] = {0.5f, 0.4f};
    EXPECT_FALSE(scene.Frame());
    // A new value redraws that meter alone.
    sheet.meters[1]->mValues[0] = 0.6f;
    EXPECT_TRUE(scene.Frame());
    ASSERT_EQ(scene.G().GetDirtyRegion().size(), 1u);
    EXPECT_EQ(scene.G().GetDirtyRegion()[0], sheet.meters[1]->mRECT.GetPixelAligned());
}

} // namespace
