/*
 * Computes a gain from the plug-in's parameters for each sample and applies it to two channels,
 * switching to a host change at the sample where it lands. OnParamChange only notes that sample;
 * ProcessBlock then reads the new values, uses the old ones up to it, and keeps the new ones for
 * the next block. With the editor built in, a single bar sets Level. GetPluginClassInfo hands the
 * plug-in layer the class identifier and the function that creates instances.
 */
#include "tests/testplugin/TestGain.h"

#include "platform/plug/PluginClass.h"

#include <cmath>
#include <mutex>

#if ORVAT_TESTGAIN_EDITOR
#include "platform/graphics/IGraphics.h"
#endif

using namespace iplug;

namespace {
constexpr int kEditorWidth = 200;
constexpr int kEditorHeight = 80;
} // namespace

TestGain::TestGain(const InstanceInfo& info)
    : IPlugVST3(
          info, Config {
              .nParams = 0, .channelIOStr = "1-1 2-2", .pluginName = "OrvatTestGain",
              .productName = "OrvatTestGain", .mfrName = "Brellin42",
              .uniqueID = static_cast<int>(FourCC("TGan")),
              .mfrID = static_cast<int>(FourCC("Bn42")),
#if ORVAT_TESTGAIN_EDITOR
              .plugHasUI = true, .plugWidth = kEditorWidth, .plugHeight = kEditorHeight
#endif
          }) {
    SetTailSize(64);
    // Appended after the base is built, as a plug-in with its own parameter
    // list does; the base announces them from initialisation on.
    AddParam()->InitDouble("Gain", 0.0, -60.0, 12.0, 0.01, "dB", IParam::kNoFlags, "Amp");
    // The order of these calls must match EParams, because parameters are looked up by index.
    AddParam()->InitDouble("Level", 1.0, 0.0, 2.0, 0.001, "", IParam::kNoFlags, "Amp",
                           IParam::ShapePowCurve(2.0));
    AddParam()->InitDouble("Smooth", 10.0, 1.0, 1000.0, 0.1, "ms", IParam::kNoFlags, "Mix",
                           IParam::ShapeExp());
    AddParam()->InitEnum("Invert", 0, 2);
    // Starts from the defaults, so that a change inside the very first block has proper old values
    // before it.
    for (int i = 0; i < kNumParams; ++i) mApplied[i] = GetParam(i)->Value();
}

void TestGain::OnParamChange(int paramIdx, EParamSource source, int sampleOffset) {
    // Host automation arrives on the audio thread before the block it belongs to.
    if (source != kHost || paramIdx < 0 || paramIdx >= kNumParams) return;
    // The value is not stored: ProcessBlock reads it from the parameter. There is one slot per
    // parameter, so a later change before the same block replaces the offset.
    mHostPending[paramIdx] = true;
    mHostOffset[paramIdx] = sampleOffset;
}

double TestGain::GainOf(const double values[kNumParams]) {
    // 20 dB are a factor of 10. With Gain 6 dB, Level 0.5 and Invert on, this is about 1.995 * 0.5
    // * -1 = -0.998.
    return std::pow(10.0, values[kGain] / 20.0) * values[kLevel] *
           (values[kInvert] >= 0.5 ? -1.0 : 1.0);
}

void TestGain::ProcessBlock(sample** inputs, sample** outputs, int nFrames) {
    double now[kNumParams];
    int from[kNumParams];
    for (int p = 0; p < kNumParams; ++p) {
        now[p] = GetParam(p)->Value();
        // Changes from elsewhere (editor, restore) apply from the block's start.
        from[p] = mHostPending[p] ? mHostOffset[p] : 0;
        // Cleared here, so that an offset counts for one block only.
        mHostPending[p] = false;
    }
    double values[kNumParams];
    for (int i = 0; i < nFrames; ++i) {
        // With an offset of 10 in a block of 64, samples 0 to 9 use the old value and 10 to 63 the
        // new one. Each parameter switches at its own offset.
        for (int p = 0; p < kNumParams; ++p) values[p] = i < from[p] ? mApplied[p] : now[p];
        const double gain = GainOf(values);
        // Without input buffers the output is silence.
        for (int c = 0; c < 2; ++c)
            outputs[c][i] = inputs ? static_cast<sample>(inputs[c][i] * gain) : 0.0f;
    }
    // Also covers an offset past the block's end: this block stays on the old value and the next
    // one starts with the new.
    for (int p = 0; p < kNumParams; ++p) mApplied[p] = now[p];
}

void TestGain::OnReset() {
    // Atomic, so that a test can read the count from another thread.
    mResetCount.fetch_add(1);
}

#if ORVAT_TESTGAIN_EDITOR
namespace {
using namespace iplug::igraphics;

// Level as a horizontal bar: a press or drag sets it from the pointer's x.
class LevelBar final : public IControl {
public:
    explicit LevelBar(const IRECT& r) : IControl(r) {}

    void Draw(IGraphics& g) override {
        g.FillRect(IColor(255, 30, 30, 40), mRECT);
        IRECT bar = mRECT;
        // The inverse of SetFrom: for a bar from 10 to 190, a value of 0.25 fills up to x = 55.
        bar.R = mRECT.L + static_cast<float>(GetValue()) * mRECT.W();
        g.FillRect(IColor(255, 240, 160, 40), bar);
    }
    void OnMouseDown(float x, float, const IMouseMod&) override { SetFrom(x); }
    void OnMouseDrag(float x, float, float, float, const IMouseMod&) override { SetFrom(x); }

private:
    void SetFrom(float x) {
        const float n = (x - mRECT.L) / mRECT.W();
        // A drag may leave the bar, so the result is held within 0 to 1: on a bar from 10 to 190,
        // x = 200 gives 1.06 and becomes 1.
        SetValue(n < 0.0f ? 0.0 : (n > 1.0f ? 1.0 : n));
        SetDirty(true);
    }
};
} // namespace

IGraphics* TestGain::CreateGraphics() {
    // Gives up ownership; the caller takes over the raw pointer.
    return MakeGraphics(*this, kEditorWidth, kEditorHeight, 60, 1.0f).release();
}

void TestGain::LayoutUI(IGraphics* graphics) {
    auto* bar = new LevelBar(IRECT(10, 10, kEditorWidth - 10, kEditorHeight - 10));
    graphics->AttachControl(bar, 0, "");
    bar->SetParamIdx(kLevel);
}
#endif

namespace {
IPlugVST3* CreateTestGain(void*) {
    static std::mutex creation;
    // Lets one instance be constructed at a time, whichever threads ask.
    std::lock_guard<std::mutex> lock(creation);
    return new TestGain(InstanceInfo{});
}
} // namespace

const PluginClassInfo& iplug::GetPluginClassInfo() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const PluginClassInfo info{
        .cidWords = {kTestGainCid[0], kTestGainCid[1], kTestGainCid[2], kTestGainCid[3]},
        .vendor = "Brellin42",
        .url = "https://brellin42.example/",
        .email = "support@brellin42.example",
        .name = "OrvatTestGain",
        .subCategories = "Fx|Tools",
        .create = CreateTestGain,
    };
    return info;
}
