// The processing driver: events applied at their offsets in a stable order,
// stretches of at most 64 samples, events at or past the block's end dropped.
#include "tests/plugin/support/PluginFixture.h"

namespace {

using Driver = PluginFixture;

TEST_F(Driver, BlockWithoutEventsRunsStretchesOf64) {
    // A change in the second block (the first takes every value at once)
    // leaves the smoothing gliding through the third, whose stretch lengths
    // then show in its output.
    Make();
    Process(64);
    Automate(VuskFx::kDrive, 40.0, 0);
    Automate(VuskFx::kWetMix, 30.0, 0);
    Process(64, 64);
    const StereoBuffer out = Process(200, 128);

    ReferenceEngine ref, engineAlone;
    StereoBuffer warm(128), expected(200), alone(200);
    for (ReferenceEngine* e : {&ref, &engineAlone}) {
        e->Process(warm, 0, 64);
        e->Set(VuskFx::kDrive, 40.0f);
        e->Set(VuskFx::kWetMix, 30.0f);
        e->Process(warm, 64, 64);
    }
    for (int pos = 0; pos < 200; pos += 64)
        ref.Process(expected, pos, std::min(64, 200 - pos), 128);
    EXPECT_EQ(out.left, expected.left);
    EXPECT_EQ(out.right, expected.right);
    // The engine alone would have cut 200 samples into four stretches of 50.
    engineAlone.Process(alone, 0, 200, 128);
    EXPECT_NE(out.left, alone.left);
}

TEST_F(Driver, EventsApplyAtTheirOffsetsInStableOrder) {
    Make();
    Process(64); // past the first stretch, so that smoothing shows every step
    // Appended at 10, 10, 5: 5 first, then the two at 10 in their order.
    Automate(VuskFx::kDrive, 20.0, 10);
    Automate(VuskFx::kDrive, 35.0, 10);
    Automate(VuskFx::kDrive, 45.0, 5);
    Automate(VuskFx::kWetMix, 50.0, 70);
    const StereoBuffer out = Process(128, 64);
    EXPECT_EQ(plugin->mFx.params[VuskFx::kDrive].value, 35.0f);

    ReferenceEngine ref;
    StereoBuffer first(64);
    ref.Process(first, 0, 64);
    StereoBuffer expected(128);
    ref.Process(expected, 0, 5, 64);
    ref.Set(VuskFx::kDrive, 45.0f);
    ref.Process(expected, 5, 5, 64);
    ref.Set(VuskFx::kDrive, 20.0f);
    ref.Set(VuskFx::kDrive, 35.0f);
    ref.Process(expected, 10, 60, 64);
    ref.Set(VuskFx::kWetMix, 50.0f);
    ref.Process(expected, 70, 58, 64);
    EXPECT_EQ(out.left, expected.left);
    EXPECT_EQ(out.right, expected.right);
}

TEST_F(Driver, EventsAtOrPastTheBlockEndAreDropped) {
    Make();
    Automate(VuskFx::kDrive, 30.0, 100);
    Automate(VuskFx::kOutGain, -6.0, 150);
    Process(100);
    EXPECT_EQ(plugin->mFx.params[VuskFx::kDrive].value, 10.0f);
    EXPECT_EQ(plugin->mFx.params[VuskFx::kOutGain].value, 0.0f);
    Process(100, 100); // gone, not carried into the next block
    EXPECT_EQ(plugin->mFx.params[VuskFx::kDrive].value, 10.0f);
    EXPECT_TRUE(plugin->mParamEvents.empty());
}

TEST_F(Driver, EditorChangeAppliesAtTheStartOfTheNextBlock) {
    Make();
    const int h = HostIndex(VuskFx::kWetMix);
    plugin->GetParam(h)->Set(40.0);
    plugin->OnParamChange(h, iplug::kUI, -1);
    plugin->OnParamChange(h, iplug::kReset, -1); // ignored
    plugin->OnParamChange(54, iplug::kUI, -1);   // out of range: ignored
    plugin->OnParamChange(-1, iplug::kHost, 3);  // out of range: ignored
    const StereoBuffer out = Process(64);
    EXPECT_EQ(plugin->mFx.params[VuskFx::kWetMix].value, 40.0f);

    ReferenceEngine ref;
    ref.Set(VuskFx::kWetMix, 40.0f);
    StereoBuffer expected(64);
    ref.Process(expected, 0, 64);
    EXPECT_EQ(out.left, expected.left);
}

TEST_F(Driver, NullInputLeavesEventsAndStatisticsForTheNextCall) {
    Make();
    Automate(VuskFx::kDrive, 30.0, 0);
    StereoBuffer out(32);
    plugin->ProcessBlock(nullptr, out.Channels(), 32);
    EXPECT_EQ(plugin->mFx.params[VuskFx::kDrive].value, 10.0f);
    EXPECT_EQ(plugin->mBlockStats.last, -1);
    Process(32);
    EXPECT_EQ(plugin->mFx.params[VuskFx::kDrive].value, 30.0f);
}

TEST_F(Driver, BlockStatisticsAndProductInformation) {
    Make();
    EXPECT_NE(plugin->GetProductInfo().find("\r\nBuffersize: 536870912 - -1\r\n"),
              std::string::npos);
    Process(512);
    Process(512);
    std::string info = plugin->GetProductInfo();
    EXPECT_NE(info.find("\r\nBuffersize: 512\r\nSamplerate: 48000\r\nChannels: 2\r\n"),
              std::string::npos)
        << info;
    Process(256);
    info = plugin->GetProductInfo();
    EXPECT_NE(info.find("\r\nBuffersize: 256 - 512\r\n"), std::string::npos) << info;
    EXPECT_EQ(plugin->mBlockStats.changes, 2);
    EXPECT_EQ(info.rfind("(hit ctrl+c to copy this)\r\n\r\nProduct: Orvat\r\n", 0), 0u);
}

TEST_F(Driver, ProductInformationBeforeAnyReset) {
    plugin = std::make_unique<VuskPlugin>(iplug::InstanceInfo{});
    const std::string info = plugin->GetProductInfo();
    EXPECT_NE(info.find("\r\nBuffersize: 536870912 - -1\r\nSamplerate: 0\r\nChannels: -1\r\n"),
              std::string::npos)
        << info;
}

TEST_F(Driver, CaptureRingsFollowTheEditor) {
    Make();
    Process(100);
    EXPECT_EQ(plugin->mScopeWritePos, 0); // no editor: no capture
    plugin->LayoutUI(nullptr);
    EXPECT_TRUE(plugin->mScopeCapture);
    const StereoBuffer out = Process(20000); // longer than a ring: its last 16384 stay
    EXPECT_EQ(plugin->mScopeWritePos, 20000);
    EXPECT_EQ(plugin->mFx.captureEnabled, 1);
    const std::vector<float> in = TestSignal(0, 20000);
    const int ring = VuskPlugin::kScopeRingLength;
    for (int i : {19999, 16384, 3616}) {
        EXPECT_EQ(plugin->mScopeIn[0][static_cast<size_t>(i % ring)], in[static_cast<size_t>(i)]);
        EXPECT_EQ(plugin->mScopeOut[0][static_cast<size_t>(i % ring)],
                  out.left[static_cast<size_t>(i)]);
    }
    // A second editor starts again from 0.
    plugin->LayoutUI(nullptr);
    EXPECT_EQ(plugin->mScopeWritePos, 0);
    EXPECT_EQ(plugin->mFx.captureWritePos, 0);
}

TEST_F(Driver, ResetAtTheSameRateClearsAndANewRateInitialises) {
    Make();
    Process(256);
    plugin->ResetDsp(48000.0f); // same rate: cleared, not re-initialised
    const StereoBuffer afterReset = Process(64);
    ReferenceEngine ref;
    StereoBuffer warm(256);
    ref.Process(warm, 0, 64);
    ref.Process(warm, 64, 64);
    ref.Process(warm, 128, 64);
    ref.Process(warm, 192, 64);
    ref.fx.Reset(true);
    StereoBuffer expected(64);
    ref.Process(expected, 0, 64);
    EXPECT_EQ(afterReset.left, expected.left);

    plugin->ResetDsp(44100.0f);
    EXPECT_EQ(plugin->mSampleRate, 44100.0f);
    EXPECT_EQ(plugin->mFx.sampleRate, 44100.0f);
    EXPECT_EQ(plugin->mStateLoadCount, 1);
}

} // namespace
