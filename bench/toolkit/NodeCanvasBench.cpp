// Frame cost of a design map on its own: 40 designs over the editor's area,
// the marker at rest on one of them, redrawn in full (goals 3 ms at 100 % and
// 8 ms at 200 %), and one frame of motion with its redraw while the marker
// follows a moving pointer. Runs in the toolkit's benchmark binary, beside
// the graphics layer's reference scene.

#include "core/util/FileUtils.h"
#include "plugin/state/DesignFile.h"
#include "tests/support/TempDir.h"
#include "tests/ui/toolkit/ToolkitFixture.h"
#include "tests/ui/toolkit/designmap/DesignMapFixtures.h"
#include "ui/toolkit/NodeCanvas.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using orvat::test::ToolkitScene;

struct MapPage {
    explicit MapPage(float scale) : scene(scale) {
        map = scene.Attach(new NodeCanvas(IRECT(0, 0, 644, 486)));
        map->mStyleKey = "mapAmp";
        map->SetNodes(RandomDesigns(40, 11, 77u));
        map->SelectNode(5, true);
        // Settle: the relief made, the glyph caches filled.
        for (int i = 0; i < 3; ++i) {
            scene.off.AdvanceTime(1.0 / 60);
            scene.Frame();
        }
    }
    ToolkitScene scene;
    NodeCanvas* map = nullptr;
};

void BM_MapFullFrame(benchmark::State& state) {
    MapPage page(static_cast<float>(state.range(0)) / 100.f);
    for (auto _ : state) {
        page.map->SetDirty(false);
        page.scene.off.AdvanceTime(1.0 / 60);
        benchmark::DoNotOptimize(page.scene.Frame());
    }
}
BENCHMARK(BM_MapFullFrame)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// A drag across the middle of the map: one event, the marker's step and the redraw.
void BM_MapDragFrame(benchmark::State& state) {
    MapPage page(static_cast<float>(state.range(0)) / 100.f);
    page.scene.off.MouseDown(200, 240);
    float x = 200.f, dx = 3.f;
    for (auto _ : state) {
        x += dx;
        if (x > 440.f || x < 200.f) dx = -dx;
        page.scene.off.MouseDrag(x, 240);
        page.scene.off.AdvanceTime(1.0 / 60);
        benchmark::DoNotOptimize(page.scene.Frame());
    }
    page.scene.off.MouseUp(x, 240);
}
BENCHMARK(BM_MapDragFrame)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// A design-map page switch with a library of n speaker designs: the folder
// read into the browser list, the layout built and the current design
// selected, as the editor does when it shows the page. Goals: 1 000 designs
// within 0.2 s and 3 000 within 1 s.
void BM_MapPageSwitch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TempDir folder;
    VuskFx fx;
    const std::vector<DevicePresetEntry> designs = RandomDesigns(n, 19, 91u);
    const DesignSection& section = *GetDesignSection(2);
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < section.storedCount; ++k) {
            Param& param = fx.params[static_cast<size_t>(section.firstStored + k)];
            param.value = param.FromNormalized(designs[static_cast<size_t>(i)].values[size_t(k)]);
        }
        const std::vector<uint8_t> bytes = WriteDesignFile(2, fx);
        char name[32];
        std::snprintf(name, sizeof name, "d%d.cab", i);
        WriteBytesToFile(bytes.data(), static_cast<int>(bytes.size()), folder.Sub(name).c_str(),
                         true);
    }
    ToolkitScene scene(1.f);
    NodeCanvas* map = scene.Attach(new NodeCanvas(IRECT(0, 0, 644, 486)));
    DevicePresetList list;
    for (auto _ : state) {
        ScanDesignFolder(2, folder.Sub("") + "/", fx, list);
        map->SetNodes(list.entries);
        map->SelectNode(list.defaultIndex, true);
        benchmark::DoNotOptimize(map->mTriangles.data());
    }
    state.counters["designs"] = static_cast<double>(list.entries.size());
}
BENCHMARK(BM_MapPageSwitch)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace

namespace {

// A speakers folder that holds mostly other files: 1 000 pictures of 64 KB
// beside 20 designs. The scan refuses the pictures from their sizes; the
// reference reads every file whole, as the scan did before.
const TempDir& MixedFolder() {
    static std::unique_ptr<TempDir> folder;
    if (!folder) {
        folder = std::make_unique<TempDir>();
        VuskFx fx;
        const std::vector<uint8_t> design = WriteDesignFile(2, fx);
        const std::string picture(64 * 1024, '\x55');
        char name[32];
        for (int i = 0; i < 1000; ++i) {
            std::snprintf(name, sizeof name, "p%d.png", i);
            folder->Put(name, picture);
        }
        for (int i = 0; i < 20; ++i) {
            std::snprintf(name, sizeof name, "d%d.cab", i);
            folder->Put(name, std::string(design.begin(), design.end()));
        }
    }
    return *folder;
}

void BM_DesignScanAmongOtherFiles(benchmark::State& state) {
    const std::string root = MixedFolder().path().generic_string() + "/";
    VuskFx fx;
    DevicePresetList list;
    // The refusals' lines go nowhere while the scan runs.
    std::fflush(stdout);
    const int console = dup(1), nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, 1);
    for (auto _ : state) {
        ScanDesignFolder(2, root, fx, list);
        benchmark::DoNotOptimize(list.entries.data());
    }
    std::fflush(stdout);
    dup2(console, 1);
    close(nowhere);
    close(console);
    state.counters["designs"] = static_cast<double>(list.entries.size());
}
BENCHMARK(BM_DesignScanAmongOtherFiles)->Unit(benchmark::kMillisecond);

// Reference: every file of the folder read whole.
void BM_ReadEveryFileOfTheFolder(benchmark::State& state) {
    const std::string root = MixedFolder().path().generic_string() + "/";
    for (auto _ : state) {
        size_t bytes = 0;
        for (const std::string& path : ScanDirectoryRecursive(root))
            bytes += ReadFileBytes((root + path).c_str()).size();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadEveryFileOfTheFolder)->Unit(benchmark::kMillisecond);

} // namespace
