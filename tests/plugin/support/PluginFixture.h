#pragma once
// One headless plug-in with its data folder in a temporary folder, and a
// reference engine to compare its output with.

#include "plugin/shell/VuskPlugin.h"
#include "tests/plugin/support/ScopedDataHome.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

// Stereo test signal: a decaying pair of tones, different per channel.
inline std::vector<float> TestSignal(int channel, int n, int start = 0) {
    std::vector<float> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = (start + i) / 48000.0;
        s[static_cast<size_t>(i)] = static_cast<float>(
            0.5 * std::sin(2 * std::numbers::pi * (220.0 + 110.0 * channel) * t) +
            0.3 * std::sin(2 * std::numbers::pi * 3100.0 * t));
    }
    return s;
}

// Two channels of audio with the pointer lists that processing calls take.
struct StereoBuffer {
    explicit StereoBuffer(int n) : left(static_cast<size_t>(n)), right(static_cast<size_t>(n)) {}
    float** Channels() {
        ptrs[0] = left.data();
        ptrs[1] = right.data();
        return ptrs;
    }
    std::vector<float> left, right;
    float* ptrs[2] = {};
};

class PluginFixture : public ::testing::Test {
protected:
    PluginFixture() : home(tmp.Sub("data")) {}

    // Builds the plug-in (after the test has put any files in place).
    VuskPlugin& Make(float sampleRate = 48000.0f) {
        plugin = std::make_unique<VuskPlugin>(iplug::InstanceInfo{});
        plugin->ResetDsp(sampleRate);
        return *plugin;
    }

    // Processes one block of the test signal through the plug-in.
    StereoBuffer Process(int nFrames, int start = 0) {
        StereoBuffer in(nFrames), out(nFrames);
        in.left = TestSignal(0, nFrames, start);
        in.right = TestSignal(1, nFrames, start);
        plugin->ProcessBlock(in.Channels(), out.Channels(), nFrames);
        return out;
    }

    // The host index of an engine parameter.
    int HostIndex(int param) const {
        return plugin->mFx.params[static_cast<size_t>(param)].hostIndex;
    }

    // Sets a host parameter's plain value and queues its event, as automation does.
    void Automate(int param, double value, int offset) {
        const int h = HostIndex(param);
        plugin->GetParam(h)->Set(value);
        plugin->OnParamChange(h, iplug::kHost, offset);
    }

    std::string DataPath(const std::string& relative) const {
        return tmp.Sub("data/Brellin42/" + relative);
    }

    TempDir tmp;
    ScopedDataHome home;
    std::unique_ptr<VuskPlugin> plugin;
};

// An engine driven by hand: Process runs exactly the stretch it is given.
class ReferenceEngine {
public:
    explicit ReferenceEngine(float sampleRate = 48000.0f) { fx.Init(sampleRate, 2); }

    void Set(int param, float value) { fx.params[static_cast<size_t>(param)].SetValue(value); }
    // Runs [pos, pos + n) of the test signal (starting at `start`) into `out`.
    void Process(StereoBuffer& out, int pos, int n, int start = 0) {
        std::vector<float> l = TestSignal(0, n, start + pos), r = TestSignal(1, n, start + pos);
        float* in[2] = {l.data(), r.data()};
        float* o[2] = {out.left.data() + pos, out.right.data() + pos};
        fx.ProcessBlock(in, o, 2, n);
    }

    VuskFx fx;
};
