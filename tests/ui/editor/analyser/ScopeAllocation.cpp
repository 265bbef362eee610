// Frames of every display allocate nothing after the first. Its own
// executable: it replaces the global allocator.
//
// The text cache of the graphics context keeps the runs it has drawn; a text
// it has never seen (a new scale label position, a new frequency in the amp
// view) is one entry more. So each display runs twice through the same
// frames: the first widget warms the cache, the second is counted.

#include "AnalyserFixture.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace orvat::test {
namespace {

class CountedScope : public ScopeWidget {
public:
    using ScopeWidget::ScopeWidget;
    void Draw(IGraphics& g) override {
        testsupport::CountingScope counting;
        ScopeWidget::Draw(g);
        allocations.push_back(testsupport::AllocationCount());
    }
    std::vector<long> allocations;
};

struct Display {
    const char* name;
    int mode, section;
    float rate;
};

TEST(ScopeAllocation, FramesAfterTheFirstAllocateNothing) {
    const Display displays[] = {
        {"wave", 0, -1, 48000},     {"spectrum", 1, -1, 48000},  {"in/out", 2, -1, 48000},
        {"mid/side", 3, -1, 48000}, {"x-y 384k", 2, -1, 384000}, {"filter", 0, 0, 48000},
        {"amp", 0, 1, 48000},       {"speaker", 0, 2, 48000},    {"mix", 0, 3, 48000}};
    for (const Display& d : displays) {
        AnalyserScene s(1.f, d.rate);
        s.scope->Hide(true);
        const int perFrame = int(d.rate / 60);
        std::vector<CountedScope*> runs;
        for (int run = 0; run < 2; ++run) {
            auto* w = new CountedScope(s.plugin.get(), ScreenRect());
            w->mMode = d.mode;
            w->mSection = d.section;
            w->mActive = d.section >= 0;
            w->mShowLegend = true;
            s.off.Graphics().AttachControl(w);
            if (run > 0) runs.back()->Hide(true);
            runs.push_back(w);
            // The same samples, Rand draws and time steps in both runs.
            s.plugin->mScopeWritePos = 0;
            s.t = 0;
            SeedRand(5);
            // The first frame's time step too (the amp view's phases advance by it).
            w->mLastDrawTime = s.off.Now() + 1.0 / 64 - 1000.0;
            for (int frame = 0; frame < 40; ++frame) {
                s.Write([&](int c, int64_t t) { return Sine(220 + 110 * c, d.rate, t, 0.6); },
                        perFrame);
                // A step that doubles hold exactly, so both runs see equal steps.
                s.off.AdvanceTime(1.0 / 64);
                w->SetDirty(false);
                s.off.Frame();
            }
        }
        const std::vector<long>& counted = runs.back()->allocations;
        ASSERT_EQ(counted.size(), 40u) << d.name;
        for (size_t i = 1; i < counted.size(); ++i)
            EXPECT_EQ(counted[i], 0) << d.name << " frame " << i;
    }
}

} // namespace
} // namespace orvat::test
