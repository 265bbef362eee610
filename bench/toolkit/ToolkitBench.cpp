// Frame costs of the widget toolkit on an editor-like page (panels, labels,
// cards, buttons, knobs, drop-downs, meters, grid, connectors, overlays): a
// full frame at 100 % and 200 %, an idle frame in which every widget's
// per-frame update runs and nothing is redrawn, and a knob drag event with
// its frame. The graphics layer's 100-box scene runs in the same
// binary as the reference for the full frame.

#include "tests/platform/graphics/StyledBoxScene.h"
#include "tests/ui/toolkit/WidgetSheets.h"

#include "platform/graphics/OffscreenGraphics.h"
#include "resources/fonts/EmbeddedFonts.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace iplug::igraphics;
using orvat::test::ToolkitScene;

float Scale(const benchmark::State& state) {
    return static_cast<float>(state.range(0)) / 100.f;
}

// Reference: the graphics layer's scene of about 100 themed boxes.
void BM_ReferenceBoxScene(benchmark::State& state) {
    OffscreenGraphics off(644, 486, Scale(state));
    const auto f = orvat::resources::ManropeRegularTabular();
    off.Graphics().LoadFont("mainFont", f.data, static_cast<int>(f.size));
    orvat::test::BuildStyledBoxScene(off.Graphics(), 10, 10, false);
    off.Frame();
    for (auto _ : state) {
        off.Graphics().SetAllControlsDirty();
        benchmark::DoNotOptimize(off.Frame());
    }
    state.counters["controls"] = off.Graphics().NControls();
}
BENCHMARK(BM_ReferenceBoxScene)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

struct EditorPage {
    explicit EditorPage(float scale) : scene(scale) {
        orvat::test::BuildEditorSheet(scene, sheet);
        sheet.levels.levels[0] = {0.5f, 0.4f};
        // Settle: glyph and shadow caches filled, meters at rest.
        for (int i = 0; i < 4; ++i) {
            scene.off.AdvanceTime(1.0 / 60);
            scene.Frame();
        }
    }
    ToolkitScene scene;
    orvat::test::EditorSheet sheet;
};

void BM_EditorPageFullFrame(benchmark::State& state) {
    EditorPage page(Scale(state));
    for (auto _ : state) {
        page.scene.G().SetAllControlsDirty();
        benchmark::DoNotOptimize(page.scene.Frame());
    }
    state.counters["controls"] = page.scene.G().NControls();
}
BENCHMARK(BM_EditorPageFullFrame)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// Every UpdateFrame runs, nothing has changed, nothing is drawn.
void BM_EditorPageIdleFrame(benchmark::State& state) {
    EditorPage page(1.f);
    bool drew = false;
    for (auto _ : state) {
        page.scene.off.AdvanceTime(1.0 / 60);
        drew |= page.scene.Frame();
    }
    if (drew) state.SkipWithError("an idle frame redrew something");
}
BENCHMARK(BM_EditorPageIdleFrame)->Unit(benchmark::kMicrosecond);

// One meter's new value and its frame: the cost of a moving meter at rest
// elsewhere.
void BM_EditorPageMeterFrame(benchmark::State& state) {
    EditorPage page(Scale(state));
    float v = 0;
    for (auto _ : state) {
        v = v > 0.9f ? 0.f : v + 0.01f;
        page.sheet.meters[0]->mValues[0] = v;
        page.scene.off.AdvanceTime(1.0 / 60);
        benchmark::DoNotOptimize(page.scene.Frame());
    }
}
BENCHMARK(BM_EditorPageMeterFrame)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// One drag event on a knob of the page and the frame that follows it.
void BM_KnobDragFrame(benchmark::State& state) {
    EditorPage page(Scale(state));
    const IRECT r = page.sheet.knobs.at(4)->mRECT;
    const float x = r.MW(), y0 = r.MH();
    page.scene.off.MouseDown(x, y0);
    page.scene.Frame();
    float y = y0, step = -1;
    for (auto _ : state) {
        if (y < y0 - 30 || y > y0 + 30) step = -step;
        y += step;
        page.scene.off.AdvanceTime(1.0 / 60);
        page.scene.off.MouseDrag(x, y);
        benchmark::DoNotOptimize(page.scene.Frame());
    }
    page.scene.off.MouseUp(x, y);
}
BENCHMARK(BM_KnobDragFrame)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
