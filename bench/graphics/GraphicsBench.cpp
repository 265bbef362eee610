// Frame cost of the graphics layer: a full-window frame of about 100 themed boxes
// with shadows and labels at scale 1 and 2 (the goals are 4 ms and 12 ms), and
// an idle frame with nothing dirty. The reference clears a window-sized buffer.

#include "tests/platform/graphics/StyledBoxScene.h"

#include "platform/graphics/OffscreenGraphics.h"
#include "resources/fonts/EmbeddedFonts.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using namespace iplug::igraphics;

std::unique_ptr<OffscreenGraphics> MakeScene(float scale) {
    auto off = std::make_unique<OffscreenGraphics>(644, 486, scale);
    const auto f = orvat::resources::ManropeRegularTabular();
    off->Graphics().LoadFont("mainFont", f.data, static_cast<int>(f.size));
    orvat::test::BuildStyledBoxScene(off->Graphics(), 10, 10, false);
    off->Frame(); // fills the glyph and shadow caches, as a running editor has
    return off;
}

void BM_FullFrame(benchmark::State& state) {
    const float scale = static_cast<float>(state.range(0)) / 100.f;
    auto off = MakeScene(scale);
    for (auto _ : state) {
        off->Graphics().SetAllControlsDirty();
        benchmark::DoNotOptimize(off->Frame());
    }
    state.counters["controls"] = off->Graphics().NControls();
}
BENCHMARK(BM_FullFrame)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_IdleFrame(benchmark::State& state) {
    auto off = MakeScene(1.f);
    for (auto _ : state) benchmark::DoNotOptimize(off->Frame());
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

void BM_OneDirtyBox(benchmark::State& state) {
    auto off = MakeScene(static_cast<float>(state.range(0)) / 100.f);
    IControl* box = off->Graphics().GetControl(45);
    for (auto _ : state) {
        box->SetDirty(false);
        benchmark::DoNotOptimize(off->Frame());
    }
}
BENCHMARK(BM_OneDirtyBox)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// A panel's shadow at a new position every frame (a sliding card): the shadow
// picture is made afresh each time.
void BM_MovingPanelShadow(benchmark::State& state) {
    const float scale = static_cast<float>(state.range(0)) / 100.f;
    OffscreenGraphics off(644, 486, scale);
    auto* panel =
        new orvat::test::StyledBox(IRECT(20, 20, 320, 220), "Speaker", IColor(255, 50, 54, 62));
    off.Graphics().AttachControl(panel);
    off.Frame();
    float x = 0;
    for (auto _ : state) {
        x += 0.37f;
        if (x > 100) x = 0;
        panel->mRECT = IRECT(20 + x, 20, 320 + x, 230);
        panel->SetBox(IRECT(23 + x, 23, 317 + x, 220));
        panel->SetDirty(false);
        benchmark::DoNotOptimize(off.Frame());
    }
}
BENCHMARK(BM_MovingPanelShadow)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// Reference: writing every pixel of the window once.
void BM_ReferenceClearWindow(benchmark::State& state) {
    const float scale = static_cast<float>(state.range(0)) / 100.f;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(644 * scale) *
                                      static_cast<size_t>(486 * scale));
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), 0u);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReferenceClearWindow)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
