// Frame costs of the whole editor at 100 % and 200 %: a full frame with the
// analyser showing live audio, a design-map page frame, the card slide's
// frames, an idle frame (nothing changed: it should redraw nothing; the
// "dirtyPixels" counter says what it did redraw), the frame after a host
// automation of one parameter, opening the editor to its first frame, and the
// frame of an editor playing audio in its default display.
// Targets: a full frame at most 4 ms at 100 % and 12 ms at 200 %.

#include "platform/graphics/OffscreenGraphics.h"
#include "plugin/shell/EditorFactory.h"
#include "plugin/shell/VuskPlugin.h"
#include "tests/support/TempDir.h"
#include "ui/editor/VuskGUI.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using iplug::igraphics::IRECT;
using iplug::igraphics::OffscreenGraphics;

float Scale(const benchmark::State& state) {
    return static_cast<float>(state.range(0)) / 100.f;
}

// A plug-in with its data in a temporary folder and its editor open offscreen.
struct OpenEditor {
    explicit OpenEditor(float scale) {
        setenv("XDG_DATA_HOME", tmp.Sub("data").c_str(), 1);
        SetEditorFactory(&MakeVuskEditor);
        plugin = std::make_unique<VuskPlugin>(iplug::InstanceInfo{});
        plugin->WrapperSetupProcessing(48000.0, 512);
        off = std::make_unique<OffscreenGraphics>(644, 486, scale, plugin.get());
        plugin->SetUI(&off->Graphics());
        plugin->LayoutUI(&off->Graphics());
        gui = static_cast<VuskGUI*>(off->Graphics().GetControlWithTag(0));
        Frame();
    }
    ~OpenEditor() {
        plugin->SetUI(nullptr);
        off.reset();
        SetEditorFactory(nullptr);
    }
    bool Frame() {
        off->AdvanceTime(1.0 / 60.0);
        return off->Frame();
    }
    // One display frame's worth of audio (800 samples) through the plug-in.
    void Process() {
        for (int i = 0; i < 800; ++i) {
            const double t = static_cast<double>(mPos + i) / 48000.0;
            in[0][static_cast<size_t>(i)] = static_cast<float>(0.4 * std::sin(2 * M_PI * 220 * t) +
                                                               0.1 * std::sin(2 * M_PI * 3300 * t));
            in[1][static_cast<size_t>(i)] = in[0][static_cast<size_t>(i)] * 0.8f;
        }
        mPos += 800;
        float* ins[2] = {in[0].data(), in[1].data()};
        float* outs[2] = {out[0].data(), out[1].data()};
        for (int at = 0; at < 800; at += 400) {
            float* i2[2] = {ins[0] + at, ins[1] + at};
            float* o2[2] = {outs[0] + at, outs[1] + at};
            plugin->ProcessBlock(i2, o2, 400);
        }
    }
    double DirtyPixels() const {
        double sum = 0;
        for (const IRECT& r : off->Graphics().GetDirtyRegion()) sum += r.W() * r.H();
        return sum;
    }

    TempDir tmp;
    std::unique_ptr<VuskPlugin> plugin;
    std::unique_ptr<OffscreenGraphics> off;
    VuskGUI* gui = nullptr;
    std::vector<float> in[2] = {std::vector<float>(800), std::vector<float>(800)};
    std::vector<float> out[2] = {std::vector<float>(800), std::vector<float>(800)};
    int64_t mPos = 0;
};

void BM_EditorFullFrameWithLiveAudio(benchmark::State& state) {
    OpenEditor e(Scale(state));
    e.gui->SetScopeMode(1);
    for (int i = 0; i < 10; ++i) {
        e.Process();
        e.Frame();
    }
    for (auto _ : state) {
        state.PauseTiming();
        e.Process();
        e.off->Graphics().SetAllControlsDirty();
        state.ResumeTiming();
        benchmark::DoNotOptimize(e.Frame());
    }
}
BENCHMARK(BM_EditorFullFrameWithLiveAudio)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The editor as it runs while audio plays: the default Wave display, a
// frame's worth of audio before each frame, and only what the editor marks
// redrawn (the analyser and the meters). Its CPU share at 60 frames a second
// is this time × 60; goals 0.83 ms (5 % of a core) at 100 % and 1.5 ms (9 %)
// at 200 %. "dirtyPixels" is the area a frame redrew.
void BM_EditorPlayingFrame(benchmark::State& state) {
    OpenEditor e(Scale(state));
    for (int i = 0; i < 60; ++i) {
        e.Process();
        e.Frame();
    }
    for (auto _ : state) {
        state.PauseTiming();
        e.Process();
        state.ResumeTiming();
        benchmark::DoNotOptimize(e.Frame());
    }
    state.counters["dirtyPixels"] = e.DirtyPixels();
}
BENCHMARK(BM_EditorPlayingFrame)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_EditorMapPageFrame(benchmark::State& state) {
    OpenEditor e(Scale(state));
    e.gui->ShowBrowserPage(1);
    for (int i = 0; i < 10; ++i) e.Frame();
    // The whole page redraws; the controls under the map's opaque relief
    // are skipped.
    for (auto _ : state) {
        e.off->Graphics().SetAllControlsDirty();
        benchmark::DoNotOptimize(e.Frame());
    }
}
BENCHMARK(BM_EditorMapPageFrame)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_EditorCardSlideFrames(benchmark::State& state) {
    OpenEditor e(Scale(state));
    int section = 0;
    for (auto _ : state) {
        e.gui->SelectTab(section, true); // opens, and the next one closes it
        section = (section + 1) % 4;
        for (int i = 0; i < 13; ++i) e.Frame(); // 0.2 s at 60 frames a second
    }
    state.counters["framesPerSlide"] = 13;
}
BENCHMARK(BM_EditorCardSlideFrames)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_EditorIdleFrame(benchmark::State& state) {
    OpenEditor e(Scale(state));
    for (int i = 0; i < 240; ++i) e.Frame(); // audio stopped, everything settled
    bool redrew = false;
    for (auto _ : state) redrew = e.Frame();
    state.counters["dirtyPixels"] = e.DirtyPixels();
    state.counters["redrew"] = redrew ? 1 : 0;
}
BENCHMARK(BM_EditorIdleFrame)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_EditorHostAutomationFrame(benchmark::State& state) {
    OpenEditor e(Scale(state));
    for (int i = 0; i < 240; ++i) e.Frame();
    const int drive = e.plugin->mFx.params[VuskFx::kDrive].hostIndex;
    double v = 0.2;
    for (auto _ : state) {
        v = v > 0.7 ? 0.2 : v + 0.01;
        e.plugin->WrapperSetParameterFromHostUI(drive, v);
        benchmark::DoNotOptimize(e.Frame());
    }
    state.counters["dirtyPixels"] = e.DirtyPixels();
}
BENCHMARK(BM_EditorHostAutomationFrame)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_EditorOpenToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        OpenEditor e(Scale(state));
        benchmark::DoNotOptimize(e.gui);
        state.PauseTiming();
        // The plug-in and its data folder go outside the measured time.
        {
            auto off = std::move(e.off);
            e.plugin->SetUI(nullptr);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditorOpenToFirstFrame)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
