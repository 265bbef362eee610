// Counts every call of the global allocator while the engine processes.

#include "core/engine/VuskFx.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using P = VuskFx::EParam;

// Holds no number of its own: count() asks the shared counter each time, so it can be read at any
// point while the scope lives.
struct Counting : testsupport::CountingScope {
    long count() const { return testsupport::AllocationCount(); }
};

TEST(RealTime, AllocatorCountIsSeen) {
    // The counter itself works: a vector growing inside the counted span is seen.
    Counting counting;
    std::vector<int> v(100);
    EXPECT_GT(counting.count(), 0);
}

TEST(RealTime, ProcessBlockNeverAllocates) {
    // One engine per channel count. Building it, exposing its parameters, Init and the sample
    // vectors all come before counting starts, because they may allocate.
    for (int channels : {1, 2}) {
        VuskFx fx;
        fx.ExposeAllParams();
        fx.Init(48000.0f, channels);
        fx.captureEnabled = 1;
        std::vector<float> left(4096), right(4096);
        for (size_t i = 0; i < left.size(); ++i) {
            // Repeatable samples from -1 to 0.999; for i = 1, 7919 % 2000 = 1919 gives 0.919.
            left[i] = static_cast<float>((i * 7919) % 2000) / 1000.0f - 1.0f;
            right[i] = -left[i];
        }
        // The same pointers serve as input and output, so blocks are processed in place.
        float* io[2] = {left.data(), right.data()};
        // The row changes with each round and the column with the parameter index; both ends of
        // the normalized range occur.
        const float values[3][5] = {
            {0.0f, 0.3f, 1.0f, 0.7f, 0.5f},
            {1.0f, 0.0f, 0.5f, 0.2f, 0.9f},
            {0.5f, 1.0f, 0.0f, 0.4f, 0.1f},
        };

        Counting counting;
        int round = 0;
        // 4096 is the length of the sample vectors, so a larger block needs larger vectors. The
        // empty block is covered too.
        for (int block : {1, 17, 64, 65, 512, 4096, 0}) {
            // Every parameter moves between calls, the switches included.
            for (int i = 0; i < VuskFx::kNumParams; ++i)
                fx.params[static_cast<size_t>(i)].SetNormalized(values[round % 3][i % 5]);
            fx.ProcessBlock(io, io, channels, block);
            ++round;
        }
        // Both kinds of reset are counted, each followed by a block that runs from the state it
        // leaves.
        fx.Reset(true);
        fx.ProcessBlock(io, io, channels, 64);
        fx.Reset(false);
        fx.ProcessBlock(io, io, channels, 64);
        float freqs[4] = {0.001f, 0.01f, 0.1f, 0.4f}, gains[4];
        for (int which = 0; which < 3; ++which)
            fx.GetFilterResponse(freqs, gains, 4, which, which == 1, 0);
        EXPECT_EQ(counting.count(), 0) << channels << " channels";
    }
}

} // namespace
