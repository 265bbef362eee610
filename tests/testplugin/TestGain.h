#pragma once
// A small gain plug-in on the plug-in base alone, to prove the layer end to
// end in hosts: output = input * dB(Gain) * Level * (Invert ? -1 : 1).
// Each host change applies from the sample offset it arrives with, so tests
// can see where automation lands.

#include "platform/plug/IPlugVST3.h"

#include <atomic>

class TestGain final : public iplug::IPlugVST3 {
public:
    enum EParams { kGain = 0, kLevel, kSmooth, kInvert, kNumParams };

    explicit TestGain(const iplug::InstanceInfo& info);

    void OnParamChange(int paramIdx, iplug::EParamSource source, int sampleOffset) override;
    void ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override;
    void OnReset() override;
#if ORVAT_TESTGAIN_EDITOR
    // A one-control editor: a bar for Level that a click or drag sets.
    iplug::IGraphics* CreateGraphics() override;
    void LayoutUI(iplug::IGraphics* graphics) override;
#endif

    int ResetCount() const {
        return mResetCount.load();
    }

private:
    // The gain factor of the values in effect.
    static double GainOf(const double values[kNumParams]);

    double mApplied[kNumParams] = {};   // values in effect at the end of the last block
    int mHostOffset[kNumParams] = {};   // where this block's host change starts
    bool mHostPending[kNumParams] = {}; // audio thread only
    std::atomic<int> mResetCount{0};
};

// The class identifier's words and the module's class description.
inline constexpr unsigned kTestGainCid[4] = {0x6F72765A, 0x54657374, 0x426E3432, 0x5447616E};
