// Costs of the parameter work that runs on the audio thread (mapping and
// setting values) and of the parameter block, each beside a plain reference.

#include "core/engine/VuskFx.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// Reference: the same number of plain float stores as setting every parameter.
void BM_Reference_PlainStores(benchmark::State& state) {
    std::vector<float> values(VuskFx::kNumParams);
    float x = 0.0f;
    for (auto _ : state) {
        for (float& v : values) v = (x += 0.001f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * VuskFx::kNumParams);
}
BENCHMARK(BM_Reference_PlainStores);

// Every parameter set from a new normalised value, as automation would.
void BM_SetAllParamsNormalized(benchmark::State& state) {
    VuskFx fx;
    float n = 0.0f;
    for (auto _ : state) {
        n = n > 0.99f ? 0.0f : n + 0.001f;
        for (Param& p : fx.params) p.SetValue(p.FromNormalized(n));
        benchmark::DoNotOptimize(fx.params.data());
    }
    state.SetItemsProcessed(state.iterations() * VuskFx::kNumParams);
}
BENCHMARK(BM_SetAllParamsNormalized);

void BM_Reference_Memcpy217(benchmark::State& state) {
    uint8_t from[VuskFx::kParamBlockSize] = {}, to[VuskFx::kParamBlockSize];
    for (auto _ : state) {
        std::memcpy(to, from, sizeof to);
        benchmark::DoNotOptimize(to);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Reference_Memcpy217);

void BM_ParamBlockRoundTrip(benchmark::State& state) {
    VuskFx fx;
    std::vector<uint8_t> block(VuskFx::kParamBlockSize);
    for (auto _ : state) {
        fx.SerializeParams(block.data(), VuskFx::kParamBlockSize);
        benchmark::DoNotOptimize(fx.UnserializeParams(block.data(), VuskFx::kParamBlockSize));
    }
}
BENCHMARK(BM_ParamBlockRoundTrip);

} // namespace

BENCHMARK_MAIN();
