// The Filter and Mix analysis views of ScopeWidget, and what the Amp and
// Speaker views share: the design code, ratings and response box of the
// right-hand column.

#include "plugin/shell/VuskPlugin.h"
#include "plugin/theme/ThemeText.h"
#include "ui/editor/analyser/AnalyserDrawing.h"
#include "ui/editor/analyser/ScopeWidget.h"
#include "ui/editor/spectral/SectionMeasures.h"
#include "ui/editor/spectral/SpectralMath.h"

#include <algorithm>
#include <cmath>

using namespace iplug::igraphics;

// Each character is centred in its own fixed-width cell, so the layout stays put whatever the
// glyph widths are. Drawing stops at the terminator or after six characters, and a shorter code
// leaves the remaining cells empty.
void ScopeWidget::DrawDesignCode(IGraphics& g, const Frame& f, const char* code, float x0,
                                 float y0) {
    static const float kCells[6] = {20.f, 20.f, 14.f, 18.f, 18.f, 18.f};
    const IText style(32.f, f.dataA, "bigFont", EAlign::Center, EVAlign::Middle);
    float x = x0;
    char one[2] = {0, 0};
    for (int i = 0; i < 6 && code[i]; ++i) {
        one[0] = code[i];
        g.DrawText(style, one, IRECT(x, y0, x + kCells[i], y0 + 28.f).GetRounded());
        x += kCells[i];
    }
}

// The box starts below the three rating rows and is at most 116 px high, cut down so that it ends
// 8 px above the frame's bottom. With y0 = 20 and f.B = 200 the height is 192 - 144 = 48.
IRECT ScopeWidget::ResponseBox(const Frame& f, float x0, float y0) const {
    const float yb = y0 + 124.f;
    const float h = std::min((f.B - 8.f) - yb, 116.f);
    return IRECT(x0, yb, x0 + 116.f, yb + h).GetRounded();
}

// Returns the rounded box so that the caller plots its curve in exactly the rectangle that was
// outlined.
IRECT ScopeWidget::DrawDesignColumn(IGraphics& g, const Frame& f, const char* code,
                                    const RatingRow (&ratings)[3], const char* responseTitle,
                                    float boxCorner) {
    const float x0 = DesignColumnLeft(f), y0 = DesignColumnTop(f);
    DrawDesignCode(g, f, code, x0, y0);
    for (int i = 0; i < 3; ++i)
        DrawRatingBar(g, ratings[i].label, x0, y0 + 32.f + 28.f * float(i), ratings[i].value,
                      f.dataA);
    const IRECT box = ResponseBox(f, x0, y0);
    g.DrawRoundRect(f.dataA, box, boxCorner, nullptr, 1.f);
    g.DrawText(IText(12.f, f.dataA, "mainFont", EAlign::Far, EVAlign::Top), responseTitle,
               box.GetPadded(-2.f));
    return box;
}

void ScopeWidget::DrawFilterView(IGraphics& g, const Frame& f) {
    const float W = f.R - f.L;
    // The width is capped before the conversion to int, and a negative width becomes 0, which the
    // next line turns away.
    const int w = std::max(int(Bounded(W, 1e5f)), 0);
    if (w < 1 || !mPlugin) return;
    // The buffers grow before their pointers are taken, because a resize can move the storage.
    // mGains holds two curves back to back: w values for g0, then w for g1.
    Grow(mFreqs, size_t(w));
    Grow(mGains, size_t(w) * 2);
    Grow(mCurveX, size_t(w));
    const float residue = mPlugin->mFx.params[VuskFx::kResidueMix].value / 100.f;
    // The private engine designs at its own rate: frequencies are normalised
    // by it, so the analog curves sit at their frequencies at any plug-in rate.
    const float rate = EngineRate();
    for (int x = 0; x < w; ++x) mFreqs[size_t(x)] = XToFreq(float(x), W) / rate;
    mFx.ProcessBlock(nullptr, nullptr, 1, 0);
    float* g0 = mGains.data();
    float* g1 = mGains.data() + w;
    mFx.GetFilterResponse(mFreqs.data(), g0, w, 0, true, 0);
    // Gains here are powers, so the rest of the signal is 1 - g0 and the residue amount counts
    // squared. With g0 = 0.75 and residue = 0.5 this gives 0.25 * 0.25 = 0.0625, about -12 dB.
    for (int x = 0; x < w; ++x) g1[x] = (1.f - g0[x]) * residue * residue;

    const float cy = (f.T + f.B) / 2.f;
    // Negative, because y grows downwards. The height spans 40 dB with 0 dB at the centre, the
    // same scale as DrawGrid uses for this view, so curve and grid lines agree.
    const float pxPerDb = (f.T - f.B) / 40.f;
    for (int curve = 0; curve < 2; ++curve) {
        const float* gain = curve == 0 ? g0 : g1;
        const IColor colour = curve == 0 ? f.dataA : f.inputA;
        auto buildPath = [&] {
            g.PathClear();
            for (int x = 0; x < w; ++x) {
                const float db = 10.f * std::log10(std::max(gain[x], 0.001f));
                // std::max lets a NaN gain through, so a non-finite level is caught here and put
                // just below the frame, where very low levels are held too.
                const float yv = std::isfinite(db) ? cy + db * pxPerDb : f.B + 4.f;
                const float y = std::min(yv, f.B + 4.f);
                if (x == 0)
                    g.PathMoveTo(f.L + float(x), y);
                else
                    g.PathLineTo(f.L + float(x), y);
            }
        };
        buildPath();
        g.PathLineTo(f.R, f.B + 4.f);
        g.PathLineTo(f.L, f.B + 4.f);
        g.PathClose();
        g.PathFill(IPattern::CreateLinearGradient(
            0.f, cy, 0.f, f.B - (f.B - f.T) / 16.f,
            {IColorStop(colour, 0.f), IColorStop(ColorScaleAlpha(colour, 0.01f), 1.f)}));
        // The path is built again because the filled one was closed along the bottom, and the
        // stroke must follow the curve alone.
        buildPath();
        g.PathStroke(IPattern(colour), 1.5f);
    }
}

void ScopeWidget::DrawMixView(IGraphics& g, const Frame& f) {
    if (!mPlugin) return;
    const VuskFx& fx = mPlugin->mFx;
    const IText caption(12.f, f.dataA, "mainFont", EAlign::Near, EVAlign::Middle);
    // The flux strip takes a quarter of the inner height, at most 80 px. A frame 256 px high gives
    // 240 / 4 = 60, and the square above gets what is left.
    const float boxH = std::min(std::floor(((f.B - 8.f) - (f.T + 8.f)) / 4.f + 0.5f), 80.f);
    const float yTop = (f.B - 8.f) - 8.f - boxH - 16.f;
    int countA = 0, countS = 0;
    for (int32_t group : fx.fluxGroups) {
        countA += group == 1;
        countS += group == 2;
    }
    if (countA + countS > 0) {
        // Both groups share one pitch, so their dots are equally spaced. The check above keeps the
        // divisor from being zero.
        const float pitch = ((f.R - 8.f) - (f.L + 8.f) - 16.f) / float(countA + countS);
        const float rd = std::max(0.33f * pitch, 1.f);
        // Slot 0 is a filler, so that group numbers 1 and 2 index these arrays directly.
        const float xs[3] = {0.f, f.L + 8.f, f.L + 8.f + 16.f + float(countA) * pitch};
        const int counts[3] = {0, countA, countS};
        for (int group = 1; group <= 2; ++group) {
            g.DrawText(caption, group == 1 ? "AMP FLUX" : "SPEAKER FLUX",
                       IRECT(xs[group], yTop, xs[group] + 120.f, yTop + 16.f).GetRounded());
            const float x2 = xs[group] + float(counts[group]) * pitch;
            g.DrawLine(f.dataA, xs[group], yTop + 16.f, x2, yTop + 16.f, nullptr, 1.f);
            g.DrawLine(f.dataA, xs[group], yTop + 16.f + boxH, x2, yTop + 16.f + boxH, nullptr,
                       1.f);
        }
        const float flux = fx.params[VuskFx::kFlux].value / 100.f;
        const float scale[3] = {0.f, fx.params[VuskFx::kFluxScaleAmp].value,
                                fx.params[VuskFx::kFluxScaleSpeaker].value};
        const IColor dot = ColorScaleAlpha(f.dataA, 0.5f);
        int k[3] = {0, 0, 0};
        const size_t entries = std::min(fx.fluxParams.size(), fx.fluxGroups.size());
        for (size_t j = 0; j < entries; ++j) {
            const int p = fx.fluxParams[j], group = fx.fluxGroups[j];
            // Both indices are checked before they are used. A skipped entry does not advance its
            // group's counter, so the dots drawn stay side by side.
            if (group < 1 || group > 2 || p < 0 || p >= VuskFx::kNumParams) continue;
            const Param& param = fx.params[size_t(p)];
            const float nv = param.ToNormalized(param.value);
            const float depth = flux * scale[group];
            const float x = xs[group] + (float(k[group]) + 0.5f) * pitch;
            for (const float offset : {fx.fluxOffsetL[p], fx.fluxOffsetR[p]}) {
                // The offset moves the normalised value and the clamp keeps the dot in the strip.
                // With depth 0.2, offset 0.5 and nv 0.7 the dot sits at 0.8 of the height.
                const float v = std::clamp(FiniteOrStart(depth * offset + nv, 0.f), 0.f, 1.f);
                g.FillCircle(dot, x, yTop + 16.f + boxH - boxH * v, rd);
            }
            ++k[group];
        }
    }

    const float S = (yTop - 16.f) - (f.T + 24.f);
    const float sx = (f.L + 8.f + f.R - 8.f) / 2.f - S / 2.f;
    const IRECT sq = IRECT(sx, f.T + 24.f, sx + S, f.T + 24.f + S).GetRounded();
    g.DrawText(caption, "IN/OUT DYNAMICS", IRECT(sq.L, f.T + 8.f, sq.R, f.T + 24.f));
    const IColor gridC = ColorScaleAlpha(f.dataA, 0.1f);
    for (int i = 0; i <= 4; ++i) {
        const float y = std::floor(sq.T + float(i) * (sq.B - sq.T) / 4.f);
        g.DrawLine(gridC, sq.L, y, sq.R, y, nullptr, 1.f);
        const float x = std::floor(sq.L + float(i) * (sq.R - sq.L) / 4.f);
        g.DrawLine(gridC, x, sq.T, x, sq.B, nullptr, 1.f);
    }
    // The diagonal marks equal input and output levels.
    g.DrawLine(gridC, sq.L, sq.B, sq.R, sq.T, nullptr, 1.f);

    // Energy is summed over all channels from f.start to f.w. This view does not move mReadPos, so
    // the window can reach back as far as half a ring.
    if (f.w > f.start && f.nch > 0) {
        double ein = 0.0, eout = 0.0;
        for (int64_t pos = f.start; pos < f.w; ++pos) {
            for (int c = 0; c < f.nch; ++c) {
                const double vi = RingAt(f.in[c], f.ringLen, pos);
                const double vo = RingAt(f.out[c], f.ringLen, pos);
                ein += vi * vi;
                eout += vo * vo;
            }
        }
        const int64_t m = (f.w - f.start) * f.nch;
        // Both sums are divided over the same sample count, so the two axes compare directly: a
        // dot below the diagonal means the output is quieter than the input.
        const float xIn = LevelToUnit(ein, m), yOut = LevelToUnit(eout, m);
        g.FillCircle(f.dataA, sq.L + (sq.R - sq.L) * xIn, sq.B - (sq.B - sq.T) * yOut, 4.f);
    }
}
