// The design-map pages: a design picked in the page's selector is found by
// its file's path (the menu and the map list the folder differently), the
// marker travels there, and the blend around it is written into the section.
#include "tests/ui/editor/EditorFixture.h"

#include "core/util/FileUtils.h"
#include "plugin/services/DataFolders.h"
#include "ui/toolkit/DirDropDown.h"
#include "ui/toolkit/NodeCanvas.h"

#include <cmath>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using EditorMap = EditorFixture;

// Saves the current amp settings with Bias at `bias` under name.
void SaveAmp(VuskPlugin& p, const std::string& name, float bias) {
    p.mFx.params[VuskFx::kBias].SetValue(bias);
    ASSERT_TRUE(p.SaveDevicePreset(1, GetAmpsFolder() + name));
}

TEST_F(EditorMap, PickedDesignIsFoundByPathAndBlendedIn) {
    Make();
    // Byte order lists "B.amp" before "a.amp"; the menu, ignoring case, after.
    SaveAmp(*plugin, "a.amp", -0.4f);
    SaveAmp(*plugin, "B.amp", 0.6f);
    SaveAmp(*plugin, "c.amp", 0.1f);
    // A file the map's list refuses: every later index would shift.
    WriteStringToFile("not a design", GetAmpsFolder() + "Aa broken.amp");
    plugin->mFx.params[VuskFx::kBias].SetValue(0.f);
    plugin->mDevicePresetNames[1].clear();

    Open();
    gui->ShowBrowserPage(1);
    Run(0.5);
    NodeCanvas& map = *gui->mAmpMap;
    ASSERT_GE(map.FindNode("B.amp"), 0);

    // The user picks "B" in the page's selector.
    DirDropDown& menu = *gui->mMapPresetMenu;
    const std::string picked = "B.amp", pickedName = "B";
    menu.mSelectedPath = picked;
    menu.mChosenText = pickedName;
    menu.SetDirty(true);
    EXPECT_EQ(plugin->mDevicePresetNames[1], "B");
    off->Frame();
    EXPECT_EQ(map.mTargetNode, map.FindNode("B.amp"));
    Run(4.0);
    ASSERT_GE(map.mSnapNode, 0);
    EXPECT_EQ(map.mNames[static_cast<size_t>(map.mSnapNode)], "B");
    EXPECT_EQ(menu.mCurrentName, "B");
    EXPECT_FALSE(menu.mModified);
    EXPECT_NEAR(plugin->mFx.params[VuskFx::kBias].value, 0.6f, 0.02f);
    off->WritePNG(Output("editor-amp-map.png"));

    // A path the map does not hold: no travel.
    const std::string broken = "Aa broken.amp";
    menu.mSelectedPath = broken;
    menu.SetDirty(true);
    off->Frame();
    EXPECT_EQ(map.mTargetNode, -1);
}

#ifndef _WIN32
// On Linux a backslash is a letter of a name: a design saved as "AC\DC" is a
// file of the amps folder itself, listed on the map under that name and
// found there when the selector picks it.
TEST_F(EditorMap, ADesignWithABackslashInItsNameStaysOnTheMap) {
    Make();
    SaveAmp(*plugin, "AC\\DC.amp", 0.5f);
    SaveAmp(*plugin, "Clean.amp", -0.5f);
    ASSERT_TRUE(fs::is_regular_file(fs::u8path(GetAmpsFolder() + "AC\\DC.amp")));
    Open();
    gui->ShowBrowserPage(1);
    Run(0.5);
    NodeCanvas& map = *gui->mAmpMap;
    const int32_t node = map.FindNode("AC\\DC.amp");
    ASSERT_GE(node, 0);
    EXPECT_EQ(map.mNames[static_cast<size_t>(node)], "AC\\DC");

    DirDropDown& menu = *gui->mMapPresetMenu;
    menu.mSelectedPath = "AC\\DC.amp";
    menu.mChosenText = "AC\\DC";
    menu.SetDirty(true);
    off->Frame();
    EXPECT_EQ(map.mTargetNode, node);
    Run(4.0);
    EXPECT_EQ(map.mSnapNode, node);
    EXPECT_NEAR(plugin->mFx.params[VuskFx::kBias].value, 0.5f, 0.02f);
}
#endif

TEST_F(EditorMap, EmptyFoldersShowInitAndTheRandomDesigns) {
    Open();
    gui->ShowBrowserPage(2);
    Run(1.0);
    const NodeCanvas& map = *gui->mSpeakerMap;
    ASSERT_EQ(map.mNames.size(), 10u);
    EXPECT_EQ(map.mNames[0], "init");
    off->WritePNG(Output("editor-speaker-map.png"));
}

TEST_F(EditorMap, ControlsUnderTheMapAreSkippedWithTheSamePixels) {
    Open(1.5f);
    gui->ShowBrowserPage(1);
    Run(2.0);
    EXPECT_FALSE(gui->mAmpMap->GetOpaqueRECT().Empty());
    IGraphics& g = off->Graphics();
    std::vector<uint8_t> pictures[2];
    for (int skip = 1; skip >= 0; --skip) {
        g.SetOcclusionSkip(skip == 1);
        g.SetAllControlsDirty();
        off->Frame(); // the same moment: nothing moves between the two
        const iplug::igraphics::IGraphicsImage image = g.GetImage();
        pictures[skip].assign(image.data, image.data + image.stride * image.height);
    }
    EXPECT_EQ(pictures[0], pictures[1]);
}

} // namespace
