// Costs of the design maps' arithmetic, which runs on the user-interface
// thread: the whole layout of a browser list when a map page opens (goals
// 2, 10, 60 and 500 ms for 10, 40, 133 and 300 designs), the relief picture
// of 1024 x 1024 pixels with 12 contours (goal 60 ms; the reference samples
// the grid directly at every pixel), and the per-frame triangle lookup at 40
// designs (goal 2 us). The triangulation and the embedding also run beside
// their plain forms (every triple tried; the pair-by-pair sums), which give
// the same results.

#include "tests/ui/toolkit/designmap/DesignMapFixtures.h"
#include "tests/ui/toolkit/designmap/ReferenceLayout.h"
#include "ui/toolkit/designmap/DesignMapLayout.h"
#include "ui/toolkit/designmap/ReliefPicture.h"
#include "ui/toolkit/designmap/Triangulator.h"

#include <benchmark/benchmark.h>

namespace {

using iplug::igraphics::IColor;
using iplug::igraphics::IVec2;

const IColor kLow(255, 30, 34, 40), kHigh(255, 90, 110, 80), kContour(255, 200, 200, 190);

void BM_BuildLayout(benchmark::State& state) {
    const std::vector<DevicePresetEntry> list =
        RandomDesigns(static_cast<int>(state.range(0)), 11, 42u);
    DesignMapLayout layout;
    for (auto _ : state) {
        layout.BuildLayout(list);
        benchmark::DoNotOptimize(layout.mTriangles.data());
    }
    state.counters["triangles"] = static_cast<double>(layout.mTriangles.size() / 3);
}
BENCHMARK(BM_BuildLayout)
    ->Arg(10)
    ->Arg(40)
    ->Arg(133)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// A layout's points: n designs in the map square and the four corners.
std::vector<float> LayoutPoints(int n) {
    TestRandom random(5u);
    std::vector<float> xy;
    for (int i = 0; i < 2 * n; ++i) xy.push_back(0.15f + 0.7f * random.Next());
    xy.insert(xy.end(), {-2, -2, -2, 3, 3, -2, 3, 3});
    return xy;
}

void BM_Triangulate(benchmark::State& state) {
    const std::vector<float> xy = LayoutPoints(static_cast<int>(state.range(0)));
    Triangulator t;
    for (auto _ : state) benchmark::DoNotOptimize(t.Triangulate(xy.data(), int32_t(xy.size() / 2)));
}
BENCHMARK(BM_Triangulate)->Arg(133)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

// Reference: the empty-circle rule tried on every triple.
void BM_TriangulateEveryTriple(benchmark::State& state) {
    const std::vector<float> xy = LayoutPoints(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(EmptyCircleTriangles(xy.data(), int32_t(xy.size() / 2)).data());
}
BENCHMARK(BM_TriangulateEveryTriple)->Arg(133)->Arg(300)->Unit(benchmark::kMillisecond);

DesignRows Rows(int n) {
    DesignRows rows;
    for (const DevicePresetEntry& e : RandomDesigns(n, 19, 8u)) rows.push_back(e.values);
    return rows;
}

void BM_EmbedDesigns(benchmark::State& state) {
    const DesignRows rows = Rows(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(EmbedDesigns(rows).data());
}
BENCHMARK(BM_EmbedDesigns)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Reference: the embedding summed pair by pair on one thread.
void BM_EmbedDesignsPlain(benchmark::State& state) {
    const DesignRows rows = Rows(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(reference::ReferenceEmbedDesigns(rows).data());
}
BENCHMARK(BM_EmbedDesignsPlain)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

DesignMapLayout Layout40() {
    DesignMapLayout layout;
    layout.BuildLayout(RandomDesigns(40, 11, 7u));
    return layout;
}

void BM_ReliefPicture(benchmark::State& state) {
    const DesignMapLayout layout = Layout40();
    for (auto _ : state) {
        std::vector<uint8_t> pixels = RenderRelief(layout.mLand, kLow, kHigh, kContour, 12.0f);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_ReliefPicture)->Unit(benchmark::kMillisecond);

// Reference: the height field by one grid sampling per pixel.
void BM_ReliefHeightsDirect(benchmark::State& state) {
    const DesignMapLayout layout = Layout40();
    const float s = static_cast<float>(layout.mLand.size()) / kReliefSize;
    std::vector<float> h(static_cast<size_t>(kReliefSize) * kReliefSize);
    for (auto _ : state) {
        for (int r = 0; r < kReliefSize; ++r)
            for (int c = 0; c < kReliefSize; ++c)
                h[static_cast<size_t>(r) * kReliefSize + static_cast<size_t>(c)] =
                    SampleGrid(layout.mLand, IVec2(r * s, c * s)) * 12.0f + 0.5f;
        benchmark::DoNotOptimize(h.data());
    }
}
BENCHMARK(BM_ReliefHeightsDirect)->Unit(benchmark::kMillisecond);

void BM_ReliefHeights(benchmark::State& state) {
    const DesignMapLayout layout = Layout40();
    for (auto _ : state) {
        std::vector<float> h = ReliefHeights(layout.mLand, 12.0f);
        benchmark::DoNotOptimize(h.data());
    }
}
BENCHMARK(BM_ReliefHeights)->Unit(benchmark::kMillisecond);

// The marker wandering over the map square: a new point every call.
void BM_FindTriangle(benchmark::State& state) {
    const DesignMapLayout layout = Layout40();
    TestRandom random(3u);
    std::vector<IVec2> points;
    for (int i = 0; i < 1024; ++i) points.emplace_back(random.Next(), random.Next());
    int32_t idx[3];
    float w[3];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(layout.FindTriangle(points[i++ & 1023], idx, w));
        benchmark::DoNotOptimize(w);
    }
}
BENCHMARK(BM_FindTriangle)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
