// The preset selector over a large presets folder: 5000 presets in 50
// sub-folders. Opening the menu lists the whole tree and builds its items;
// one arrow step lists it again and loads the next preset.
// Targets: opening the menu at most 100 ms, one arrow step at most 50 ms.

#include "platform/graphics/OffscreenGraphics.h"
#include "plugin/services/DataFolders.h"
#include "plugin/shell/EditorFactory.h"
#include "plugin/shell/VuskPlugin.h"
#include "plugin/state/StateChunk.h"
#include "tests/support/TempDir.h"
#include "ui/editor/VuskGUI.h"
#include "ui/toolkit/DirDropDown.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using iplug::igraphics::OffscreenGraphics;

constexpr int kFolders = 50, kPerFolder = 100;

// Both benchmarks work on this one scene: the preset files, a plug-in and its offscreen editor at
// scale 1.
struct LargePresetFolder {
    LargePresetFolder() {
        // Set before the plug-in and editor are made, so that a data folder looked up from here on
        // is the temporary one.
        setenv("XDG_DATA_HOME", tmp.Sub("data").c_str(), 1);
        VuskFx fx;
        const std::vector<uint8_t> bytes = WriteStateChunk(fx, {}, {});
        const std::string preset(bytes.begin(), bytes.end());
        // The number runs on across the folders, so no two presets share a name: folder 3, file 7
        // is "Preset 307" in "Bank 3". The contents are the same everywhere.
        for (int f = 0; f < kFolders; ++f)
            for (int i = 0; i < kPerFolder; ++i)
                tmp.Put("data/Brellin42/Orvat Presets/Bank " + std::to_string(f) + "/Preset " +
                            std::to_string(f * kPerFolder + i) + ".orvat",
                        preset);
        SetEditorFactory(&MakeVuskEditor);
        plugin = std::make_unique<VuskPlugin>(iplug::InstanceInfo{});
        plugin->WrapperSetupProcessing(48000.0, 512);
        off = std::make_unique<OffscreenGraphics>(644, 486, 1.f, plugin.get());
        plugin->SetUI(&off->Graphics());
        plugin->LayoutUI(&off->Graphics());
        gui = static_cast<VuskGUI*>(off->Graphics().GetControlWithTag(0));
        off->Frame();
    }
    ~LargePresetFolder() {
        // The plug-in lets go of the graphics before they are destroyed, and they go before the
        // plug-in they were given a pointer to.
        plugin->SetUI(nullptr);
        off.reset();
        SetEditorFactory(nullptr);
    }

    // Declared first and so destroyed last, after the plug-in and the editor.
    TempDir tmp;
    std::unique_ptr<VuskPlugin> plugin;
    std::unique_ptr<OffscreenGraphics> off;
    VuskGUI* gui = nullptr;
};

// Built on the first call and kept until the process ends, so the 5000 files are written once,
// outside the timed loops.
LargePresetFolder& Folder() {
    static LargePresetFolder folder;
    return folder;
}

void BM_OpenPresetMenu(benchmark::State& state) {
    LargePresetFolder& f = Folder();
    const auto& r = f.gui->mPresetMenu->GetRECT();
    for (auto _ : state) {
        // Queued before the click, so that the answer is already waiting when the menu opens.
        f.off->Presenter().QueueMenuCancel();
        f.off->Click(r.MW(), r.MH());
    }
    state.counters["files"] = static_cast<double>(f.gui->mPresetMenu->mFiles.size());
    state.SetLabel("target <= 100 ms");
}
BENCHMARK(BM_OpenPresetMenu)->Unit(benchmark::kMillisecond);

void BM_PresetArrowStep(benchmark::State& state) {
    LargePresetFolder& f = Folder();
    DirDropDown& menu = *f.gui->mPresetMenu;
    for (auto _ : state) {
        // Steps carry on from the preset the last one reached; the time includes the redraw.
        f.off->Click(menu.mRightArrowRECT.MW(), menu.mRightArrowRECT.MH());
        f.off->Frame();
    }
    state.SetLabel("target <= 50 ms");
}
BENCHMARK(BM_PresetArrowStep)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
