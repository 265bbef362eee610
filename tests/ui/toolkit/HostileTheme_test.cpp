// Theme numbers are whatever a theme file says: 39 digits or more parse as
// infinity, and arithmetic on them gives NaN. Every widget must still draw
// promptly, convert nothing out of range, and leave the next control intact.

#include "tests/ui/toolkit/WidgetSheets.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace orvat::test;

// Every number the widgets of this folder read, for the keys the sheet uses.
const char* kNumberKeys[] = {"device_corner",
                             "device_shadow",
                             "device_border",
                             "device_shine",
                             "screenArea_corner",
                             "label_corner",
                             "label_border",
                             "label_shine",
                             "label_shadow",
                             "preset_corner",
                             "preset_border",
                             "preset_shine",
                             "preset_shadow",
                             "logo_corner",
                             "helpBox_corner",
                             "helpBox_border",
                             "helpBox_shadow",
                             "helpBox_shine",
                             "settings_corner",
                             "designCard_corner",
                             "designCard_bg_highlight_mix",
                             "designCard_border",
                             "designCard_border_highlight_mix",
                             "designCard_shine_off",
                             "designCard_shine_on",
                             "designCard_arrow_highlight_mix",
                             "connectorWidth",
                             "amp_meter_corner",
                             "amp_meter_pad",
                             "designGrid_width",
                             "designGrid_bulb_x",
                             "designGrid_shadow",
                             "designGrid_shine",
                             "designGrid_dark",
                             "designGrid_light",
                             "designLabel_corner",
                             "designLabel_border"};

// A last control that must still draw after everything else.
class Sentinel : public IControl {
public:
    using IControl::IControl;
    void Draw(IGraphics& g) override { g.FillRect(IColor(255, 0, 200, 0), mRECT); }
};

TEST(HostileTheme, HugeAndInfiniteNumbersDrawSafely) {
    const std::string inf(40, '9');
    for (const std::string& number : {inf, "-" + inf, std::string("100000000")}) {
        for (const float scale : {1.f, 2.f}) {
            SCOPED_TRACE(number.substr(0, 3) + " at " + std::to_string(scale));
            ToolkitScene scene(scale, Theme::Default, kContactSheetWidth, kContactSheetHeight);
            std::string theme(DefaultThemeText());
            for (const char* key : kNumberKeys)
                theme += "\nvalue_" + std::string(key) + ": " + number;
            EditorSheet sheet;
            BuildEditorSheet(scene, sheet);
            scene.D().LoadTheme(theme, true);
            scene.Attach(new Sentinel(IRECT(880, 900, 900, 920)));
            scene.Frame();
            scene.off.AdvanceTime(0.5);
            scene.G().SetAllControlsDirty();
            scene.Frame();
            EXPECT_EQ(scene.At(890, 910), IColor(255, 0, 200, 0));
        }
    }
}

} // namespace
