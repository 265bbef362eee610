// Frame cost of a design map on its own: 40 designs over the editor's area,
// the marker at rest on one of them, redrawn in full (goals 3 ms at 100 % and
// 8 ms at 200 %), and one frame of motion with its redraw while the marker
// follows a moving pointer. Runs in the toolkit's benchmark binary, beside
// the graphics layer's reference scene.

#include "tests/ui/toolkit/ToolkitFixture.h"
#include "tests/ui/toolkit/designmap/DesignMapFixtures.h"
#include "ui/toolkit/NodeCanvas.h"

#include <benchmark/benchmark.h>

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
