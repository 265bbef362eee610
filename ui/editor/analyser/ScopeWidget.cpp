/*
 * Draws an audio scope whose traces fade on a retained layer, over a background and grid that are
 * painted afresh each frame. Draw gathers timing, colours, scale and the capture window into a
 * Frame, then runs either one trace view or one section view. The section views work on a private
 * engine, mFx, which CopyParameters loads from the plug-in first. mReadPos carries the trace
 * position from frame to frame, so the window is fixed before a view moves it. The views share
 * scratch buffers and overwrite each other's contents. At the end Draw records what it showed, and
 * NextFrameCanDiffer compares against that record.
 */
#include "ui/editor/analyser/ScopeWidget.h"

#include "core/util/Clock.h"
#include "core/util/Random.h"
#include "plugin/shell/VuskPlugin.h"
#include "plugin/theme/StyleOwner.h"
#include "plugin/theme/ThemeText.h"
#include "ui/editor/analyser/AnalyserDrawing.h"
#include "ui/editor/spectral/SpectralMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace iplug::igraphics;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kN = ScopeWidget::kFftSize;
// How long traces, bands and the scale may go on moving after the last
// change: a full-alpha trace fades out within about a second.
constexpr double kSettleSeconds = 1.5;
const char* const kSectionNames[4] = {"Filter", "Amp", "Speaker", "Mix"};

// A theme colour by key without copying the key.
IColor ThemeColour(const StyleOwner& theme, const std::string& key, const IColor& fallback) {
    const auto it = theme.Colors().find(key);
    return it != theme.Colors().end() ? it->second : fallback;
}
float ThemeValue(const StyleOwner& theme, const std::string& key, float fallback) {
    const auto it = theme.Values().find(key);
    return it != theme.Values().end() ? it->second : fallback;
}

const IColor kNoColour(0, 0, 0, 0);
const IColor kDefaultColour(255, 150, 150, 150); // the theme store's colour for a missing key

// The result serves as a rate for bin spacing and level tracking, so a zero, negative or
// non-finite host rate is replaced.
float PluginRate(const VuskPlugin& p) {
    const double r = p.GetSampleRate();
    return std::isfinite(r) && r > 0.0 ? float(r) : 44100.f;
}

} // namespace

// Logarithmic axis over three decades, from 20 Hz at 0 to 20 kHz at w. With w = 300, 200 Hz lands
// at x = 100. The frequency must be above zero.
float ScopeWidget::FreqToX(float f, float w) {
    return std::log(f / 20.f) / (std::log(1000.f) / w);
}
// The inverse of FreqToX: with w = 300, x = 200 gives 2000 Hz.
float ScopeWidget::XToFreq(float x, float w) {
    return 20.f * std::exp(std::log(1000.f) / w * x);
}

// Sizes the scratch buffers up front, so that drawing seldom has to allocate. A null plug-in is
// accepted and leaves the parameter map empty.
ScopeWidget::ScopeWidget(VuskPlugin* plugin, const IRECT& bounds)
    : Widget(bounds, nullptr), mPlugin(plugin), mFft(kFftLog2, 2), mWork(kN, 0.f), mWindow(kN),
      mBandLayout(kN), mWaveLock(mFft) {
    // A Hann window scaled so that its weights add up to 1, which keeps levels independent of the
    // transform length.
    for (int i = 0; i < kN; ++i)
        mWindow[size_t(i)] = float((1.0 - std::cos(2.0 * kPi * i / kN)) / kN);
    for (auto& b : mBands) b.assign(size_t(mBandLayout.Count()), 0.f);
    // -1 marks a parameter whose group is null or matches none of the four section names.
    mParamSection.assign(plugin ? plugin->mFx.params.size() : 0, -1);
    for (size_t i = 0; i < mParamSection.size(); ++i) {
        const char* group = plugin->mFx.params[i].group;
        for (int s = 0; group && s < 4; ++s)
            if (std::strcmp(group, kSectionNames[s]) == 0) mParamSection[i] = s;
    }
    mFx.Init(44100.f, 1);
    mFx.smoothingHz = 20.f;

    // The two extra places are for the end points that the curves add on either side of the bands.
    const size_t bins = size_t(kN / 2 + 1), bands = size_t(mBandLayout.Count()) + 2;
    mBandScratch.assign(std::max(bins, bands), 0.f);
    // Twice the starting width, because the filter view keeps two gains per pixel column. Grow
    // covers a widget that becomes wider later.
    const size_t width = size_t(std::max(bounds.W(), 1.f)) * 2 + 8;
    mCurveX.assign(std::max({bands, width, size_t(kWaveLength), size_t(256)}), 0.f);
    mCurveY.assign(mCurveX.size(), 0.f);
    mGains.assign(width, 0.f);
    mFreqs.assign(width, 0.f);
    // Half a ring is the most that one frame's window can hold, so the XY buffers need no more.
    const size_t ringHalf = plugin && !plugin->mScopeIn[0].empty()
                                ? plugin->mScopeIn[0].size() / 2
                                : size_t(VuskPlugin::kScopeRingLength / 2);
    for (int c = 0; c < 2; ++c) {
        mXYx[c].assign(ringHalf, 0.f);
        mXYy[c].assign(ringHalf, 0.f);
        mXYarc[c].assign(ringHalf, 0.f);
    }
    mTone.assign(256, 0.f);
    mToneOut.assign(256, 0.f);
    mImpulse.assign(1024, 0.f);
}

ScopeWidget::~ScopeWidget() = default;

// Puts the last draw far in the past, so that the next frame is timed as one after a long pause
// instead of a continuation.
void ScopeWidget::OnResize() {
    mLastDrawTime = -100.0;
}

// Never shrinks, and new places are zero. Pointers taken before a call may be stale after it.
void ScopeWidget::Grow(std::vector<float>& v, size_t n) {
    if (v.size() < n) v.resize(n, 0.f);
}

// Yaw turns the x and z axes, then pitch the y and z axes; swapping the two would give another
// view. Dividing by depth plus camera distance makes farther points smaller, and y is flipped
// because screen y grows downwards.
void ScopeWidget::Project(float2& out, const float3& p) const {
    float3 q = p, tmp;
    Rotate2D(tmp, q, 0, 2, mCamera.yaw);
    Rotate2D(tmp, q, 1, 2, -mCamera.pitch);
    const float s = (mRECT.R - mRECT.L) * mCamera.zoom / (q.z + mCamera.distance);
    out.x = mCamera.x + q.x * s;
    out.y = mCamera.y - q.y * s;
}

// The power spectrum passes through mBandScratch, so out must be another buffer with room for one
// value per band.
void ScopeWidget::ComputeBands(const float* samples, int n, float* out, bool average) {
    mFft.PowerSpectrum(samples, mBandScratch.data(), n, true);
    mBandLayout.Magnitudes(mBandScratch.data(), out, average);
}

void ScopeWidget::ReadTheme(const StyleOwner& theme) {
    // The keys are static, so the strings are built once and not on every frame.
    static const std::string kBg = "scope_bg", kBorder = "scope_border", kGrid = "scope_grid",
                             kLeft = "scope_draw_left", kRight = "scope_draw_right",
                             kMono = "scope_draw_mono", kInput = "scope_draw_input",
                             kData = "scope_draw_data", kMix = "scope_bg_highlight_mix";
    static const std::string kHighlight[4] = {"highlightFilter", "highlightAmp", "highlightSpeaker",
                                              "highlightMix"};
    // Missing colours of the frame, grid and channels become transparent, while missing trace and
    // highlight colours become grey and stay visible.
    mTheme.bg = ThemeColour(theme, kBg, kNoColour);
    mTheme.border = ThemeColour(theme, kBorder, kNoColour);
    mTheme.grid = ThemeColour(theme, kGrid, kNoColour);
    mTheme.left = ThemeColour(theme, kLeft, kNoColour);
    mTheme.right = ThemeColour(theme, kRight, kNoColour);
    mTheme.mono = ThemeColour(theme, kMono, kDefaultColour);
    mTheme.input = ThemeColour(theme, kInput, kDefaultColour);
    mTheme.data = ThemeColour(theme, kData, kDefaultColour);
    for (int s = 0; s < 4; ++s)
        mTheme.highlight[s] = ThemeColour(theme, kHighlight[s], kDefaultColour);
    mTheme.highlightMix = ThemeValue(theme, kMix, 1.f);
}

void ScopeWidget::Draw(IGraphics& g) {
    ReadTheme(ThemeOf(g));
    const IRECT R = mRECT;
    g.PathClipRegion(R);

    Frame f{};
    // The step is made from the previous draw time, so that time must be replaced only afterwards.
    f.step = MakeFrameStep(SecondsSinceLoad(), mLastDrawTime);
    mLastDrawTime = SecondsSinceLoad();
    const float dt = float(f.step.dt), a = f.step.a;
    f.L = R.L, f.T = R.T, f.R = R.R, f.B = R.B;
    // One of the two selectors is always -1, so a trace view and a section view never draw in the
    // same frame.
    f.modeEff = mActive ? -1 : mMode;
    f.secEff = mActive ? mSection : -1;
    mFade = StepFade(mFade, mActive != 0, dt);

    IColor bg = mTheme.bg;
    if (mSection >= 0 && mSection < 4 && mFade > 0.f)
        bg = LerpColor(bg, mTheme.highlight[mSection], mTheme.highlightMix * mFade);
    g.FillRoundRect(bg, R, 4.f);
    g.DrawRoundRect(mTheme.border, R.GetPadded(-0.5f), 4.f, nullptr, 1.f);

    // Left, right and grid keep their plain colours, and the views scale them themselves. The
    // names ending in A already carry this frame's alpha.
    f.left = mTheme.left, f.right = mTheme.right, f.grid = mTheme.grid;
    f.monoA = ColorScaleAlpha(mTheme.mono, a);
    f.inputA = ColorScaleAlpha(mTheme.input, a);
    f.dataA = ColorScaleAlpha(mTheme.data, a);

    f.range = f.secEff == 0 ? 40.f : 70.f;
    // Negative, so that higher levels lie higher up. A height of 350 px with a range of 70 dB
    // gives -5 px per dB.
    f.pxPerDb = (f.T - f.B) / f.range;
    mTopDb = FiniteOrStart(mTopDb, 0.f);
    f.top = f.secEff == 0 ? f.range / 2.f : mTopDb;
    // Drawn before the layer is opened, so the grid is not subject to the fading and cannot pile
    // up in it.
    DrawGrid(g, f);

    if (!g.CheckLayer(mLayer))
        g.StartLayer(this, R, true);
    else
        g.ResumeLayer(mLayer);
    // DstOut takes away a share of what the layer already holds, which makes older traces fade. A
    // step of 0.25 gives alpha 63, so about three quarters remain.
    const IBlend erase(EBlend::DstOut, 1.f);
    g.FillRect(IColor(int(f.step.step * 255.f), 0, 0, 0), R, &erase);

    // Ring variables. A ring of length 0 is never read; a second channel
    // beyond the rings is not there.
    VuskPlugin* p = mPlugin;
    f.ringLen = p ? int64_t(p->mScopeIn[0].size()) : 0;
    f.nch = p && f.ringLen > 0 ? std::min<int>(p->mNumChannels, 2) : 0;
    for (int c = 0; c < 2; ++c) {
        const bool ok = p && int64_t(p->mScopeIn[c].size()) >= f.ringLen &&
                        int64_t(p->mScopeOut[c].size()) >= f.ringLen;
        // A short ring lowers the channel count to its own index: if channel 1 is short one
        // channel remains, and if channel 0 is short none does.
        if (!ok && c < f.nch) f.nch = c;
        f.in[c] = ok ? p->mScopeIn[c].data() : nullptr;
        f.out[c] = ok ? p->mScopeOut[c].data() : nullptr;
    }
    // The write position is read once, so that all views of this frame agree on where the audio
    // ends.
    f.w = p ? ReadCapture(p->mScopeWritePos) : 0;
    // Continues from the last read position but goes back at most half a ring. After a long pause
    // the older samples are skipped.
    f.start = std::max(mReadPos, f.w - f.ringLen / 2);
    f.rate = p ? PluginRate(*p) : 44100.f;

    // Mode 3 has no legend because its two traces are the input and output pairs, not left and
    // right.
    if (mShowLegend && f.modeEff >= 0 && f.modeEff <= 2 && f.nch == 2) DrawLegend(g, f);

    const float topBefore = mTopDb;
    switch (f.modeEff) {
    case 0:
        DrawWave(g, f);
        break;
    case 1:
        DrawSpectrum(g, f);
        break;
    case 2:
    case 3:
        DrawXY(g, f);
        break;
    default:
        break;
    }

    // Must run before the section views, which measure mFx, and after the channel count is
    // settled, which decides the offsets to copy.
    CopyParameters(f);
    switch (f.secEff) {
    case 0:
        DrawFilterView(g, f);
        break;
    case 1:
        DrawAmpView(g, f);
        break;
    case 2:
        DrawSpeakerView(g, f);
        break;
    case 3:
        DrawMixView(g, f);
        break;
    default:
        break;
    }

    mLayer = g.EndLayer();
    g.DrawLayer(mLayer);

    // What this frame showed, and how long what it drew goes on changing.
    const bool changed = f.w != mShown.w || mMode != mShown.mode || mSection != mShown.section ||
                         mParamIdx != mShown.paramIdx || mActive != mShown.active ||
                         mShowLegend != mShown.legend || R != mShown.rect ||
                         std::fabs(mTopDb - topBefore) * std::fabs(f.pxPerDb) > 0.01f;
    // Each change pushes the deadline out again, so redraws stop 1.5 seconds after the last one.
    if (changed || f.step.step >= 1.f) mShown.settleUntil = mLastDrawTime + kSettleSeconds;
    mShown.w = f.w;
    mShown.mode = mMode, mShown.section = mSection, mShown.paramIdx = mParamIdx;
    mShown.active = mActive, mShown.legend = mShowLegend, mShown.rect = R;
}

// Makes Draw's comparisons without drawing. The state is compared directly, because it may have
// been altered since the last frame, and the deadline then covers traces that are still fading.
bool ScopeWidget::NextFrameCanDiffer() const {
    if (mActive || mFade > 0.f) return true; // views animate; the tint fades
    if (mMode != mShown.mode || mSection != mShown.section || mParamIdx != mShown.paramIdx ||
        mActive != mShown.active || mShowLegend != mShown.legend || mRECT != mShown.rect)
        return true;
    if (mPlugin && ReadCapture(mPlugin->mScopeWritePos) != mShown.w) return true;
    return SecondsSinceLoad() < mShown.settleUntil;
}

void ScopeWidget::DrawGrid(IGraphics& g, const Frame& f) {
    const float W = f.R - f.L;
    if (f.modeEff == 1 || f.secEff == 0) {
        const float gStep = f.modeEff == 1 ? 20.f : 12.f;
        // Bounded, so that the loop's integer bounds are always defined.
        const int i0 = int(std::ceil(Bounded((f.top - f.range) / gStep, 1000.f)));
        const int i1 = int(std::ceil(Bounded(f.top / gStep, 1000.f)));
        char text[32];
        for (int i = i0; i < i1; ++i) {
            const float y = f.T + (float(i) * gStep - f.top) * f.pxPerDb;
            // Lines fade out within 32 px of the top and bottom, so that they do not pop in and
            // out as the scale moves. At 16 px the alpha is half.
            const IColor c =
                ColorScaleAlpha(f.grid, std::min(std::min(f.B - y, y - f.T) / 32.f, 1.f));
            g.DrawLine(c, f.L, y, f.R, y, nullptr, 1.f);
            std::snprintf(text, sizeof text, "%.0f", double(float(i) * gStep));
            g.DrawText(IText(14.f, c, "mainFont", EAlign::Near, EVAlign::Middle), text,
                       IRECT(f.L + 2.f, y - 16.f, f.L + 34.f, y));
        }
        // Lines at 100 Hz, 1 kHz and 10 kHz; the comparison with 999 gives 1000 itself the k
        // label.
        for (float fr = 100.f; fr < 20000.f; fr *= 10.f) {
            const float x = f.L + FreqToX(fr, W);
            g.DrawLine(f.grid, x, f.T, x, f.B, nullptr, 1.f);
            if (fr > 999.f)
                std::snprintf(text, sizeof text, "%.0fk", double(fr / 1000.f));
            else
                std::snprintf(text, sizeof text, "%.0f", double(fr));
            g.DrawText(IText(14.f, f.grid, "mainFont", EAlign::Near, EVAlign::Middle), text,
                       IRECT(x + 2.f, f.B - 16.f, x + 34.f, f.B));
        }
    } else if (mSection < 0) {
        const float cy = (f.T + f.B) / 2.f, cx = (f.L + f.R) / 2.f;
        // Mode 1 is handled by the branch above. The XY modes need both axes, the waveform only
        // the zero line.
        if (mMode == 0 || mMode == 2 || mMode == 3)
            g.DrawLine(f.grid, f.L, cy, f.R, cy, nullptr, 1.f);
        if (mMode == 2 || mMode == 3) g.DrawLine(f.grid, cx, f.T, cx, f.B, nullptr, 1.f);
    }
}

void ScopeWidget::DrawLegend(IGraphics& g, const Frame& f) {
    const float alpha = std::pow(f.step.a, 1.2f);
    for (int side : {-1, 1}) {
        const float s = float(side);
        const IColor c = ColorScaleAlpha(side < 0 ? f.left : f.right, alpha);
        // The letter boxes mirror each other about f.L + 46. On the left x1 = 34.8 exceeds x2 =
        // 18.8 (from f.L), so min and max put the edges in order.
        const float x1 = f.L + 46.f + 11.2f * s, x2 = f.L + 46.f + 27.2f * s;
        const IRECT box =
            IRECT(std::min(x1, x2), f.T + 8.f, std::max(x1, x2), f.T + 24.f).GetRounded();
        g.DrawText(IText(14.f, c, "mainFont", EAlign::Center, EVAlign::Middle),
                   side < 0 ? "L" : "R", box);
        g.FillCircle(c, f.L + 46.f + 3.2f * s, f.T + 16.f, 8.f);
    }
}

void ScopeWidget::DrawWave(IGraphics& g, const Frame& f) {
    if (f.nch < 1) return;
    // Without an earlier position the newest kWaveLength samples are shown; after that the lock
    // chooses the start from the first input channel. All traces use that one start, so input and
    // output stay aligned.
    if (mReadPos < 0)
        mReadPos = f.w - kWaveLength;
    else
        mReadPos = mWaveLock.NextReadPos(f.in[0], f.ringLen, f.start, f.w);
    // There is one step fewer than there are samples, so the last sample lands on the right edge.
    const float dx = (f.R - f.L) / float(kWaveLength - 1);
    // The gain is negative, so a sample of +1 reaches the top edge.
    const float cy = (f.T + f.B) / 2.f, gain = -(f.B - f.T) / 2.f;
    for (int pass = 0; pass < 2; ++pass) {
        for (int c = 0; c < f.nch; ++c) {
            const CaptureSample* ring = pass == 0 ? f.in[c] : f.out[c];
            g.PathClear();
            g.PathMoveTo(f.L, cy + gain * RingAt(ring, f.ringLen, mReadPos));
            for (int k = 1; k < kWaveLength; ++k)
                g.PathLineTo(f.L + float(k) * dx,
                             cy + gain * RingAt(ring, f.ringLen, mReadPos + k));
            const IColor base = pass == 0 ? f.inputA : (c == 0 ? f.left : f.right);
            g.PathStroke(IPattern(ColorScaleAlpha(base, f.step.a)), 1.5f, TraceStrokeOptions());
        }
    }
}

void ScopeWidget::DrawSpectrum(IGraphics& g, const Frame& f) {
    const float dt = float(f.step.dt);
    const float binHz = f.rate / float(kN);
    const int nb = mBandLayout.Count();
    float* tmp = mCurveY.data(); // band magnitudes of this pass, before the curve needs it
    for (int pass = 0; pass < 2; ++pass) {
        for (int c = 0; c < f.nch; ++c) {
            // Takes the kN samples that end at the write position and applies the window while
            // copying.
            ReadRing(pass == 0 ? f.in[c] : f.out[c], f.ringLen, f.w - kN, mWork.data(), kN,
                     mWindow.data());
            ComputeBands(mWork.data(), kN, tmp, true);
            // Each trace keeps two band states, the second four places after the first. The right
            // output channel, for example, uses 3 and 7. Only the second is drawn.
            std::vector<float>& A = mBands[2 * pass + c];
            std::vector<float>& B = mBands[4 + 2 * pass + c];
            for (int b = 0; b < nb; ++b) StepBand(A[size_t(b)], B[size_t(b)], tmp[b], dt);
        }
    }
    float maxDb = -100.f;
    const float W = f.R - f.L;
    float* x = mCurveX.data();
    float* y = mCurveY.data();
    for (int pass = 0; pass < 2; ++pass) {
        for (int c = 0; c < f.nch; ++c) {
            const std::vector<float>& B = mBands[4 + 2 * pass + c];
            for (int b = 0; b < nb; ++b) {
                // Bands centred below 20 Hz would fall left of the frame and are held at its edge.
                // This also catches a centre of zero, whose logarithm is minus infinity.
                x[b + 1] = f.L + std::max(FreqToX(binHz * mBandLayout.Centre(b), W), 0.f);
                // The floor of 1e-10 is -200 dB and keeps a silent band finite.
                const float db = 20.f * std::log10(std::max(B[size_t(b)], 1e-10f));
                y[b + 1] = f.T + std::min((db - f.top) * f.pxPerDb, (f.B - f.T) + f.B);
                maxDb = std::max(maxDb, db);
            }
            // The first and last points are doubled to give the smooth curve its outer neighbours,
            // hence nb + 2 points.
            x[0] = x[1], y[0] = y[1];
            x[nb + 1] = x[nb], y[nb + 1] = y[nb];
            g.PathClear();
            DrawSmoothCurve(g, x, y, nb + 2);
            const IColor base = pass == 0 ? f.inputA : (c == 0 ? f.left : f.right);
            g.PathStroke(IPattern(ColorScaleAlpha(base, f.step.a)), 1.5f);
        }
    }
    // The scale moves only after drawing, so this frame's curves use the same top as the grid
    // already painted.
    mTopDb = StepTopDb(mTopDb, maxDb, dt);
}

void ScopeWidget::DrawXY(IGraphics& g, const Frame& f) {
    const float cx = (f.L + f.R) / 2.f, cy = (f.T + f.B) / 2.f;
    const float size = 0.35f * std::min(f.R - f.L, f.B - f.T);
    // At most half a ring per frame, and never more than the scratch holds.
    const int64_t n = std::clamp<int64_t>(f.w - f.start, 0, int64_t(mXYx[0].size()));
    const bool midSide = f.modeEff == 3;
    const XYLevelRates rates = MakeXYLevelRates(f.rate);
    const int entries = f.nch;
    if (entries >= 1) {
        for (int64_t j = 0; j < n; ++j) {
            const int64_t pos = f.start + j;
            float X[2] = {0.f, 0.f}, Y[2] = {0.f, 0.f};
            float peak = 0.f;
            for (int c = 0; c < entries; ++c) {
                if (midSide) {
                    // Entry 0 the input pair, entry 1 the output pair. With one
                    // channel the pair is that channel twice.
                    const CaptureSample* const* rings = c == 0 ? f.in : f.out;
                    const float r0 = RingAt(rings[0], f.ringLen, pos);
                    const float r1 = f.nch > 1 ? RingAt(rings[1], f.ringLen, pos) : r0;
                    // Side goes across and mid goes up. With r0 = 0.8 and r1 = 0.2 the point is
                    // (0.3, 0.5); equal channels give a vertical line.
                    X[c] = (r0 - r1) / 2.f;
                    Y[c] = (r0 + r1) / 2.f;
                } else {
                    X[c] = RingAt(f.in[c], f.ringLen, pos);
                    Y[c] = RingAt(f.out[c], f.ringLen, pos);
                }
                peak = std::max({peak, std::fabs(X[c]), std::fabs(Y[c])});
            }
            // The level follows the larger peak of all entries, so both are drawn at one scale and
            // keep their relative size. The floor stops silence from driving the level to zero,
            // which the next line divides by.
            mXYLevel = StepXYLevel(mXYLevel, std::max(peak, 0.001f), rates);
            const float scale = size / mXYLevel;
            for (int c = 0; c < entries; ++c) {
                const size_t jj = size_t(j);
                mXYx[c][jj] = cx + scale * X[c];
                mXYy[c][jj] = cy - scale * Y[c];
                // A running path length, so that the length of any piece below is a single
                // subtraction.
                mXYarc[c][jj] = j == 0
                                    ? 0.f
                                    : mXYarc[c][jj - 1] + std::hypot(mXYx[c][jj] - mXYx[c][jj - 1],
                                                                     mXYy[c][jj] - mXYy[c][jj - 1]);
            }
        }
        IColor colour[2];
        colour[0] = midSide ? f.inputA : f.left;
        colour[1] = midSide ? f.monoA : f.right;
        const IBlend over(EBlend::SrcOver, 1.f);
        // A twentieth of a device pixel: half of what the rasteriser allows
        // itself when it flattens a curve.
        const float flatness = 0.05f / g.GetDrawScale();
        int64_t i = 0;
        while (i < n - 4) {
            // Pieces are 8 to 16 samples long, each with its own alpha. The limit stops a piece at
            // index n - 2, and the loop condition leaves at least 3 samples for the last one.
            const int64_t len = std::min<int64_t>(Rand() % 9 + 8, n - 2 - i);
            const int64_t e = i + len;
            for (int c = 0; c < entries; ++c) {
                const size_t ii = size_t(i);
                const float d = mXYarc[c][size_t(e)] - mXYarc[c][ii];
                // A piece shorter than a pixel, as in silence, is drawn as a dot.
                if (d < 1.f) {
                    g.FillCircle(ColorScaleAlpha(colour[c], f.step.a * 0.5f), mXYx[c][ii],
                                 mXYy[c][ii], 1.f);
                } else {
                    g.PathClear();
                    DrawSmoothCurveWithin(g, &mXYx[c][ii], &mXYy[c][ii], long(len), flatness);
                    // Longer pieces are fainter, as with a fast beam: a length of 16 px halves the
                    // alpha.
                    g.PathStroke(IPattern(ColorScaleAlpha(colour[c], f.step.a / (1.f + d / 16.f))),
                                 1.5f, TraceStrokeOptions(), &over);
                }
            }
            i = e;
        }
    }
    // Two samples before the end, so the next frame overlaps this one slightly and the trace can
    // carry on.
    mReadPos = f.w - 2;
}

// Brings the private engine up to the plug-in's current values, so that the views can process test
// signals without touching the engine that plays the audio.
void ScopeWidget::CopyParameters(const Frame& f) {
    if (!mPlugin) return;
    VuskFx& src = mPlugin->mFx;
    // The shorter list sets the limit, so neither is read or written past its end.
    const size_t n = std::min(src.params.size(), mFx.params.size());
    for (size_t i = 0; i < n; ++i) mFx.params[i].SetValue(src.params[i].value);
    for (int c = 0; c < std::min(f.nch, 2); ++c)
        std::memcpy(c == 0 ? mFx.fluxOffsetL : mFx.fluxOffsetR,
                    c == 0 ? src.fluxOffsetL : src.fluxOffsetR, sizeof mFx.fluxOffsetL);
    // Overrides the switches just copied, so that only the selected section is on and is measured
    // alone. This relies on the four switches following kFilterOn in the order of kSectionNames.
    // With no section selected all are off.
    for (int s = 0; s < 4; ++s)
        mFx.params[size_t(VuskFx::kFilterOn + s)].SetValue(s == mSection ? 1.f : 0.f);
    mFx.fluxEnabled = 0;
}
