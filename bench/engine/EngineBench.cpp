// The engine's cost per second of audio at 48 kHz, beside a reference chain
// of plain biquads and a tanh shaper doing about the same amount of work per
// sample. Counters: `realtime` is seconds of audio per second of CPU time,
// `x_reference` the engine's time over the reference's for the same audio.
//
// Flush-to-zero is set as the plug-in's driver sets it.

#include "core/engine/VuskFx.h"

#include <benchmark/benchmark.h>

#if defined(__SSE__) || defined(__x86_64__)
#include <pmmintrin.h>
#include <xmmintrin.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr float kRate = 48000.0f;
constexpr int kFrames = 48000; // one second per iteration

void SetFlushToZero() {
#if defined(__SSE__) || defined(__x86_64__)
    _MM_SET_FLUSH_ZERO_MODE(_MM_FLUSH_ZERO_ON);
    _MM_SET_DENORMALS_ZERO_MODE(_MM_DENORMALS_ZERO_ON);
#endif
}

std::vector<float> Noise(int n, uint32_t seed) {
    std::vector<float> x(static_cast<size_t>(n));
    for (float& v : x) {
        seed = seed * 1664525u + 1013904223u;
        v = 0.5f * (static_cast<float>(seed) * 4.6566e-10f - 1.0f);
    }
    return x;
}

// The per-sample work of one channel of the engine in plain form: the seven
// second-order sections it runs at default settings (two cuts, two emphasis,
// three speaker) and one shaper.
struct ReferenceChannel {
    struct Biquad {
        float b0 = 0.2f, b1 = 0.3f, b2 = 0.2f, a1 = -0.5f, a2 = 0.2f, z1 = 0, z2 = 0;
        float Run(float x) {
            const float y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };
    Biquad sections[7];
    void Process(float* x, int n) {
        for (int i = 0; i < n; ++i) {
            float v = x[i];
            for (int s = 0; s < 2; ++s) v = sections[s].Run(v);
            v = sections[2].Run(v);
            v = std::tanh(2.0f * v);
            v = sections[3].Run(v);
            for (int s = 4; s < 7; ++s) v = sections[s].Run(v);
            x[i] = v;
        }
    }
};

// Seconds of CPU time the reference takes per second of audio per channel,
// measured once per process.
double ReferenceSecondsPerChannelSecond() {
    static const double seconds = [] {
        SetFlushToZero();
        ReferenceChannel ref;
        std::vector<float> x = Noise(kFrames, 3);
        double best = 1e9;
        for (int round = 0; round < 5; ++round) {
            const auto t0 = std::chrono::steady_clock::now();
            for (int pos = 0; pos < kFrames; pos += 64) ref.Process(x.data() + pos, 64);
            const double t =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            benchmark::DoNotOptimize(x.data());
            best = std::min(best, t);
        }
        return best;
    }();
    return seconds;
}

// Every run makes the same ProcessBlock calls on the same audio. Modes:
//   0  the defaults (flux on), held, in calls of `block` frames;
//   1  automated: before each 64-sample stretch every continuous parameter is
//      set (one event each) to that stretch's state, one of kStates states
//      taken in turn, so that each stretch differs from the one before it;
//   2  held: the same per-stretch states in the same numbers, but sorted, so
//      that the state changes only kStates times a second and otherwise
//      stays; the calls are cut at 64 samples exactly as in mode 1.
// Modes 1 and 2 process the same parameter states for the same number of
// stretches through the same calls; what mode 1 adds is the event
// application, the per-call designs redone on each change, and smoothing
// that glides instead of resting. The cost of automation is mode 1 over
// mode 2. (Switches and Channel Mode stay put so that the work stays the
// same; moving away from the defaults turns on fold, rectify, dynamics and
// the residue path in both.) Mode 0 against mode 2 is what those settings
// cost.
void RunEngine(benchmark::State& state, int channels, int block, int mode) {
    SetFlushToZero();
    ReferenceSecondsPerChannelSecond(); // measured before the clock starts
    VuskFx fx;
    fx.Init(kRate, channels);
    fx.params[VuskFx::kFlux].SetValue(50.0f); // flux on, moving amp and speaker settings
    std::vector<float> in[2] = {Noise(kFrames, 1), Noise(kFrames, 2)};
    std::vector<float> out[2] = {std::vector<float>(kFrames), std::vector<float>(kFrames)};

    // The states, made beforehand so that only the engine's part is timed.
    constexpr int kStates = 16;
    std::vector<std::vector<float>> states(kStates, std::vector<float>(VuskFx::kNumParams));
    for (int t = 0; t < kStates; ++t)
        for (int i = 0; i < VuskFx::kNumParams; ++i) {
            const Param& p = fx.params[static_cast<size_t>(i)];
            // Kept off the ends of each range: a value held at an end (Dynamics
            // or Fold at 0, say) lets the engine skip that term exactly, which a
            // moving value never does, and that difference is one of settings,
            // not of automation.
            const float n = p.ToNormalized(p.value) + 0.02f * std::sin(0.8f * t + i);
            const float inside = 0.01f + 0.98f * std::fmin(1.0f, std::fmax(0.0f, n));
            states[static_cast<size_t>(t)][static_cast<size_t>(i)] =
                p.shape == ParamShape::kStepped ? p.value.load() : p.FromNormalized(inside);
        }
    constexpr int kStretches = (kFrames + 63) / 64;
    std::vector<int> sequence(kStretches);
    for (int s = 0; s < kStretches; ++s) sequence[static_cast<size_t>(s)] = s % kStates;
    if (mode == 2) std::sort(sequence.begin(), sequence.end());
    auto apply = [&](int s) {
        const std::vector<float>& values =
            states[static_cast<size_t>(sequence[static_cast<size_t>(s)])];
        for (int i = 0; i < VuskFx::kNumParams; ++i)
            fx.params[static_cast<size_t>(i)].SetValue(values[static_cast<size_t>(i)]);
    };
    if (mode != 0) apply(0);
    auto process = [&](int pos, int n) {
        float* src[2] = {in[0].data() + pos, in[1].data() + pos};
        float* dst[2] = {out[0].data() + pos, out[1].data() + pos};
        fx.ProcessBlock(src, dst, channels, n);
    };

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (mode == 0) {
            for (int pos = 0; pos < kFrames; pos += block)
                process(pos, std::min(block, kFrames - pos));
        } else {
            // The driver applies changes between stretches of at most 64.
            for (int s = 0; s < kStretches; ++s) {
                const int pos = 64 * s;
                if (mode == 1 || (s > 0 && sequence[static_cast<size_t>(s)] !=
                                               sequence[static_cast<size_t>(s - 1)]))
                    apply(s);
                process(pos, std::min(64, kFrames - pos));
            }
        }
        benchmark::DoNotOptimize(out[0].data());
        benchmark::ClobberMemory();
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double audioSeconds = static_cast<double>(state.iterations()) * kFrames / kRate;
    state.counters["realtime"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
    // The engine's time over the reference's for the same audio and channels.
    state.counters["x_reference"] =
        elapsed / (audioSeconds * channels * ReferenceSecondsPerChannelSecond());
}

void BM_Engine(benchmark::State& state) {
    RunEngine(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
              static_cast<int>(state.range(2)));
}

void BM_Reference(benchmark::State& state) {
    SetFlushToZero();
    const int channels = static_cast<int>(state.range(0));
    ReferenceChannel ref[2];
    std::vector<float> x[2] = {Noise(kFrames, 1), Noise(kFrames, 2)};
    for (auto _ : state) {
        for (int c = 0; c < channels; ++c)
            for (int pos = 0; pos < kFrames; pos += 64) ref[c].Process(x[c].data() + pos, 64);
        benchmark::DoNotOptimize(x[0].data());
    }
    const double audioSeconds = static_cast<double>(state.iterations()) * kFrames / kRate;
    state.counters["realtime"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
}

} // namespace

// Arguments: channels, block, mode (0 defaults held, 1 automated once per 64
// samples, 2 the same states held; modes 1 and 2 call per 64 samples).
BENCHMARK(BM_Engine)
    ->ArgNames({"ch", "block", "mode"})
    ->Args({2, 64, 0})
    ->Args({2, 512, 0})
    ->Args({1, 64, 0})
    ->Args({1, 512, 0})
    ->Args({2, 64, 1})
    ->Args({2, 64, 2})
    ->Args({1, 64, 1})
    ->Args({1, 64, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Reference)->ArgNames({"ch"})->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
