// Parameter events appended from the user-interface thread while the audio
// thread processes: none is lost, none is torn, their order holds, and the
// audio thread never waits (run under ThreadSanitizer in CI).
#include "tests/plugin/support/PluginFixture.h"

#include <thread>

namespace {

using ParamEvents = PluginFixture;

TEST_F(ParamEvents, EditorChangesDuringProcessingAllArriveInOrder) {
    Make();
    constexpr int kUiEvents = 5000;
    constexpr int kBlocks = 400;
    const int chaos = HostIndex(VuskFx::kFluxChaos);
    const int drive = HostIndex(VuskFx::kDrive);
    plugin->mFx.params[VuskFx::kFluxChaos].SetValue(0.0f); // below every value sent
    plugin->mPresetChangeCount = 0;

    std::atomic<bool> uiDone{false};
    std::thread ui([&] {
        for (int i = 1; i <= kUiEvents; ++i) {
            plugin->GetParam(chaos)->Set(i * 0.01); // distinct, rising values
            plugin->OnParamChange(chaos, iplug::kUI, -1);
            if (i % 500 == 0) {
                (void)plugin->GetProductInfo(); // reads what the audio thread writes
                std::this_thread::yield();
            }
        }
        uiDone = true;
    });

    StereoBuffer in(96), out(96);
    in.left = TestSignal(0, 96);
    in.right = TestSignal(1, 96);
    float last = 0.0f;
    bool rising = true;
    int blocks = 0;
    for (; blocks < kBlocks || !uiDone; ++blocks) {
        // Host automation on this (audio) thread: a change in every block.
        plugin->GetParam(drive)->Set(blocks % 2 == 0 ? 20.0 : 30.0);
        plugin->OnParamChange(drive, iplug::kHost, blocks % 96);
        plugin->ProcessBlock(in.Channels(), out.Channels(), 96);
        const float now = plugin->mFx.params[VuskFx::kFluxChaos].value;
        rising = rising && now >= last;
        last = now;
    }
    ui.join();
    plugin->ProcessBlock(in.Channels(), out.Channels(), 96); // whatever was still queued
    EXPECT_TRUE(rising);
    EXPECT_FLOAT_EQ(plugin->mFx.params[VuskFx::kFluxChaos].value, kUiEvents * 0.01f);
    // Every event took effect: each UI value once, and each block's Drive change.
    EXPECT_EQ(plugin->mPresetChangeCount, kUiEvents + blocks);
}

TEST_F(ParamEvents, AFullQueueStillDeliversTheLatestValues) {
    Make();
    const int chaos = HostIndex(VuskFx::kFluxChaos);
    const int wet = HostIndex(VuskFx::kWetMix);
    // No processing while the editor sends far more than the queue holds.
    for (int i = 1; i <= 40000; ++i) {
        plugin->GetParam(chaos)->Set((i % 1000) * 0.1);
        plugin->OnParamChange(chaos, iplug::kUI, -1);
    }
    plugin->GetParam(wet)->Set(25.0);
    plugin->OnParamChange(wet, iplug::kUI, -1);
    for (int block = 0; block < 8; ++block) Process(64);
    EXPECT_FLOAT_EQ(plugin->mFx.params[VuskFx::kFluxChaos].value, 0.0f); // 40000 % 1000
    EXPECT_FLOAT_EQ(plugin->mFx.params[VuskFx::kWetMix].value, 25.0f);
}

} // namespace
