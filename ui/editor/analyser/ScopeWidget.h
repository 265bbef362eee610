#pragma once
// ScopeWidget: the editor's analyser screen. Once per display frame it draws
// one of four displays of the audio the plug-in has just processed, read from
// its capture rings:
//   0 Wave      an oscilloscope whose start is locked to the signal;
//   1 Spectrum  smoothed log-frequency spectra of input and output;
//   2 In/Out    an X-Y trace of input against output per channel;
//   3 Mid/Side  an X-Y trace of side against mid, input and output;
// or, while a section is active, that section's analysis view (Filter, Amp,
// Speaker, Mix), computed with a private engine at 44.1 kHz.
//
// Traces go into a persistence layer that fades at 3 per second of its alpha,
// so a trace drawn once is gone after a pause of a second or so. Everything
// per frame reuses buffers sized in the constructor; a frame allocates
// nothing after the first (the scratch only grows when the rectangle does).
//
// The editor writes mMode, mSection, mParamIdx, mActive and mShowLegend
// directly, reads mParamSection and mFade, and asks NextFrameCanDiffer() to
// skip idle frames. [ui thread] only.

#include "core/engine/VuskFx.h"
#include "ui/editor/spectral/Bands.h"
#include "ui/editor/spectral/RealFft.h"
#include "ui/editor/spectral/Rotation.h"
#include "ui/editor/spectral/Smoothing.h"
#include "ui/editor/spectral/WaveLock.h"
#include "ui/toolkit/Widget.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

class StyleOwner;
class VuskPlugin;

class ScopeWidget : public Widget {
public:
    static constexpr int kFftLog2 = 12;
    static constexpr int kFftSize = 1 << kFftLog2; // N
    static constexpr int kWaveLength = WaveLock::kWindow;

    ScopeWidget(VuskPlugin* plugin, const IRECT& bounds);
    ~ScopeWidget() override;

    void Draw(IGraphics& g) override;
    // The next frame takes the maximum time step: the layer starts clean.
    void OnResize() override;

    // True when a frame drawn now could differ from the last one: new captured
    // samples, a change of mode, section, parameter, legend or rectangle, a
    // section view on or its tint still fading, or traces, bands or the
    // spectrum's scale still settling.
    bool NextFrameCanDiffer() const;

    // ---- written by the editor ----
    int32_t mMode = 0;     // 0 Wave, 1 Spectrum, 2 In/Out, 3 Mid/Side
    int32_t mSection = -1; // 0 Filter, 1 Amp, 2 Speaker, 3 Mix, -1 none
    int32_t mParamIdx = -1;
    int32_t mActive = 0; // the section view is on
    float mFade = 0.f;   // 0 … 1, toward 1 while active; read by the editor
    bool mShowLegend = false;

    // ---- state ----
    VuskPlugin* mPlugin;
    int64_t mReadPos = 0;
    double mLastDrawTime = -1000.0;
    float mXYLevel = 0.5f;
    RealFft mFft;
    std::vector<float> mWork;   // windowed samples of the Spectrum
    std::vector<float> mWindow; // periodic Hann / N
    std::vector<float> mBands[8];
    BandLayout mBandLayout;
    const std::vector<float>& mBandEdges = mBandLayout.Edges(); // band centres in bins
    std::vector<int> mParamSection; // section of each parameter, -1 none
    float mCabinetZoom = 1.f;
    iplug::igraphics::ILayerPtr mLayer;
    float mTopDb = 0.f;
    float mAmpPhase[2] = {0.f, 0.f};
    float mAmpLevel = 1.f;
    float mAmpTonePhase = 0.f;
    VuskFx mFx;
    struct Camera {
        float x = 0.f, y = 0.f, yaw = 0.f, pitch = 0.f, distance = 12.f, zoom = 5.f;
    } mCamera;

    // Perspective projection of p with mCamera into out.
    void Project(float2& out, const float3& p) const;
    // Band magnitudes of the first n samples (zero-padded to N) into
    // out[0 … nBands − 1].
    void ComputeBands(const float* samples, int n, float* out, bool average);

    // Frequency ↔ x over 20 Hz … 20 kHz on a log scale for width w.
    static float FreqToX(float f, float w);
    static float XToFreq(float x, float w);

private:
    // What one frame needs from the plug-in and the theme.
    struct Frame {
        FrameStep step;
        float L, T, R, B;
        int modeEff, secEff;
        int nch;
        int64_t w, start, ringLen;
        float rate;
        float top, pxPerDb, range;
        IColor left, right, monoA, inputA, dataA, grid;
        const CaptureSample* in[2];
        const CaptureSample* out[2];
    };

    void ReadTheme(const StyleOwner& theme);
    void DrawGrid(IGraphics& g, const Frame& f);
    void DrawLegend(IGraphics& g, const Frame& f);
    void DrawWave(IGraphics& g, const Frame& f);
    void DrawSpectrum(IGraphics& g, const Frame& f);
    void DrawXY(IGraphics& g, const Frame& f);
    void CopyParameters(const Frame& f);
    void DrawFilterView(IGraphics& g, const Frame& f);
    void DrawMixView(IGraphics& g, const Frame& f);
    void DrawAmpView(IGraphics& g, const Frame& f);
    void DrawSpeakerView(IGraphics& g, const Frame& f);
    // The Amp and Speaker views' right-hand column: the design code, three
    // rating bars below it and the framed, titled response box, which it
    // returns for the view's curve. The column is 116 wide, at the frame's
    // right and centred in its height (236 tall, less where the frame is low).
    struct RatingRow {
        const char* label;
        float value;
    };
    IRECT DrawDesignColumn(IGraphics& g, const Frame& f, const char* code,
                           const RatingRow (&ratings)[3], const char* responseTitle,
                           float boxCorner);
    // The private engine's rate, or 44.1 kHz before it has one.
    float EngineRate() const { return mFx.sampleRate > 0.f ? mFx.sampleRate : 44100.f; }
    // The private engine's parameter smoothing in the Amp and Speaker views, for
    // a frame of dt seconds: about 90 % of a change within 0.1 s, so the view
    // follows a knob while it is dragged.
    float ViewSmoothingHz(float dt) const { return 10.f * dt * EngineRate() / 256.f; }
    static float DesignColumnLeft(const Frame& f) { return f.R - 8.f - 116.f; }
    static float DesignColumnTop(const Frame& f) {
        return std::max(((f.B - 8.f) - (f.T + 8.f) - 236.f) / 2.f, 0.f) + f.T + 8.f;
    }
    void DrawDesignCode(IGraphics& g, const Frame& f, const char* code, float x0, float y0);
    IRECT ResponseBox(const Frame& f, float x0, float y0) const;
    void Grow(std::vector<float>& v, size_t n);
    // A float headed for an integer conversion: finite and within ±limit.
    static float Bounded(float v, float limit) {
        return std::isfinite(v) ? std::clamp(v, -limit, limit) : 0.f;
    }

    WaveLock mWaveLock;

    // Theme colours of the frame, read by key without building strings.
    struct ThemeColours {
        IColor bg, border, grid, left, right, mono, input, data;
        IColor highlight[4];
        float highlightMix = 1.f;
    } mTheme;

    // Scratch, sized in the constructor and only grown.
    std::vector<float> mBandScratch, mCurveX, mCurveY, mGains, mFreqs;
    std::vector<float> mXYx[2], mXYy[2], mXYarc[2];
    std::vector<float> mTone, mToneOut, mImpulse;

    // What the last frame showed, for NextFrameCanDiffer.
    struct Shown {
        int64_t w = -1;
        int mode = -1, section = -2, paramIdx = -2, active = -1;
        bool legend = false;
        IRECT rect;
        double settleUntil = 0.0; // traces, bands and scale settle until then
    } mShown;
};
