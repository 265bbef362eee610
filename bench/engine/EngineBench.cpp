// The engine's cost per second of audio at 48 kHz, beside two reference
// chains run in the same process. Counters: `realtime` is seconds of audio
// per second of CPU time; `x_reference` the engine's time over that of seven
// plain biquads and a tanh per channel (about the engine's work at its
// defaults, measured once per process); `x_reference20` the engine's time
// over that of twenty direct-form-I biquads and one tanhf per channel and
// sample, at the same block size and channel count, timed right after each
// engine pass so that both see the same load (the median of the per-pass
// ratios).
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
#include <utility>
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

// Twenty direct-form-I biquads per channel in series, each run over the
// whole block before the next, with one tanhf per sample after the tenth:
// gentle peaking sections spread over the band, so that the level stays put.
struct Reference20 {
    static constexpr int kSections = 20;
    struct Biquad {
        float b0, b1, b2, a1, a2;
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        void Run(float* x, int n) {
            float s1 = x1, s2 = x2, t1 = y1, t2 = y2;
            for (int i = 0; i < n; ++i) {
                const float in = x[i];
                const float y = b0 * in + b1 * s1 + b2 * s2 - a1 * t1 - a2 * t2;
                s2 = s1;
                s1 = in;
                t2 = t1;
                t1 = y;
                x[i] = y;
            }
            x1 = s1;
            x2 = s2;
            y1 = t1;
            y2 = t2;
        }
    };
    Biquad sections[2][kSections];

    Reference20() {
        for (int s = 0; s < kSections; ++s) {
            const double f = 40.0 * std::pow(1.38, s), q = 1.0;
            const double A = std::pow(10.0, (s % 2 == 0 ? 1.5 : -1.5) / 40.0);
            const double w = 2.0 * 3.14159265358979 * f / kRate, alpha = std::sin(w) / (2.0 * q);
            const double a0 = 1.0 + alpha / A;
            Biquad b;
            b.b0 = static_cast<float>((1.0 + alpha * A) / a0);
            b.b1 = static_cast<float>(-2.0 * std::cos(w) / a0);
            b.b2 = static_cast<float>((1.0 - alpha * A) / a0);
            b.a1 = b.b1;
            b.a2 = static_cast<float>((1.0 - alpha / A) / a0);
            sections[0][s] = sections[1][s] = b;
        }
    }
    void Process(float* const* x, int channels, int n) {
        for (int c = 0; c < channels; ++c) {
            for (int s = 0; s < kSections / 2; ++s) sections[c][s].Run(x[c], n);
            for (int i = 0; i < n; ++i) x[c][i] = tanhf(x[c][i]);
            for (int s = kSections / 2; s < kSections; ++s) sections[c][s].Run(x[c], n);
        }
    }
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t h = v.size() / 2;
    return v.size() % 2 ? v[h] : 0.5 * (v[h - 1] + v[h]);
}

// Every run makes the same ProcessBlock calls on the same audio. Modes:
//   0  flux on (Flux 50, the rest at the defaults), held, in calls of
//      `block` frames;
//   1  automated: before each 64-sample stretch every continuous parameter is
//      set (one event each) to that stretch's state, one of kStates states
//      taken in turn, so that each stretch differs from the one before it;
//   2  held: the same per-stretch states in the same numbers, but sorted, so
//      that the state changes only kStates times a second and otherwise
//      stays; the calls are cut at 64 samples exactly as in mode 1;
//   3  the defaults, held;
//   4  everything on: both cuts at 48 dB, emphasis, bias, fold, rectify,
//      smoothing, dynamics, residue and flux, held;
//   5  Dynamics 50, the rest at the defaults (against mode 3: its cost);
//   6  the defaults with a loud burst at the start of each second and
//      silence after it, so that the tails decay (against mode 3: silence
//      costs no more than signal);
//   7  the defaults with the amp capture on, as while an editor is open
//      (against mode 3: what capturing costs).
// Modes 1 and 2 process the same parameter states for the same number of
// stretches through the same calls; what mode 1 adds is the event
// application, the per-call designs redone on each change, and smoothing
// that glides instead of resting. The cost of automation is mode 1 over
// mode 2. (Switches and Channel Mode stay put so that the work stays the
// same; moving away from the defaults turns on fold, rectify, dynamics and
// the residue path in both.) Mode 0 against mode 2 is what those settings
// cost.
void RunEngine(benchmark::State& state, int channels, int block, int mode) {
    using P = VuskFx::EParam;
    SetFlushToZero();
    ReferenceSecondsPerChannelSecond(); // measured before the clock starts
    VuskFx fx;
    fx.Init(kRate, channels);
    const bool sequenced = mode == 1 || mode == 2;
    if (mode <= 2) fx.params[P::kFlux].SetValue(50.0f); // moving amp and speaker settings
    if (mode == 4) {
        const std::pair<P, float> settings[] = {
            {P::kLowCutoff, 80}, {P::kLowSlope, 48},   {P::kHighCutoff, 9000},
            {P::kHighSlope, 48}, {P::kResidueMix, 30}, {P::kEmphasisGain, 6},
            {P::kBias, 20},      {P::kDynBias, 30},    {P::kFold, 40},
            {P::kRectify, 30},   {P::kSmoothing, 20},  {P::kDynamics, 50},
            {P::kMidGain, 6},    {P::kFlux, 50},
        };
        for (const auto& [p, v] : settings) fx.params[static_cast<size_t>(p)].SetValue(v);
    }
    if (mode == 5) fx.params[P::kDynamics].SetValue(50.0f);
    if (mode == 7) fx.captureEnabled = 1;
    std::vector<float> in[2] = {Noise(kFrames, 1), Noise(kFrames, 2)};
    if (mode == 6)
        for (std::vector<float>& x : in)
            for (size_t i = 0; i < x.size(); ++i) x[i] = i < 2400 ? 2.0f * x[i] : 0.0f;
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
    if (sequenced) apply(0);
    auto process = [&](int pos, int n) {
        float* src[2] = {in[0].data() + pos, in[1].data() + pos};
        float* dst[2] = {out[0].data() + pos, out[1].data() + pos};
        fx.ProcessBlock(src, dst, channels, n);
    };

    // The 20-biquad chain on the same audio in the same calls, right after
    // each engine pass.
    Reference20 ref;
    std::vector<float> refBuf[2] = {std::vector<float>(kFrames), std::vector<float>(kFrames)};
    const int refBlock = sequenced ? 64 : block;
    std::vector<double> ratios;
    double engineSeconds = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!sequenced) {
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
        const double t = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(t);
        engineSeconds += t;

        for (int c = 0; c < channels; ++c) refBuf[c] = in[c];
        const auto r0 = Clock::now();
        for (int pos = 0; pos < kFrames; pos += refBlock) {
            float* x[2] = {refBuf[0].data() + pos, refBuf[1].data() + pos};
            ref.Process(x, channels, std::min(refBlock, kFrames - pos));
        }
        benchmark::DoNotOptimize(refBuf[0].data());
        benchmark::ClobberMemory();
        ratios.push_back(t / std::chrono::duration<double>(Clock::now() - r0).count());
    }
    const double audioSeconds = static_cast<double>(state.iterations()) * kFrames / kRate;
    state.counters["realtime"] = audioSeconds / engineSeconds;
    // The engine's time over the reference's for the same audio and channels.
    state.counters["x_reference"] =
        engineSeconds / (audioSeconds * channels * ReferenceSecondsPerChannelSecond());
    state.counters["x_reference20"] = Median(ratios);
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

// Arguments: channels, block, mode (see RunEngine; modes 1 and 2 call per
// 64 samples).
BENCHMARK(BM_Engine)
    ->ArgNames({"ch", "block", "mode"})
    ->Args({2, 64, 3})
    ->Args({2, 512, 3})
    ->Args({1, 64, 3})
    ->Args({1, 512, 3})
    ->Args({2, 64, 0})
    ->Args({2, 512, 0})
    ->Args({1, 64, 0})
    ->Args({1, 512, 0})
    ->Args({2, 64, 1})
    ->Args({2, 64, 2})
    ->Args({1, 64, 1})
    ->Args({1, 64, 2})
    ->Args({2, 64, 4})
    ->Args({2, 512, 4})
    ->Args({2, 64, 5})
    ->Args({2, 64, 6})
    ->Args({2, 64, 7})
    ->Args({2, 512, 7})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_Reference)->ArgNames({"ch"})->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
