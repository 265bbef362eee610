// Cost of one analyser frame (the FFTs and the drawing) in each display mode
// and section view, at 48 kHz with 800 new samples a frame, at 100 % and 200 %
// (goals: 2 ms and 5 ms), and X-Y at 384 kHz with 6400; the allocations per
// frame as a counter (goal 0). The Wave display also of a mono signal: both
// channels the same, and here (the rings written directly) the output the
// same as the input, so every trace's coverage serves the next; goals for the
// Wave frame 0.6 ms and 1.2 ms. RealFft::Forward beside PFFFT's own ordered
// transform on the same aligned buffers (goal: within 2×).

#include "tests/ui/editor/analyser/AnalyserFixture.h"

#include "tests/support/AllocationCounter.h"
#include "ui/editor/spectral/RealFft.h"

#include <benchmark/benchmark.h>
#include <pffft.h>

#include <cmath>

namespace {

using orvat::test::AnalyserScene;
using orvat::test::Sine;

struct Display {
    const char* name;
    int mode, section;
    float rate;
    bool mono = false; // both channels the same signal
    float level = 1.f; // of the signal
};
const Display kDisplays[] = {{"wave", 0, -1, 48000},
                             {"spectrum", 1, -1, 48000},
                             {"in/out", 2, -1, 48000},
                             {"mid/side", 3, -1, 48000},
                             {"filter", 0, 0, 48000},
                             {"amp", 0, 1, 48000},
                             {"speaker", 0, 2, 48000},
                             {"mix", 0, 3, 48000},
                             {"x-y 384k", 2, -1, 384000},
                             {"wave mono", 0, -1, 48000, true},
                             {"wave quiet", 0, -1, 48000, false, 0.15f}};

void BM_ScopeFrame(benchmark::State& state) {
    const Display& d = kDisplays[state.range(0)];
    const float scale = float(state.range(1)) / 100.f;
    AnalyserScene s(scale, d.rate);
    s.scope->mMode = d.mode;
    s.scope->mSection = d.section;
    s.scope->mActive = d.section >= 0;
    s.scope->mShowLegend = true;
    const int perFrame = int(d.rate / 60);
    auto signal = [&](int c, int64_t t) {
        const int k = d.mono ? 0 : c;
        return d.level * (Sine(220 + 110 * k, d.rate, t, 0.5) + Sine(3100, d.rate, t, 0.2));
    };
    for (int i = 0; i < 60; ++i) { // warm the layer, the caches and the scale
        s.Write(signal, perFrame);
        s.Frame();
    }
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.Write(signal, perFrame);
        s.off.AdvanceTime(1.0 / 60);
        s.scope->SetDirty(false);
        testsupport::ResetCounts();
        testsupport::ResumeCounting();
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.off.Frame());
        state.PauseTiming();
        testsupport::PauseCounting();
        allocations += testsupport::AllocationCount();
        ++frames;
        state.ResumeTiming();
    }
    state.counters["allocs/frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.SetLabel(d.name);
}
BENCHMARK(BM_ScopeFrame)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {100, 200}})
    ->Args({8, 100})
    ->ArgsProduct({{9, 10}, {100, 200}})
    ->Unit(benchmark::kMillisecond);

void BM_RealFftForward(benchmark::State& state) {
    RealFft fft(12, 2);
    AlignedFloats in(4096), out(4096);
    for (int i = 0; i < 4096; ++i) in[i] = std::sin(0.01f * float(i));
    for (auto _ : state) {
        fft.Forward(in.data(), out.data(), -1);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_RealFftForward)->Unit(benchmark::kMicrosecond);

// The reference: PFFFT's ordered transform on the same aligned buffers.
void BM_PffftOrdered(benchmark::State& state) {
    PFFFT_Setup* setup = pffft_new_setup(4096, PFFFT_REAL);
    AlignedFloats in(4096), out(4096), work(4096);
    for (int i = 0; i < 4096; ++i) in[i] = std::sin(0.01f * float(i));
    for (auto _ : state) {
        pffft_transform_ordered(setup, in.data(), out.data(), work.data(), PFFFT_FORWARD);
        benchmark::DoNotOptimize(out.data());
    }
    pffft_destroy_setup(setup);
}
BENCHMARK(BM_PffftOrdered)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
