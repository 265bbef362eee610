// The whole editor drawn offscreen at 100 % and 200 %, for a person to look at.
#include "tests/ui/editor/EditorFixture.h"

namespace {

using EditorPicture = EditorFixture;

TEST_F(EditorPicture, MainPageAtTwoScales) {
    for (float scale : {1.f, 2.f}) {
        Open(scale);
        Run(0.5);
        EXPECT_TRUE(off->WritePNG(Output("editor-" + std::to_string(int(scale * 100)) + ".png")));
        Close();
    }
}

} // namespace
