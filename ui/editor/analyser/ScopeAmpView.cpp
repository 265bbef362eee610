// The Amp analysis view of ScopeWidget: the design code, three ratings of the
// static transfer curve, the emphasis response and an input/output diagram
// of a slowly wandering test tone through the private engine's amp.

#include "core/dsp/AmpStage.h"
#include "plugin/shell/VuskPlugin.h"
#include "plugin/theme/ThemeText.h"
#include "ui/editor/analyser/AnalyserDrawing.h"
#include "ui/editor/analyser/ScopeWidget.h"
#include "ui/editor/spectral/SectionMeasures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace iplug::igraphics;

// mCurveX and mCurveY are scratch storage used three times in turn: for the 64-point transfer
// curve, for the response trace, and, mCurveX alone, for the diagram's 256 interleaved pairs. Each
// use must be finished before the next one overwrites it.
void ScopeWidget::DrawAmpView(IGraphics& g, const Frame& f) {
    if (!mPlugin) return;
    const float dt = float(f.step.dt);
    const float* S = mFx.smoothed;
    const float rate = EngineRate();
    const float x0 = DesignColumnLeft(f), y0 = DesignColumnTop(f);

    // Both phases count cycles and are wrapped to stay below 1. Their unequal rates keep pitch and
    // crest from wandering in step.
    mAmpPhase[0] = FiniteOrStart(mAmpPhase[0] + 0.17f * dt, 0.f);
    mAmpPhase[0] -= std::floor(mAmpPhase[0]);
    mAmpPhase[1] = FiniteOrStart(mAmpPhase[1] + 0.23f * dt, 0.f);
    mAmpPhase[1] -= std::floor(mAmpPhase[1]);
    mFx.smoothingHz = ViewSmoothingHz(dt);

    // The static curve and its ratings.
    const float drive = std::pow(10.f, S[VuskFx::kDrive] / 20.f);
    // Both biases are percentages, and the dynamic one grows with drive: 20 dB is a gain of 10, so
    // a dynamic bias of 10 and a bias of 5 give (70 + 5) / 100 = 0.75.
    const float bias0 = (0.7f * drive * S[VuskFx::kDynBias] + S[VuskFx::kBias]) / 100.f;
    float* cx = mCurveX.data();
    float* cy = mCurveY.data();
    for (int k = 0; k < 64; ++k) {
        // Samples cell midpoints, from -0.984 to +0.984 times drive, so the inputs are symmetric
        // about zero. The bias enters only u, not the stored input.
        cx[k] = ((2.f * float(k) + 1.f) / 64.f - 1.f) * drive;
        const float u = cx[k] + bias0;
        cy[k] = EvalAmpShaper(u, std::fabs(u) * 0.01f + 0.001f, mFx.stageParams[0]);
    }
    const AmpRatings rating =
        RateAmpCurve(cx, cy, 64, S[VuskFx::kSmoothing], S[VuskFx::kAmpAmount],
                     S[VuskFx::kEmphasisGain], S[VuskFx::kEmphasisCompensate]);

    auto norm = [&](int i) {
        const Param& p = mFx.params[size_t(i)];
        return p.ToNormalized(p.value);
    };
    char code[7];
    MakeDesignCode(code, norm(VuskFx::kHardClip), norm(VuskFx::kSmoothing),
                   norm(VuskFx::kEmphasisGain), norm(VuskFx::kBias), norm(VuskFx::kRectify));
    // Below the ratings, the emphasis response box.
    const IRECT box = DrawDesignColumn(g, f, code,
                                       {{"COLORATION", rating.coloration},
                                        {"ODD HARMONICS", rating.odd},
                                        {"EVEN HARMONICS", rating.even}},
                                       "EMPHASIS", 3.f);
    // Bounded before the cast, since converting an out-of-range float to int is undefined. Fewer
    // than two columns would divide by zero in i / (nx - 1).
    const int nx = std::max(int(Bounded(box.W(), 1e5f)), 0);
    if (nx >= 2) {
        Grow(mFreqs, size_t(nx));
        Grow(mGains, size_t(nx));
        Grow(mCurveX, size_t(nx));
        Grow(mCurveY, size_t(nx));
        // Growing the buffers may move their storage, so the pointers are taken afresh.
        cx = mCurveX.data();
        cy = mCurveY.data();
        // Logarithmic sweep from 55 Hz to 15 kHz, in cycles per sample; the middle column lies
        // near 908 Hz.
        for (int i = 0; i < nx; ++i)
            mFreqs[size_t(i)] =
                55.f * std::exp(float(i) / float(nx - 1) * std::log(272.727f)) / rate;
        mFx.GetFilterResponse(mFreqs.data(), mGains.data(), nx, 1, true, 0);
        const float mid = (box.T + box.B) / 2.f;
        for (int i = 0; i < nx; ++i) {
            cx[i] = box.L + box.W() * float(i) / float(nx - 1);
            // The floor stops a zero gain at -100 dB. Half the box height stands for 30 dB, and a
            // non-finite gain is drawn on the 0 dB line.
            const float db = 20.f * std::log10(std::max(mGains[size_t(i)], 1e-5f));
            cy[i] = mid + (std::isfinite(db) ? db : 0.f) * (box.T - mid) / 30.f;
        }
        g.PathClipRegion(box);
        g.PathClear();
        DrawSmoothCurve(g, cx, cy, nx);
        g.PathStroke(IPattern(f.dataA), 1.5f);
        // While this parameter is the current one, a fainter trace shows the response inverted and
        // scaled: +12 dB at 50 % becomes -6 dB. It rewrites cy in place, so the main trace must be
        // stroked first.
        if (mParamIdx == VuskFx::kEmphasisCompensate) {
            const float c = mPlugin->mFx.smoothed[VuskFx::kEmphasisCompensate] / 100.f;
            for (int i = 0; i < nx; ++i) cy[i] = mid - (cy[i] - mid) * c;
            g.PathClear();
            DrawSmoothCurve(g, cx, cy, nx);
            g.PathStroke(IPattern(ColorScaleAlpha(f.dataA, 0.33f)), 1.5f);
        }
        // The captions and the diagram lie outside the box, so the clip goes back to the whole
        // view.
        g.PathClipRegion(IRECT(f.L, f.T, f.R, f.B));
    }

    // Captions of the diagram.
    const float osc1 = FastSin(mAmpPhase[0]) * 0.5f + 0.5f;
    const float osc2 = FastSin(mAmpPhase[1]) * 0.5f;
    const float freq = 200.f + 600.f * osc1;
    g.DrawText(IText(12.f, f.dataA, "mainFont", EAlign::Near, EVAlign::Top), "IN / OUT DIAGRAM",
               IRECT(f.L + 8.f, y0 + 6.f, f.L + 158.f, y0 + 30.f).GetRounded());
    char text[128];
    // The frequency is shown to the nearest 100 Hz, so 349 reads 300.
    std::snprintf(text, sizeof text, "FREQ: %d HZ   CREST: %.0f dB", int(freq / 100.f + 0.5f) * 100,
                  double(-6.f - 6.f * osc2));
    g.DrawText(IText(12.f, f.dataA, "mainFont", EAlign::Far, EVAlign::Bottom), text,
               IRECT(box.L - 158.f, box.B - 24.f, box.L - 8.f, box.B));

    // The test tone through the engine, carried from frame to frame.
    float* in = mTone.data();
    float* out = mToneOut.data();
    for (int i = 0; i < 256; ++i) {
        // The phase carries over between frames, so a change of frequency bends the tone without a
        // jump.
        mAmpTonePhase = FiniteOrStart(mAmpTonePhase + freq / rate, 0.f);
        mAmpTonePhase -= std::floor(mAmpTonePhase);
        const float s = FastSin(mAmpTonePhase);
        // The shaping term vanishes at s = ±1, so the peak stays 0.7 for any osc2. Between the
        // peaks a positive osc2 lowers the wave: s = 0.5 with osc2 = 0.5 gives 0.219 instead of
        // 0.35.
        in[i] = 0.7f * s * (1.f + osc2 * (s * s - 1.f));
    }
    float* ins[1] = {in};
    float* outs[1] = {out};
    mFx.ProcessBlock(ins, outs, 1, 256);
    float peak = 0.f;
    for (int i = 0; i < 256; ++i) {
        out[i] = FiniteOrStart(out[i], 0.f);
        peak = std::max(peak, std::fabs(out[i]));
    }
    // The exponent lifts the target for quiet output, 0.1 to about 0.126, so once the level has
    // settled there a quiet tone is drawn somewhat smaller than a loud one.
    mAmpLevel = StepAmpLevel(mAmpLevel, std::pow(peak, 0.9f), dt);

    const float ccx = (f.L + x0) / 2.f, ccy = (f.T + f.B) / 2.f, hw = ccx - f.L;
    // A silent output lets the level sink toward 0; the floor keeps the
    // diagram's scale finite.
    const float level = std::max(mAmpLevel, 1e-6f);
    Grow(mCurveX, 512);
    float* pts = mCurveX.data();
    for (int i = 0; i < 256; ++i) {
        pts[2 * i] = ccx + hw * in[i];
        // The clamp keeps coordinates bounded while the level still lags behind a sudden rise in
        // output.
        pts[2 * i + 1] = ccy - 82.6f * std::clamp(out[i] / level, -1e4f, 1e4f);
    }
    g.PathClear();
    // Left open because the block need not end where the tone's cycle began; closing it would join
    // unrelated points.
    DrawSmoothClosedCurve(g, pts, 256, true);
    g.PathStroke(IPattern(ColorScaleAlpha(f.dataA, 0.5f)), 1.5f);
}
