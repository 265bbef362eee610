// The Speaker analysis view of ScopeWidget: a wire-frame cabinet in
// perspective whose drivers' dust caps move with the output, the design code,
// three ratings of the private engine's speaker impulse response, and that
// response's frequency response.

#include "core/util/Random.h"
#include "plugin/shell/VuskPlugin.h"
#include "plugin/theme/ThemeText.h"
#include "ui/editor/analyser/AnalyserDrawing.h"
#include "ui/editor/analyser/ScopeWidget.h"
#include "ui/editor/spectral/SectionMeasures.h"
#include "ui/editor/spectral/SpectralMath.h"

#include <algorithm>
#include <cmath>

using namespace iplug::igraphics;

void ScopeWidget::DrawSpeakerView(IGraphics& g, const Frame& f) {
    if (!mPlugin) return;
    const float dt = float(f.step.dt);
    // S points into the engine's own array rather than at a copy, so the reads after ProcessBlock
    // below see what that block left there.
    const float* S = mFx.smoothed;

    mCamera.x = f.L + 0.3f * (f.R - f.L);
    mCamera.y = (f.T + f.B) / 2.f;

    // The sum a carries over from one dimension to the next, so with scales of zero or more dX <=
    // dY <= dZ. For size 1 and scales 99, 0, 99 the results are 0.75, 0.75 and 1.25.
    float a = 0.5f * S[VuskFx::kXScale] / 99.f;
    const float dX = (a + 0.25f) * S[VuskFx::kSize];
    a += 0.5f * S[VuskFx::kYScale] / 99.f;
    const float dY = (a + 0.25f) * S[VuskFx::kSize];
    a += 0.5f * S[VuskFx::kZScale] / 99.f;
    const float dZ = (a + 0.25f) * S[VuskFx::kSize];
    const float lx = S[VuskFx::kXLeak] / 99.f, ly = S[VuskFx::kYLeak] / 99.f,
                lz = S[VuskFx::kZLeak] / 99.f;
    const float leak2 = lx * lx + ly * ly + lz * lz;
    const float fid = S[VuskFx::kFidelity] / 100.f, refl = S[VuskFx::kReflection] / 100.f,
                pres = S[VuskFx::kPresence] / 100.f;

    auto normAt = [&](int i, float v) { return mFx.params[size_t(i)].ToNormalized(v); };
    // Six characters and the terminator, as DrawDesignCode expects.
    char code[7];
    MakeDesignCode(code, normAt(VuskFx::kSize, S[VuskFx::kSize]), fid, refl, pres,
                   normAt(VuskFx::kMidGain, S[VuskFx::kMidGain]));

    // A deeper cabinet gets a smaller zoom. The exponent is just short of -1, so it still looks a
    // little larger. The floor keeps the base of pow positive; dX = 0.75 gives a base of 1 and a
    // target of 0.5.
    const float target = 0.5f * std::pow(std::max(1.2f * dX + 0.1f, 1e-3f), -0.9f);
    mCabinetZoom = StepCabinetZoom(mCabinetZoom, target, dt);
    mCamera.zoom = 5.f * mCabinetZoom;
    mCamera.yaw = -0.15f * (1.f - pres);
    mCamera.pitch = 0.0625f - 0.08f * dX / (dX + 1.f);

    // The cabinet's corners and visible edges.
    float corners[16];
    // The bits of b choose the sides: bit 2 left or right, bit 1 bottom or top, bit 0 front or
    // back. Corner 6 is therefore the upper right one of the front face, and the even corners make
    // up that face.
    for (int b = 0; b < 8; ++b) {
        const float3 c{(float((b >> 2) & 1) - 0.5f) * dY, (float((b >> 1) & 1) - 0.5f) * dZ,
                       (float(b & 1) - 0.5f) * dX};
        float2 p;
        Project(p, c);
        corners[2 * b] = p.x, corners[2 * b + 1] = p.y;
    }
    g.PathClear();
    DrawIndexedPolyline(g, corners, {0, 4, 6, 2, 0});
    // The top shows when back corner 7 projects above front corner 6, and the side when corner 5
    // lies to the right of corner 4. The edge they share, 6 to 7, is drawn once.
    const bool top = corners[13] > corners[15], side = corners[10] > corners[8];
    if (top) DrawIndexedPolyline(g, corners, {2, 3, 7});
    if (side) DrawIndexedPolyline(g, corners, {4, 5, 7});
    if (top || side) DrawIndexedPolyline(g, corners, {6, 7});
    g.PathStroke(IPattern(f.dataA), 1.5f);

    // The drivers, their caps driven by the output.
    float v = 0.f;
    if (f.start != f.w && f.nch > 0) {
        float lo = 1000.f, hi = -1000.f;
        for (int64_t pos = f.start; pos < f.w; ++pos) {
            const float s = RingAt(f.out[0], f.ringLen, pos);
            lo = std::min(lo, s);
            hi = std::max(hi, s);
        }
        v = lo + (hi - lo) * float(Rand()) / 32767.f;
    }
    // Squeezes the sample into -1 to 1 without a hard limit: 0.5 gives 0.5, and 1 gives about
    // 0.67.
    const float vp = v / (std::fabs(v) + 0.5f);
    // The divisor makes both diameters together at most 0.8 of the cabinet's height, and the
    // larger one at most 0.8 of its width. Higher fidelity shrinks the second driver.
    const float R0 = 0.4f * std::min(dZ / (2.f - 0.666f * fid), dY);
    const float R1 = R0 * (1.f - 0.666f * fid);
    const float z0 = -dX / 2.f;
    for (int k = 0; k < 2; ++k) {
        const float rk = k == 0 ? R0 : R1;
        // The centres lie at -1.2 R1 and R0 + 0.2 R1, which leaves a gap of 0.4 R1 and centres the
        // pair on the cabinet.
        const float yk = float(k) * (R0 + 1.4f * R1) - 1.2f * R1;
        for (int ring = 0; ring < 2; ++ring) {
            // The outer ring lies on the front face. The cap is recessed behind it, and a positive
            // vp brings it forward and widens it.
            const float r = ring == 0 ? rk : rk / 4.f * (1.f + vp / 4.f);
            const float depth = ring == 0 ? z0 : z0 + rk / 4.f * (1.f - 0.6f * vp);
            float pts[32];
            for (int i = 0; i < 16; ++i) {
                const float t = float(i) / 16.f;
                float2 p;
                Project(p, float3{FastSin(t + 0.25f) * r, FastSin(t) * r + yk, depth});
                pts[2 * i] = p.x, pts[2 * i + 1] = p.y;
            }
            g.PathClear();
            DrawSmoothClosedCurve(g, pts, 16, false);
            g.PathStroke(IPattern(f.dataA), 1.5f);
        }
    }

    // The speaker's impulse response, measured and rated.
    mFx.Reset(dt > 1.f);
    float* h = mImpulse.data();
    std::fill(h, h + 1024, 0.f);
    h[0] = 1.f;
    mFx.smoothingHz = ViewSmoothingHz(dt);
    float* io[1] = {h};
    mFx.ProcessBlock(io, io, 1, 1024);
    for (int i = 0; i < 1024; ++i) h[i] = FiniteOrStart(h[i], 0.f);
    // The shape is measured before the tail is faded, so that the fade does not affect the
    // ratings.
    const ImpulseShape shape = MeasureImpulse(h, 1024);
    FadeImpulseTail(h, 1024);
    const SpeakerRatings rating = RateSpeaker(shape, S[VuskFx::kDamping], S[VuskFx::kReflection],
                                              leak2, S[VuskFx::kSpeakerAmount]);
    const IRECT box = DrawDesignColumn(
        g, f, code,
        {{"CHARACTER", rating.character}, {"TRANSIENT", rating.transient}, {"DECAY", rating.decay}},
        "FREQUENCY RESPONSE", 2.f);
    const int nb = mBandLayout.Count();
    float* m = mCurveY.data() + 1; // m[0 … nb − 1] at y[1 … nb]
    ComputeBands(h, 1024, m, true);
    bool finite = true;
    for (int b = 0; b < nb; ++b) finite = finite && std::isfinite(m[b]);
    // One band would make the divisor nb - 1 zero. Returning here also leaves the clip region
    // untouched.
    if (!finite || nb < 2) return; // nothing sound to draw
    float* x = mCurveX.data();
    float* y = mCurveY.data();
    const float cyBox = (box.T + box.B) / 2.f;
    for (int b = 0; b < nb; ++b) {
        x[b + 1] = box.L + box.W() * float(b) / float(nb - 1);
        // The box spans 48 dB with 0 dB at its centre, so a magnitude of 4, about 12 dB, lies a
        // quarter of the height above it.
        y[b + 1] = cyBox + (box.T - box.B) * 20.f * std::log10(y[b + 1] + 1e-9f) / 48.f;
    }
    // One point is extrapolated beyond each end to give the smooth curve neighbours for its first
    // and last bands.
    x[0] = 2.f * x[1] - x[2], y[0] = 2.f * y[1] - y[2];
    x[nb + 1] = 2.f * x[nb] - x[nb - 1], y[nb + 1] = 2.f * y[nb] - y[nb - 1];
    g.PathClipRegion(box);
    g.PathClear();
    DrawSmoothCurve(g, x, y, nb + 2);
    g.PathStroke(IPattern(f.dataA), 1.f);
    // Widens the clip to the whole frame again; otherwise later drawing would be cut to the box.
    g.PathClipRegion(IRECT(f.L, f.T, f.R, f.B));
}
