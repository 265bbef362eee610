#pragma once
// What the analyser tests share: the real plug-in as the editor's delegate
// with the default theme, an offscreen context with the editor's fonts, a
// ScopeWidget at the editor's screen size, scripted time (the offscreen
// context drives the process clock) and a seeded Rand. Rings are filled
// either by the plug-in's own processing with capture on, or written
// directly for crafted cases.

#include "core/util/Random.h"
#include "platform/graphics/OffscreenGraphics.h"
#include "plugin/shell/VuskPlugin.h"
#include "plugin/theme/DefaultTheme.h"
#include "tests/platform/graphics/EditorFonts.h"
#include "tests/platform/graphics/TestControls.h" // readable colours in failures
#include "ui/editor/analyser/ScopeWidget.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvat::test {

using iplug::igraphics::IColor;
using iplug::igraphics::OffscreenGraphics;

inline std::string AnalyserOutput(const std::string& name) {
#ifdef ORVAT_ANALYSER_TEST_OUTPUT
    return std::string(ORVAT_ANALYSER_TEST_OUTPUT) + "/" + name;
#else
    return name;
#endif
}

// The screen's rectangle in the editor: 328 wide.
inline IRECT ScreenRect() {
    return IRECT(8, 8, 336, 176);
}

class AnalyserScene {
public:
    explicit AnalyserScene(float scale = 1.f, float rate = 48000.f, IRECT rect = ScreenRect())
        : plugin(std::make_unique<VuskPlugin>(iplug::InstanceInfo{})),
          off(344, 184, scale, plugin.get()), scale(scale), rate(rate) {
        SeedRand(1234);
        plugin->LoadTheme(std::string(DefaultThemeText()), true);
        if (rate > 0.f) plugin->WrapperSetupProcessing(rate, 1024);
        LoadEditorFonts(off.Graphics());
        scope = new ScopeWidget(plugin.get(), rect);
        off.Graphics().AttachControl(scope);
        plugin->mScopeCapture = true;
    }

    // Runs the plug-in on n frames per channel of the signal (time in samples
    // since the start), capture on, in blocks of 64.
    void Process(const std::function<float(int channel, int64_t t)>& signal, int n) {
        std::vector<float> in[2], out[2];
        for (int c = 0; c < 2; ++c) in[c].resize(64), out[c].resize(64);
        for (int done = 0; done < n; done += 64) {
            const int len = std::min(64, n - done);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < len; ++i) in[c][size_t(i)] = signal(c, t + i);
            float* ins[2] = {in[0].data(), in[1].data()};
            float* outs[2] = {out[0].data(), out[1].data()};
            plugin->ProcessBlock(ins, outs, len);
            t += len;
        }
    }

    // Writes n samples straight into the rings (input and output alike unless
    // output is given), as the capture would, and advances the count.
    void Write(const std::function<float(int channel, int64_t t)>& input, int n, int channels = 2,
               const std::function<float(int channel, int64_t t)>& output = nullptr) {
        const int64_t len = int64_t(plugin->mScopeIn[0].size());
        int64_t w = plugin->mScopeWritePos;
        for (int i = 0; i < n; ++i, ++w, ++t) {
            for (int c = 0; c < 2; ++c) {
                const float v = input(c, t);
                plugin->mScopeIn[c][size_t(w % len)] = v;
                plugin->mScopeOut[c][size_t(w % len)] = output ? output(c, t) : v;
            }
        }
        plugin->mScopeWritePos = w;
        plugin->mNumChannels = channels;
    }

    // One display frame 1/60 s after the last.
    void Frame(double seconds = 1.0 / 60) {
        off.AdvanceTime(seconds);
        scope->SetDirty(false);
        off.Frame();
    }

    IColor At(float x, float y) const {
        return off.Pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
    }
    bool WritePNG(const std::string& name) const { return off.WritePNG(AnalyserOutput(name)); }

    std::unique_ptr<VuskPlugin> plugin; // outlives the context
    OffscreenGraphics off;
    float scale, rate;
    ScopeWidget* scope = nullptr;
    int64_t t = 0;
};

inline float Sine(double hz, double rate, int64_t t, double amp = 1.0) {
    return float(amp * std::sin(2.0 * 3.14159265358979323846 * hz * double(t) / rate));
}

} // namespace orvat::test
