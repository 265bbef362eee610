#include "core/dsp/AmpStage.h"

#include "core/dsp/DspMath.h"
#include "core/dsp/LanePow.h"
#include "core/dsp/ParamIndex.h"
#include "core/dsp/SimdLanes.h"
#include "core/dsp/SimdPath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The four-lane shaper's helpers are always inlined: no D4 crosses a call,
// so the note on its calling convention without AVX does not apply.
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace {

// Stage slots carry the index of the parameter they derive from.
using enum ParamIndex::EParam;

float Soft(float v) noexcept {
    return v / (std::fabs(v) + 1.0f);
}

// The shaper's constants for the two lanes of a stretch (the channels).
struct ShapeLanes {
    float key[3][2]; // hardness, fold², rectify of each lane they were made from
    D2 m, A, B, C, D, mm, phi, rect, oddSign;
    bool fold, rectify; // some lane has the term
};

// The constants of the curve from hardness, fold² and rectify, lane by lane;
// a term is on where some lane has it.
template <typename DV, typename S>
ORVAT_ALWAYS_INLINE void MakeShapeConstants(DV hc, DV f2, DV rect, S& s) noexcept {
    s.rect = rect;
    s.phi = f2 * f2 * f2;
    s.m = 1.0 - hc;
    const DV K = s.m + 3.0;
    const DV invK = 1.0 / K;
    s.mm = Min(s.m, SplatD<DV>(1.0));
    s.A = (s.m + 4.5) * invK * invK;
    s.B = ((s.m + 9.0) * s.m + 27.0) * invK * invK * invK;
    s.C = K * K * K * K * (6.0 / 81.0);
    s.D = 2.0 / (1.0 - s.B);
    s.oddSign = 2.0 * s.rect - 1.0;
    s.fold = false;
    s.rectify = false;
    for (int l = 0; l < static_cast<int>(sizeof(DV) / sizeof(double)); ++l) {
        s.fold = s.fold || s.phi[l] != 0.0;
        s.rectify = s.rectify || s.rect[l] != 0.0;
    }
}

ORVAT_ALWAYS_INLINE void MakeShapeLanes(F4 hardness, F4 fold2, F4 rectify, ShapeLanes& s) noexcept {
    for (int c = 0; c < 2; ++c) {
        s.key[0][c] = hardness[c];
        s.key[1][c] = fold2[c];
        s.key[2][c] = rectify[c];
    }
    MakeShapeConstants(LowToDouble(hardness), LowToDouble(fold2), LowToDouble(rectify), s);
}

bool SameShapeLanes(const ShapeLanes& s, F4 hardness, F4 fold2, F4 rectify) noexcept {
    return s.key[0][0] == hardness[0] && s.key[1][0] == fold2[0] && s.key[2][0] == rectify[0] &&
           s.key[0][1] == hardness[1] && s.key[1][1] == fold2[1] && s.key[2][1] == rectify[1];
}

// The shaper's constants repeated for four lanes: lanes 0 to 3 take the
// constants of ShapeLanes lanes 0, 1, 0, 1 (two samples of two channels, or
// four samples of one channel, whose constants are the same in both lanes).
struct ShapeLanes4 {
    D4 m, A, B, C, D, mm, phi, rect, oddSign;
    bool fold, rectify;
};

ORVAT_ALWAYS_INLINE ShapeLanes4 Widen(const ShapeLanes& s) noexcept {
    auto w = [](D2 v) ORVAT_ALWAYS_INLINE_LAMBDA { return D4{v[0], v[1], v[0], v[1]}; };
    return {w(s.m),   w(s.A),    w(s.B),       w(s.C), w(s.D),   w(s.mm),
            w(s.phi), w(s.rect), w(s.oddSign), s.fold, s.rectify};
}

// The constants of four lanes, each from its own values.
ORVAT_ALWAYS_INLINE ShapeLanes4 MakeShapeLanes4(F4 hardness, F4 fold2, F4 rectify) noexcept {
    ShapeLanes4 s;
    MakeShapeConstants(ToDouble4(hardness), ToDouble4(fold2), ToDouble4(rectify), s);
    return s;
}

// Second antiderivative of the transfer curve at p, lane by lane.
// A term whose amount is 0 in one lane adds exactly nothing there.
template <typename DV, typename S>
ORVAT_ALWAYS_INLINE DV ShapeAntiderivative(const S& s, DV p) noexcept {
    const DV a = Abs(p);
    const DV e = Max(a - 1.0, SplatD<DV>(0.0));
    const DV lo = Min(a, SplatD<DV>(1.0));
    const DV e2 = e * e;
    const DV d1 = 2.0 * s.m * lo + 6.0;
    const DV d2 = s.D * e + s.C;
    DV f = (lo * lo * lo * d2 + e2 * e * d1) / (d1 * d2) + s.A * e + 0.5 * s.B * e2;
    if (s.fold)
        f += -s.phi * e2 * e2 / ((((e + 1.0) * (8.0 * s.m + 1.0) + e2) * 2.0 * s.phi) + e + 1.0);
    f *= Select(p < 0.0, s.oddSign, SplatD<DV>(1.0));
    if (s.rectify) f += -s.rect * s.mm * a * a * a / (6.0 * (s.mm + a));
    return f;
}

// The antiderivative at the three points x − h, x, x + h, combined into the
// second difference over h², on lanes 0 and 1 (the result repeats them in
// lanes 2 and 3).
ORVAT_ALWAYS_INLINE F4 ShapeBothLanes(const ShapeLanes& s, F4 x, F4 h) noexcept {
    const F4 pf[3] = {x - h, x, x + h};
    D2 F[3];
    for (int k = 0; k < 3; ++k) F[k] = ShapeAntiderivative(s, LowToDouble(pf[k]));
    return DoubleToLow((F[0] + F[2] - 2.0 * F[1]) / LowToDouble(h * h));
}

// The same on all four lanes: in four-double registers where the build has
// them (kWide), else as two halves.
template <bool kWide>
ORVAT_ALWAYS_INLINE F4 ShapeFourLanes(const ShapeLanes& s, const ShapeLanes4& s4, F4 x,
                                      F4 h) noexcept {
    if constexpr (kWide) {
        const F4 pf[3] = {x - h, x, x + h};
        D4 F[3];
        for (int k = 0; k < 3; ++k) F[k] = ShapeAntiderivative(s4, ToDouble4(pf[k]));
        return ToFloat4((F[0] + F[2] - 2.0 * F[1]) / ToDouble4(h * h));
    } else {
        const F4 lo = ShapeBothLanes(s, x, h);
        const F4 hi = ShapeBothLanes(s, F4{x[2], x[3], x[2], x[3]}, F4{h[2], h[3], h[2], h[3]});
        return F4{lo[0], lo[1], hi[0], hi[1]};
    }
}

// Lanes 0 and 1 from two channels' values, repeated in lanes 2 and 3.
inline F4 Pair(float a, float b) noexcept {
    return F4{a, b, a, b};
}

// A full group of the shaper's lanes from per-sample values (each holding
// its channels in lanes 0 and 1, repeated in 2 and 3; at(k) is sample k of
// the group's): two samples of two channels, or four samples of one channel.
template <typename At> ORVAT_ALWAYS_INLINE F4 GatherGroup(bool oneChannel, At at) noexcept {
    if (oneChannel) return F4{at(0)[0], at(1)[0], at(2)[0], at(3)[0]};
    const F4 a = at(0), b = at(1);
    return F4{a[0], a[1], b[0], b[1]};
}

// The group's results back to its samples in the same layout (put(k, v)
// stores sample k's).
template <typename Put>
ORVAT_ALWAYS_INLINE void ScatterGroup(bool oneChannel, F4 v, Put put) noexcept {
    if (oneChannel) {
        for (int k = 0; k < 4; ++k) put(k, Splat4(v[k]));
    } else {
        put(0, Pair(v[0], v[1]));
        put(1, Pair(v[2], v[3]));
    }
}

} // namespace

void AmpState::Clear() noexcept {
    *this = AmpState{};
}

bool AmpState::IsFinite() const noexcept {
    const float fields[] = {dcBlock, corrYU, powerU, envFast, envSlow,  prevU,
                            slope,   dcOut,  meanU,  lowU,    powerDev, powerLow};
    static_assert(sizeof fields == sizeof(AmpState), "every field is checked");
    for (const float v : fields)
        if (!std::isfinite(v)) return false;
    return true;
}

float EvalAmpShaper(float x, float h, const float* stage) noexcept {
    ShapeLanes shape;
    MakeShapeLanes(Splat4(stage[kHardClip]), Splat4(stage[kFold]), Splat4(stage[kRectify]), shape);
    return ShapeBothLanes(shape, Splat4(x), Splat4(h))[0];
}

float ComputeAmpTargets(const AmpTargetInput& in, const AmpState& state, float* T, float* autoGain,
                        AmpOperatingPointMemo* memo) noexcept {
    const float* S = in.smoothed;
    const float* F = in.flux;
    const float* P = in.params;

    const float d = std::exp(kDbToGain * S[kDrive]);
    const float e = 6.0f * F[kEmphasisGain] + S[kEmphasisGain];
    const float hc = std::clamp(S[kHardClip] / 100.0f + F[kHardClip], 0.0f, 1.0f);
    const float db = 0.1f * F[kDynBias] + S[kDynBias] / 100.0f;
    const float b = S[kBias] / 100.0f + F[kBias];
    const float rect = S[kRectify] / 100.0f;
    const float fold = S[kFold] / 100.0f;

    T[kFold] = fold * fold;
    T[kDynBias] = db;
    T[kBias] = b;
    T[kHardClip] = 0.99f * hc;
    T[kRectify] = rect;
    T[kEmphasisCenter] =
        (Soft(0.2f * F[kEmphasisCenter]) + 1.0f) * S[kEmphasisCenter] / in.sampleRate;
    T[kEmphasisGain] = e;
    T[kEmphasisWidth] = (Soft(0.2f * F[kEmphasisWidth]) + 1.0f) * S[kEmphasisWidth];

    // The operating point that bias and dynamic bias set; its output is the
    // DC that the audio step subtracts.
    const float x0 = db * state.envSlow * d + b;
    // Compared bit for bit: the same bits give the same output.
    const float key[4] = {x0, T[kHardClip], T[kFold], T[kRectify]};
    float dc;
    if (memo && memo->valid && std::memcmp(key, memo->key, sizeof key) == 0) {
        dc = memo->dc;
    } else {
        dc = EvalAmpShaper(x0, std::fabs(x0) * 0.01f + 1e-7f, T);
        if (memo) {
            std::memcpy(memo->key, key, sizeof key);
            memo->dc = dc;
            memo->valid = true;
        }
    }

    // Automatic level: 0 leaves it, 1 corrects by at most the first step, 2 divides by the drive.
    const float table[3] = {1.0f, std::min(1.0f, (0.2f * d + 1.0f) * 0.2f / (0.2f * d)), 1.0f / d};
    const int i = std::min(static_cast<int>(S[kAutoGain]), 1);
    const float ag = table[i] + (table[i + 1] - table[i]) * (S[kAutoGain] - static_cast<float>(i));
    *autoGain = ag;

    const float soft = 1.0f - 0.99f * hc;
    T[kDrive] = ((fold + 1.0f) * soft + 1.0f) * d;
    T[kOutGain] = std::exp(kDbToGain * S[kOutGain]) * ((0.7f * fold + 1.0f) * rect + 1.0f) *
                  (soft * fold + 1.0f) * ag;

    // Balance takes the amp away from channel 0 for positive values and from
    // channel 1 for negative ones; mono ignores it.
    const float sgn = in.nChannels == 2 ? (in.channel == 0 ? -1.0f : 1.0f) : 0.0f;
    T[kAmpAmount] =
        std::min(2.0f, std::min(1.0f, sgn * S[kBalance] / 100.0f + 1.0f) * S[kAmpAmount]) *
        (P[kAmpOn] > 0.0f ? 1.0f : 0.0f);
    T[kDynamics] = -S[kDynamics] / 100.0f * P[kGlobalOn];
    return dc;
}

void DesignAmpEmphasis(FilterSection& pre, FilterSection& post, const float* T,
                       const float* smoothed, bool jump, AmpEmphasisMemo& memo) noexcept {
    const float inputs[5] = {T[kEmphasisGain], T[kAmpAmount], T[kEmphasisWidth], T[kEmphasisCenter],
                             smoothed[kEmphasisCompensate]};
    FilterSection* sections[2] = {&pre, &post};
    auto holds = [&] {
        for (int i = 0; i < 2; ++i)
            if (std::memcmp(memo.targets[i], sections[i]->target, sizeof memo.targets[i]) != 0)
                return false;
        return true;
    };
    if (!jump && memo.valid && std::memcmp(inputs, memo.inputs, sizeof inputs) == 0 && holds())
        return;
    const float G = T[kEmphasisGain] * T[kAmpAmount];
    const float k = 4.0f / T[kEmphasisWidth] + 1.0f;
    const float Q = QFromOctaves(T[kEmphasisWidth]);
    pre.DesignPeak(T[kEmphasisCenter], std::exp(G * kDbToGain), Q, std::exp(-G / k * kDbToGain),
                   0.0f, jump);
    const float Gp = -smoothed[kEmphasisCompensate] / 100.0f * G;
    post.DesignPeak(T[kEmphasisCenter], std::exp(Gp * kDbToGain), Q, std::exp(-Gp / k * kDbToGain),
                    0.0f, jump);
    std::memcpy(memo.inputs, inputs, sizeof inputs);
    for (int i = 0; i < 2; ++i)
        std::memcpy(memo.targets[i], sections[i]->target, sizeof memo.targets[i]);
    memo.valid = true;
}

namespace {

template <bool kWithDynamics, bool kGlide, bool kWide>
ORVAT_ALWAYS_INLINE void ShapeInLanesBody(AmpState* const* states, float* const* stages,
                                          const float* const* targets, const float* dc,
                                          const AmpCoefs& k, float* const* x, int n) noexcept {
    const float a = k.glide;
    AmpState& s0 = *states[0];
    AmpState& s1 = *states[1];
    const float* ST0 = stages[0];
    const float* ST1 = stages[1];
    const float* T0 = targets[0];
    const float* T1 = targets[1];
    float* x0 = x[0];
    float* x1 = x[1];
    // One channel in both lanes (states, stages and buffer the same).
    const bool oneChannel = x0 == x1;

    // The glided stage values: drive, output gain, amount, the slots from
    // bias to width, dynamics; in lanes by channel.
    constexpr int kGlided = kEmphasisWidth - kBias + 1;
    F4 st[kGlided], tg[kGlided];
    for (int j = 0; j < kGlided; ++j) {
        st[j] = Pair(ST0[kBias + j], ST1[kBias + j]);
        tg[j] = Pair(T0[kBias + j], T1[kBias + j]);
    }
    F4 drive = Pair(ST0[kDrive], ST1[kDrive]), driveT = Pair(T0[kDrive], T1[kDrive]);
    F4 outGain = Pair(ST0[kOutGain], ST1[kOutGain]), outGainT = Pair(T0[kOutGain], T1[kOutGain]);
    F4 amount = Pair(ST0[kAmpAmount], ST1[kAmpAmount]),
       amountT = Pair(T0[kAmpAmount], T1[kAmpAmount]);
    F4 dyn = Pair(ST0[kDynamics], ST1[kDynamics]), dynT = Pair(T0[kDynamics], T1[kDynamics]);
    const F4 dcT = Pair(dc[0], dc[1]);
    F4 dcOut = Pair(s0.dcOut, s1.dcOut);
    F4 envFast = Pair(s0.envFast, s1.envFast), envSlow = Pair(s0.envSlow, s1.envSlow);
    F4 prevU = Pair(s0.prevU, s1.prevU), slope = Pair(s0.slope, s1.slope);
    F4 meanU = Pair(s0.meanU, s1.meanU), lowU = Pair(s0.lowU, s1.lowU);
    F4 powerDev = Pair(s0.powerDev, s1.powerDev), powerLow = Pair(s0.powerLow, s1.powerLow);
    F4 corrYU = Pair(s0.corrYU, s1.corrYU), powerU = Pair(s0.powerU, s1.powerU);

    // The shape's constants change only while hardness, fold or rectify glide.
    ShapeLanes shape;
    F4& hardness = st[kHardClip - kBias];
    F4& fold2 = st[kFold - kBias];
    F4& rectify = st[kRectify - kBias];
    F4& dynBias = st[kDynBias - kBias];
    F4& bias = st[kBias - kBias];
    F4& smoothing = st[kSmoothing - kBias];
    MakeShapeLanes(hardness, fold2, rectify, shape);
    const F4 c10 = Splat4(k.c10), c100 = Splat4(k.c100);

    auto glide = [&]() ORVAT_ALWAYS_INLINE_LAMBDA {
        drive += (driveT - drive) * a;
        outGain += (outGainT - outGain) * a;
        for (int j = 0; j < kGlided; ++j) st[j] += (tg[j] - st[j]) * a;
        dyn += (dynT - dyn) * a;
        const F4 v = amount + (amountT - amount) * a;
        amount = v + (amountT - v) * a;
        dcOut += (dcT - dcOut) * a;
    };
    // Settled values: the first step is the last one that can change a bit
    // (the sign of a zero), so one step here stands for all of them.
    if constexpr (!kGlide)
        if (n > 0) glide();

    // The recurrences up to the shaper's input and kernel half-width.
    struct Front {
        F4 in, p, u, ou, h, envSlow;
        F4 dcOut, smoothing, outGain,
            amount; // the glided values the sample's back part reads, while they glide
    };
    // The envelopes; p holds the dynamics' base until the power replaces it.
    auto envelope = [&](int i, Front& f) ORVAT_ALWAYS_INLINE_LAMBDA {
        f.in = oneChannel ? Splat4(x0[i]) : Pair(x0[i], x1[i]);
        const F4 ax = Abs(f.in);
        envFast += (ax - envFast) * Select(ax > envFast, c100, c10);
        envFast = Max(0.5f * ax, envFast);
        envSlow += (envFast - envSlow) * c100;
        f.envSlow = envSlow;
        f.p = 4.0f * envFast + 1e-9f;
    };
    auto frontRest = [&](Front& f) ORVAT_ALWAYS_INLINE_LAMBDA {
        f.u = f.p * drive * f.in;
        const F4 o = f.p * dynBias * f.envSlow * drive + bias;

        const F4 du = f.u - prevU;
        prevU = f.u;
        slope = du + (du - slope) * 0.25f;

        f.ou = o + f.u;
        f.h = Max(Abs(f.ou) * 0.01f + 1e-7f, 1.2f * Abs(slope));
        if constexpr (kGlide) {
            f.dcOut = dcOut;
            f.smoothing = smoothing;
            f.outGain = outGain;
            f.amount = amount;
        }
    };
    auto front = [&](int i) ORVAT_ALWAYS_INLINE_LAMBDA {
        Front f;
        envelope(i, f);
        f.p = kWithDynamics ? PowFourLanes(f.p, dyn) : Splat4(1.0f);
        frontRest(f);
        return f;
    };
    // From the shaper's output y on: smoothing, soft limit, gain and amount,
    // in two parts. The recurrences of the smoothing, up to the smoothed
    // correlation and power after the sample:
    auto backChain = [&](const Front& f, F4 y, F4& corr, F4& power) ORVAT_ALWAYS_INLINE_LAMBDA {
        // Settled, the glided values are the same for every sample.
        const F4 dcOutNow = kGlide ? f.dcOut : dcOut;
        const F4 smoothingNow = kGlide ? f.smoothing : smoothing;
        const F4 u = f.u;
        const F4 yd = y - dcOutNow;

        // Smoothing: the weight falls with the Smoothing control and when the
        // deviation's power lies mostly above the low band.
        const F4 dv = u - meanU;
        meanU += 0.005f * dv;
        lowU += (dv - lowU) * 0.1f;
        powerDev += (dv * dv - powerDev) * 0.005f;
        powerLow += (lowU * lowU - powerLow) * 0.005f;
        F4 w = (powerLow + 1e-8f) / (Max(0.07f * powerDev, powerLow) + 1e-8f) * smoothingNow;
        w = Select(yd * u < Splat4(0.0f), (0.9f * w + 0.1f) * w, w);

        corrYU += (yd * u - corrYU) * w;
        powerU += (u * u - powerU) * w;
        corr = corrYU;
        power = powerU;
    };
    // Then, with no state, lane by lane: the ratio, its soft limit, gain and
    // amount (the lanes may hold any samples).
    auto backOut = [](F4 in, F4 u, F4 yd, F4 corr, F4 power, F4 outGainNow, F4 amountNow,
                      F4 p) ORVAT_ALWAYS_INLINE_LAMBDA {
        const F4 r = (u * corr + 0.01f * yd) / (power + 0.01f);

        const F4 ar = Abs(r);
        const F4 sgn = Select(r > Splat4(0.0f), Splat4(1.0f), Splat4(-1.0f));
        const F4 L = (sgn * Max(ar - 1.0f, Splat4(0.0f)) + r) / Max(ar, Splat4(1.0f));

        // Without dynamics p is exactly 1 and the division changes nothing.
        const F4 gained = kWithDynamics ? L * outGainNow / p : L * outGainNow;
        return in + (gained - in) * amountNow;
    };
    auto back = [&](int i, const Front& f, F4 y) ORVAT_ALWAYS_INLINE_LAMBDA {
        F4 corr, power;
        backChain(f, y, corr, power);
        const F4 out = backOut(f.in, f.u, y - (kGlide ? f.dcOut : dcOut), corr, power,
                               kGlide ? f.outGain : outGain, kGlide ? f.amount : amount, f.p);
        x0[i] = out[0];
        if (!oneChannel) x1[i] = out[1];
    };

    // Sample by sample, the shaper between the recurrences.
    auto fused = [&]() ORVAT_ALWAYS_INLINE_LAMBDA {
        for (int i = 0; i < n; ++i) {
            if constexpr (kGlide) glide();
            const Front f = front(i);
            if constexpr (kGlide)
                if (!SameShapeLanes(shape, hardness, fold2, rectify))
                    MakeShapeLanes(hardness, fold2, rectify, shape);
            back(i, f, ShapeBothLanes(shape, f.ou, f.h));
        }
    };
    // Without four-double registers, values that glide are cheaper sample
    // by sample, where each sample's shape constants are made on two lanes
    // only; settled ones, in passes as with them.
    if (!kWide && kGlide) {
        fused();
    } else {
        // The stateless shaper runs over a run of samples between the
        // recurrences, four lanes at a time (two samples of two channels, or
        // four of one), with each lane's own constants while they glide.
        const ShapeLanes4 shape4 = Widen(shape);
        const int perGroup = oneChannel ? 4 : 2;
        constexpr int kRun = 64;
        Front f[kRun];
        F4 shapeIn[kGlide ? kRun : 1][3]; // hardness, fold², rectify per sample
        float bases[kWithDynamics && !kGlide ? 2 * kRun + 8 : 1]; // the dynamics' powers
        F4 y[kRun];
        for (int start = 0; start < n; start += kRun) {
            const int m = std::min(kRun, n - start);
            if constexpr (kWithDynamics && !kGlide) {
                // Settled: the powers of the run eight at a time, from the
                // bases laid out sample by sample (channel by channel within
                // one); a short last group repeats the last base.
                const int perSample = oneChannel ? 1 : 2;
                const int count = m * perSample;
                for (int i = 0; i < m; ++i) {
                    envelope(start + i, f[i]);
                    std::memcpy(bases + i * perSample, &f[i].p, sizeof(float) * perSample);
                }
                for (int j = count; j % 8 != 0; ++j) bases[j] = bases[count - 1];
                F8 exponent;
                for (int j = 0; j < 8; ++j) exponent[j] = dyn[j % perSample];
                for (int j = 0; j < count; j += 8) {
                    F8 b;
                    std::memcpy(&b, bases + j, sizeof b);
                    const F8 p = PowEightLanes(b, exponent);
                    std::memcpy(bases + j, &p, sizeof p);
                }
                for (int i = 0; i < m; ++i) {
                    f[i].p = oneChannel ? Splat4(bases[i]) : Pair(bases[2 * i], bases[2 * i + 1]);
                    frontRest(f[i]);
                }
            }
            auto shapeGroups = [&](int from, int to) ORVAT_ALWAYS_INLINE_LAMBDA {
                for (int i = from; i < to; i += perGroup) {
                    // A short last group repeats its last sample in the spare lanes.
                    F4 ou, h, in[3] = {};
                    const bool full = i + perGroup <= m;
                    if (full) {
                        ou = GatherGroup(oneChannel, [&](int k) ORVAT_ALWAYS_INLINE_LAMBDA {
                            return f[i + k].ou;
                        });
                        h = GatherGroup(oneChannel, [&](int k) ORVAT_ALWAYS_INLINE_LAMBDA {
                            return f[i + k].h;
                        });
                        if constexpr (kGlide)
                            for (int q = 0; q < 3; ++q)
                                in[q] =
                                    GatherGroup(oneChannel, [&](int k) ORVAT_ALWAYS_INLINE_LAMBDA {
                                        return shapeIn[i + k][q];
                                    });
                    } else
                        for (int j = 0; j < 4; ++j) {
                            const int at = std::min(i + (oneChannel ? j : j / 2), m - 1);
                            const int lane = oneChannel ? 0 : j % 2;
                            ou[j] = f[at].ou[lane];
                            h[j] = f[at].h[lane];
                            if constexpr (kGlide)
                                for (int q = 0; q < 3; ++q) in[q][j] = shapeIn[at][q][lane];
                        }
                    F4 v;
                    if constexpr (kGlide)
                        v = ShapeFourLanes<true>(shape, MakeShapeLanes4(in[0], in[1], in[2]), ou,
                                                 h);
                    else
                        v = ShapeFourLanes<kWide>(shape, shape4, ou, h);
                    if (full)
                        ScatterGroup(oneChannel, v,
                                     [&](int k, F4 w) ORVAT_ALWAYS_INLINE_LAMBDA { y[i + k] = w; });
                    else if (oneChannel)
                        for (int j = 0; j < 4 && i + j < m; ++j) y[i + j] = Splat4(v[j]);
                    else
                        y[i] = Pair(v[0], v[1]);
                }
            };
            F4 corr[kRun], power[kRun];
            if constexpr (!kWithDynamics && !kGlide) {
                // Settled without dynamics: the run in parts, each part's
                // front recurrences in one loop with the back recurrences of
                // the part before, so that the two chains overlap. (While
                // values glide, the glides make the loop too long for the
                // two to gain; settled dynamics has its fronts done above,
                // for the powers in bulk.)
                constexpr int kPart = 16; // a whole number of the shaper's groups
                int frontEnd = std::min(kPart, m);
                for (int i = 0; i < frontEnd; ++i) f[i] = front(start + i);
                shapeGroups(0, frontEnd);
                int backAt = 0;
                while (frontEnd < m) {
                    const int next = std::min(frontEnd + kPart, m);
                    int i = frontEnd;
                    for (; i < next; ++i, ++backAt) {
                        f[i] = front(start + i);
                        backChain(f[backAt], y[backAt], corr[backAt], power[backAt]);
                    }
                    for (; backAt < frontEnd; ++backAt)
                        backChain(f[backAt], y[backAt], corr[backAt], power[backAt]);
                    shapeGroups(frontEnd, next);
                    frontEnd = next;
                }
                for (; backAt < m; ++backAt)
                    backChain(f[backAt], y[backAt], corr[backAt], power[backAt]);
            } else {
                if constexpr (kGlide)
                    for (int i = 0; i < m; ++i) {
                        glide();
                        shapeIn[i][0] = hardness;
                        shapeIn[i][1] = fold2;
                        shapeIn[i][2] = rectify;
                        f[i] = front(start + i);
                    }
                shapeGroups(0, m);
                for (int i = 0; i < m; ++i) backChain(f[i], y[i], corr[i], power[i]);
            }
            // The rest of the back part four lanes at a time, grouped as the
            // shaper's lanes.
            for (int i = 0; i < m; i += perGroup) {
                const bool full = i + perGroup <= m;
                auto group = [&](auto at) ORVAT_ALWAYS_INLINE_LAMBDA {
                    if (full) return GatherGroup(oneChannel, at);
                    F4 v;
                    for (int j = 0; j < 4; ++j)
                        v[j] =
                            at(std::min(oneChannel ? j : j / 2, m - 1 - i))[oneChannel ? 0 : j % 2];
                    return v;
                };
                const F4 in = group([&](int k) ORVAT_ALWAYS_INLINE_LAMBDA { return f[i + k].in; });
                const F4 u = group([&](int k) ORVAT_ALWAYS_INLINE_LAMBDA { return f[i + k].u; });
                const F4 yd = group([&](int k) ORVAT_ALWAYS_INLINE_LAMBDA {
                    return y[i + k] - (kGlide ? f[i + k].dcOut : dcOut);
                });
                const F4 c = group([&](int k) ORVAT_ALWAYS_INLINE_LAMBDA { return corr[i + k]; });
                const F4 pw = group([&](int k) ORVAT_ALWAYS_INLINE_LAMBDA { return power[i + k]; });
                F4 og = outGain, am = amount, p = Splat4(1.0f);
                if (oneChannel) {
                    og = Splat4(outGain[0]);
                    am = Splat4(amount[0]);
                }
                if constexpr (kGlide) {
                    og = group([&](int k) ORVAT_ALWAYS_INLINE_LAMBDA { return f[i + k].outGain; });
                    am = group([&](int k) ORVAT_ALWAYS_INLINE_LAMBDA { return f[i + k].amount; });
                }
                if constexpr (kWithDynamics)
                    p = group([&](int k) ORVAT_ALWAYS_INLINE_LAMBDA { return f[i + k].p; });
                const F4 out = backOut(in, u, yd, c, pw, og, am, p);
                if (oneChannel) {
                    for (int j = 0; j < 4 && i + j < m; ++j) x0[start + i + j] = out[j];
                } else {
                    x0[start + i] = out[0];
                    x1[start + i] = out[1];
                    if (full) {
                        x0[start + i + 1] = out[2];
                        x1[start + i + 1] = out[3];
                    }
                }
            }
        }
    }

    for (int c = 0; c < 2; ++c) {
        float* ST = stages[c];
        AmpState& s = *states[c];
        for (int j = 0; j < kGlided; ++j) ST[kBias + j] = st[j][c];
        ST[kDrive] = drive[c];
        ST[kOutGain] = outGain[c];
        ST[kAmpAmount] = amount[c];
        ST[kDynamics] = dyn[c];
        s.dcOut = dcOut[c];
        s.envFast = envFast[c];
        s.envSlow = envSlow[c];
        s.prevU = prevU[c];
        s.slope = slope[c];
        s.meanU = meanU[c];
        s.lowU = lowU[c];
        s.powerDev = powerDev[c];
        s.powerLow = powerLow[c];
        s.corrYU = corrYU[c];
        s.powerU = powerU[c];
    }
}

template <bool kWithDynamics, bool kGlide>
void ShapeInLanesSse2(AmpState* const* states, float* const* stages, const float* const* targets,
                      const float* dc, const AmpCoefs& k, float* const* x, int n) noexcept {
    ShapeInLanesBody<kWithDynamics, kGlide, false>(states, stages, targets, dc, k, x, n);
}

#ifdef ORVAT_SIMD_AVX2
template <bool kWithDynamics, bool kGlide>
ORVAT_TARGET_AVX2 void ShapeInLanesAvx2(AmpState* const* states, float* const* stages,
                                        const float* const* targets, const float* dc,
                                        const AmpCoefs& k, float* const* x, int n) noexcept {
    ShapeInLanesBody<kWithDynamics, kGlide, true>(states, stages, targets, dc, k, x, n);
}
#endif

template <bool kWithDynamics, bool kGlide>
void ShapeInLanes(AmpState* const* states, float* const* stages, const float* const* targets,
                  const float* dc, const AmpCoefs& k, float* const* x, int n) noexcept {
#ifdef ORVAT_SIMD_AVX2
    if (ActiveSimdPath() == SimdPath::kAvx2) {
        ShapeInLanesAvx2<kWithDynamics, kGlide>(states, stages, targets, dc, k, x, n);
        return;
    }
#endif
    ShapeInLanesSse2<kWithDynamics, kGlide>(states, stages, targets, dc, k, x, n);
}

} // namespace

void ShapeAmpChannels(AmpState* const* states, float* const* stages, const float* const* targets,
                      const float* dc, const AmpCoefs& k, float* const* x, int n) noexcept {
    // Dynamics off everywhere in this stretch: the power is exactly 1.
    const bool dynamics = stages[0][kDynamics] != 0.0f || targets[0][kDynamics] != 0.0f ||
                          stages[1][kDynamics] != 0.0f || targets[1][kDynamics] != 0.0f;
    // Every glided value where its next step leaves it: the loop without the glides.
    bool settled = true;
    for (int c = 0; c < 2; ++c) {
        const float* ST = stages[c];
        const float* T = targets[c];
        settled = settled && Settled(states[c]->dcOut, dc[c], k.glide);
        for (int slot : {kDrive, kOutGain, kAmpAmount, kDynamics})
            settled = settled && Settled(ST[slot], T[slot], k.glide);
        for (int slot = kBias; slot <= kEmphasisWidth; ++slot)
            settled = settled && Settled(ST[slot], T[slot], k.glide);
    }
    if (dynamics) {
        if (settled)
            ShapeInLanes<true, false>(states, stages, targets, dc, k, x, n);
        else
            ShapeInLanes<true, true>(states, stages, targets, dc, k, x, n);
    } else {
        if (settled)
            ShapeInLanes<false, false>(states, stages, targets, dc, k, x, n);
        else
            ShapeInLanes<false, true>(states, stages, targets, dc, k, x, n);
    }
}

void ShapeAmpChannel(AmpState& state, float* stage, const float* targets, float dc,
                     const AmpCoefs& k, float* x, int n) noexcept {
    AmpState* states[2] = {&state, &state};
    float* stages[2] = {stage, stage};
    const float* T[2] = {targets, targets};
    const float dcs[2] = {dc, dc};
    float* bufs[2] = {x, x};
    ShapeAmpChannels(states, stages, T, dcs, k, bufs, n);
}

void BlockAmpDc(AmpState* const* states, float* const* x, int nChannels, int n, float g,
                const AmpCoefs& k, float& amount) noexcept {
    if (nChannels == 2) {
        // Locals: the stores into the buffers cannot alias them.
        float a = amount, dc0 = states[0]->dcBlock, dc1 = states[1]->dcBlock;
        float* x0 = x[0];
        float* x1 = x[1];
        for (int i = 0; i < n; ++i) {
            a += (g - a) * k.glide;
            const float y0 = x0[i] - dc0 * a;
            dc0 += y0 * k.c10;
            x0[i] = y0;
            const float y1 = x1[i] - dc1 * a;
            dc1 += y1 * k.c10;
            x1[i] = y1;
        }
        amount = a;
        states[0]->dcBlock = dc0;
        states[1]->dcBlock = dc1;
        return;
    }
    if (nChannels != 1) {
        for (int i = 0; i < n; ++i) amount += (g - amount) * k.glide;
        return;
    }
    // One channel, with locals for the same reason.
    float a = amount, dc = states[0]->dcBlock;
    float* x0 = x[0];
    for (int i = 0; i < n; ++i) {
        a += (g - a) * k.glide;
        const float y = x0[i] - dc * a;
        dc += y * k.c10;
        x0[i] = y;
    }
    amount = a;
    states[0]->dcBlock = dc;
}
