#include "core/dsp/AmpStage.h"

#include "core/dsp/DspMath.h"

#include <algorithm>
#include <cmath>

namespace {

// Slot indices, named after the parameters they derive from.
enum Slot {
    kDrive = 7,
    kOutGain = 8,
    kAutoGain = 9,
    kAmount = 10,
    kBias = 11,
    kDynBias = 12,
    kHardness = 13,
    kFold = 14,
    kRectify = 15,
    kSmoothing = 16,
    kCenter = 17,
    kEmphGain = 18,
    kWidth = 19,
    kCompensate = 20,
    kDynamics = 41,
    kBalance = 49,
    kAmpOn = 51,
    kGlobalOn = 53,
};

float Soft(float v) noexcept {
    return v / (std::fabs(v) + 1.0f);
}

// The shaper's constants for one hardness, fold and rectify setting.
struct ShaperShape {
    float key[3]; // the stage values they were made from
    double m, A, B, C, D, mm, phi, rect, oddSign;
    bool fold, rectify; // terms that vanish at 0 are skipped
};

void MakeShape(const float* stage, ShaperShape& s) noexcept {
    s.key[0] = stage[kHardness];
    s.key[1] = stage[kFold];
    s.key[2] = stage[kRectify];
    const double hc = stage[kHardness];
    const double fold2 = stage[kFold];
    s.rect = stage[kRectify];
    s.phi = fold2 * fold2 * fold2;
    s.m = 1.0 - hc;
    const double K = s.m + 3.0;
    const double invK = 1.0 / K;
    s.mm = std::min(s.m, 1.0);
    s.A = (s.m + 4.5) * invK * invK;
    s.B = ((s.m + 9.0) * s.m + 27.0) * invK * invK * invK;
    s.C = K * K * K * K * (6.0 / 81.0); // 6/(3/K)⁴
    s.D = 2.0 / (1.0 - s.B);
    s.oddSign = 2.0 * s.rect - 1.0;
    s.fold = s.phi != 0.0;
    s.rectify = s.rect != 0.0;
}

bool SameShape(const ShaperShape& s, const float* stage) noexcept {
    return s.key[0] == stage[kHardness] && s.key[1] == stage[kFold] && s.key[2] == stage[kRectify];
}

// Second antiderivative of the transfer curve at the three points x − h, x,
// x + h, combined into the second difference over h².
float Shape(const ShaperShape& s, float x, float h) noexcept {
    const float p[3] = {x - h, x, x + h};
    double a[3], e[3], F[3];
    // Branch-free passes over the three points, so that they run side by side.
    for (int k = 0; k < 3; ++k) {
        a[k] = std::fabs(static_cast<double>(p[k]));
        e[k] = std::max(a[k] - 1.0, 0.0);
        const double lo = std::min(a[k], 1.0);
        const double e2 = e[k] * e[k];
        // lo³/(2·m·lo + 6) + e³/(D·e + C) over one common denominator.
        const double d1 = 2.0 * s.m * lo + 6.0;
        const double d2 = s.D * e[k] + s.C;
        F[k] = (lo * lo * lo * d2 + e2 * e[k] * d1) / (d1 * d2) + s.A * e[k] + 0.5 * s.B * e2;
    }
    // Fold's and rectify's terms are exactly zero when their amounts are.
    if (s.fold)
        for (int k = 0; k < 3; ++k) {
            const double e2 = e[k] * e[k];
            F[k] += -s.phi * e2 * e2 /
                    ((((e[k] + 1.0) * (8.0 * s.m + 1.0) + e2) * 2.0 * s.phi) + e[k] + 1.0);
        }
    for (int k = 0; k < 3; ++k) F[k] *= p[k] < 0.0f ? s.oddSign : 1.0;
    if (s.rectify)
        for (int k = 0; k < 3; ++k)
            F[k] += -s.rect * s.mm * a[k] * a[k] * a[k] / (6.0 * (s.mm + a[k]));
    return static_cast<float>((F[0] + F[2] - 2.0 * F[1]) / static_cast<double>(h * h));
}

} // namespace

void AmpState::Clear() noexcept {
    *this = AmpState{};
}

float EvalAmpShaper(float x, float h, const float* stage) noexcept {
    ShaperShape shape;
    MakeShape(stage, shape);
    return Shape(shape, x, h);
}

float ComputeAmpTargets(const AmpTargetInput& in, const AmpState& state, float* T,
                        float* autoGain) noexcept {
    const float* S = in.smoothed;
    const float* F = in.flux;
    const float* P = in.params;

    const float d = std::exp(kDbToGain * S[kDrive]);
    const float e = 6.0f * F[kEmphGain] + S[kEmphGain];
    const float hc = std::clamp(S[kHardness] / 100.0f + F[kHardness], 0.0f, 1.0f);
    const float db = 0.1f * F[kDynBias] + S[kDynBias] / 100.0f;
    const float b = S[kBias] / 100.0f + F[kBias];
    const float rect = S[kRectify] / 100.0f;
    const float fold = S[kFold] / 100.0f;

    T[kFold] = fold * fold;
    T[kDynBias] = db;
    T[kBias] = b;
    T[kHardness] = 0.99f * hc;
    T[kRectify] = rect;
    T[kCenter] = (Soft(0.2f * F[kCenter]) + 1.0f) * S[kCenter] / in.sampleRate;
    T[kEmphGain] = e;
    T[kWidth] = (Soft(0.2f * F[kWidth]) + 1.0f) * S[kWidth];

    // The operating point that bias and dynamic bias set; its output is the
    // DC that the audio step subtracts.
    const float x0 = db * state.envSlow * d + b;
    const float dc = EvalAmpShaper(x0, std::fabs(x0) * 0.01f + 1e-7f, T);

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
    T[kAmount] = std::min(2.0f, std::min(1.0f, sgn * S[kBalance] / 100.0f + 1.0f) * S[kAmount]) *
                 (P[kAmpOn] > 0.0f ? 1.0f : 0.0f);
    T[kDynamics] = -S[kDynamics] / 100.0f * P[kGlobalOn];
    return dc;
}

void DesignAmpEmphasis(FilterSection& pre, FilterSection& post, const float* T,
                       const float* smoothed, bool jump) noexcept {
    const float G = T[kEmphGain] * T[kAmount];
    const float k = 4.0f / T[kWidth] + 1.0f;
    const float Q = QFromOctaves(T[kWidth]);
    pre.DesignPeak(T[kCenter], std::exp(G * kDbToGain), Q, std::exp(-G / k * kDbToGain), 0.0f,
                   jump);
    const float Gp = -smoothed[kCompensate] / 100.0f * G;
    post.DesignPeak(T[kCenter], std::exp(Gp * kDbToGain), Q, std::exp(-Gp / k * kDbToGain), 0.0f,
                    jump);
}

void ShapeAmpChannel(AmpState& state, float* stage, const float* targets, float dc,
                     const AmpCoefs& k, float* x, int n) noexcept {
    const float a = k.glide;
    // Local copies of the stage values, targets and state: the sample stores
    // cannot alias them, so they stay in registers through the loop.
    float ST[54], T[54];
    for (int i = 0; i < 54; ++i) {
        ST[i] = stage[i];
        T[i] = targets[i];
    }
    AmpState st = state;
    // Dynamics off everywhere in this stretch: the power is exactly 1.
    const bool dynamics = ST[kDynamics] != 0.0f || T[kDynamics] != 0.0f;
    // The shape's constants change only while hardness, fold or rectify glide.
    ShaperShape shape;
    MakeShape(ST, shape);
    for (int i = 0; i < n; ++i) {
        ST[kDrive] += (T[kDrive] - ST[kDrive]) * a;
        ST[kOutGain] += (T[kOutGain] - ST[kOutGain]) * a;
        for (int s = kBias; s <= kWidth; ++s) ST[s] += (T[s] - ST[s]) * a;
        ST[kDynamics] += (T[kDynamics] - ST[kDynamics]) * a;
        const float v = ST[kAmount] + (T[kAmount] - ST[kAmount]) * a;
        ST[kAmount] = v + (T[kAmount] - v) * a;
        st.dcOut += (dc - st.dcOut) * a;

        const float in = x[i];
        const float ax = std::fabs(in);
        st.envFast += (ax - st.envFast) * (ax > st.envFast ? k.c100 : k.c10);
        st.envFast = std::max(0.5f * ax, st.envFast);
        st.envSlow += (st.envFast - st.envSlow) * k.c100;

        const float p = dynamics ? std::pow(4.0f * st.envFast + 1e-9f, ST[kDynamics]) : 1.0f;
        const float u = p * ST[kDrive] * in;
        const float o = p * ST[kDynBias] * st.envSlow * ST[kDrive] + ST[kBias];

        const float du = u - st.prevU;
        st.prevU = u;
        st.slope = du + (du - st.slope) * 0.25f;

        const float ou = o + u;
        if (!SameShape(shape, ST)) MakeShape(ST, shape);
        const float y =
            Shape(shape, ou, std::max(std::fabs(ou) * 0.01f + 1e-7f, 1.2f * std::fabs(st.slope)));
        const float yd = y - st.dcOut;

        // Smoothing: the weight falls with the Smoothing control and when the
        // deviation's power lies mostly above the low band.
        const float dv = u - st.meanU;
        st.meanU += 0.005f * dv;
        st.lowU += (dv - st.lowU) * 0.1f;
        st.powerDev += (dv * dv - st.powerDev) * 0.005f;
        st.powerLow += (st.lowU * st.lowU - st.powerLow) * 0.005f;
        float w = (st.powerLow + 1e-8f) / (std::max(0.07f * st.powerDev, st.powerLow) + 1e-8f) *
                  ST[kSmoothing];
        if (yd * u < 0.0f) w = (0.9f * w + 0.1f) * w;

        st.corrYU += (yd * u - st.corrYU) * w;
        st.powerU += (u * u - st.powerU) * w;
        const float r = (u * st.corrYU + 0.01f * yd) / (st.powerU + 0.01f);

        const float ar = std::fabs(r);
        const float sgn = r > 0.0f ? 1.0f : -1.0f;
        const float L = (sgn * std::max(ar - 1.0f, 0.0f) + r) / std::max(ar, 1.0f);

        x[i] = in + (L * ST[kOutGain] / p - in) * ST[kAmount];
    }
    for (int i = 0; i < 54; ++i) stage[i] = ST[i];
    state = st;
}

void BlockAmpDc(AmpState* const* states, float* const* x, int nChannels, int n, float g,
                const AmpCoefs& k, float& amount) noexcept {
    for (int i = 0; i < n; ++i) {
        amount += (g - amount) * k.glide;
        for (int c = 0; c < nChannels; ++c) {
            const float y = x[c][i] - states[c]->dcBlock * amount;
            states[c]->dcBlock += y * k.c10;
            x[c][i] = y;
        }
    }
}
