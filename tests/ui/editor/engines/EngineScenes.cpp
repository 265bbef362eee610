// Writes the scenes that both raster engines must draw alike, as PNGs into
// the folder given: the graphics layer's reference scene, the toolkit's
// contact sheet and the editor's first frames with the demo phrase playing
// on a fixed clock, each at 100 % and 200 %. With --variants it also writes
// the contact sheet with one knob moved by a pixel, and that knob's window
// rectangle, for the test of the comparison itself (EngineCompare_test.cpp).
//
//     orvat_engine_scenes OUT_DIR [--variants]

#include "tests/platform/graphics/StyledBoxScene.h"
#include "tests/ui/editor/EditorFixture.h"
#include "tests/ui/toolkit/WidgetSheets.h"
#include "tools/demo/DemoSignal.h"

#include "platform/graphics/OffscreenGraphics.h"
#include "resources/fonts/EmbeddedFonts.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace orvat::test;

bool Write(const IGraphics& g, const std::string& dir, const std::string& name) {
    const std::string path = dir + "/" + name + ".png";
    if (g.WritePNG(path)) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

bool ReferenceScene(const std::string& dir, int percent) {
    OffscreenGraphics off(644, 486, percent / 100.f);
    const auto f = orvat::resources::ManropeRegularTabular();
    off.Graphics().LoadFont("mainFont", f.data, static_cast<int>(f.size));
    BuildStyledBoxScene(off.Graphics(), 6, 5, true);
    off.Frame();
    return Write(off.Graphics(), dir, "scene_" + std::to_string(percent));
}

// The sheet as its test draws it; with `nudge` the first knob sits one window
// pixel to the right, and its rectangle goes to a file beside the picture.
bool ContactSheet(const std::string& dir, int percent, bool nudge) {
    const float scale = percent / 100.f;
    ToolkitScene scene(scale, Theme::Default, kContactSheetWidth, kContactSheetHeight);
    SheetLevels levels;
    BuildContactSheet(scene, levels);
    if (nudge) {
        for (int i = 0; i < scene.G().NControls(); ++i) {
            auto* knob = dynamic_cast<KnobWidget*>(scene.G().GetControl(i));
            if (!knob) continue;
            const IRECT r = knob->GetRECT();
            knob->SetTargetAndDrawRECTs(r.GetTranslated(1.f / scale, 0.f));
            std::ofstream(dir + "/sheet_" + std::to_string(percent) + "_knob.txt")
                << int(r.L * scale) << ' ' << int(r.T * scale) << ' ' << int(r.R * scale) + 2 << ' '
                << int(r.B * scale) + 1 << '\n';
            break;
        }
    }
    scene.Frame();
    scene.off.AdvanceTime(0.1);
    scene.Frame();
    scene.off.AdvanceTime(0.25);
    scene.G().SetAllControlsDirty();
    scene.Frame();
    return Write(scene.G(), dir, "sheet_" + std::to_string(percent) + (nudge ? "_shifted" : ""));
}

// The editor opened as the plug-in's window opens it, and its first frame
// with the demo phrase playing (a frame's worth of it, on the context's own
// clock).
class EditorScene : public EditorFixture {
public:
    void TestBody() override {}
    bool Draw(const std::string& dir, int percent, const std::vector<float>& phrase) {
        Make();
        Open(percent / 100.f);
        std::vector<float> buf[4] = {std::vector<float>(400), std::vector<float>(400),
                                     std::vector<float>(400), std::vector<float>(400)};
        const size_t frames = phrase.size() / 2;
        size_t at = 0;
        for (int frame = 0; frame < 1; ++frame) {
            for (int block = 0; block < 2; ++block) {
                for (size_t i = 0; i < 400; ++i, ++at) {
                    buf[0][i] = phrase[2 * (at % frames)];
                    buf[1][i] = phrase[2 * (at % frames) + 1];
                }
                float* in[2] = {buf[0].data(), buf[1].data()};
                float* out[2] = {buf[2].data(), buf[3].data()};
                plugin->ProcessBlock(in, out, 400);
            }
            off->AdvanceTime(1.0 / 60.0);
            off->Frame();
        }
        const bool ok = Write(off->Graphics(), dir, "editor_" + std::to_string(percent));
        Close();
        plugin.reset();
        return ok;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: orvat_engine_scenes OUT_DIR [--variants]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const bool variants = argc > 2 && std::strcmp(argv[2], "--variants") == 0;
    const std::vector<float> phrase = MakeDemoSignal(48000);
    if (phrase.empty()) return 1;
    bool ok = true;
    for (int percent : {100, 200}) {
        ok = ReferenceScene(dir, percent) && ok;
        ok = ContactSheet(dir, percent, false) && ok;
        EditorScene editor;
        ok = editor.Draw(dir, percent, phrase) && ok;
    }
    if (variants) ok = ContactSheet(dir, 100, true) && ok;
    return ok ? 0 : 1;
}
