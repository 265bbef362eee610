#include "core/dsp/CabinetNetwork.h"

#include "core/dsp/DspMath.h"
#include "core/dsp/SimdLanes.h"
#include "core/dsp/SimdPath.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

void CabinetNetwork::Init(int lines, float maxDelay) {
    lines = std::clamp(lines, 1, kMaxLines);
    int L = 16;
    while (static_cast<float>(L) < maxDelay + 4.0f) L *= 2;
    const size_t stored = static_cast<size_t>(L + kGuard);
    delayLines.assign(static_cast<size_t>(lines), std::vector<float>(stored, 0.0f));
    diffuserLines.assign(static_cast<size_t>(lines), std::vector<float>(stored, 0.0f));
    lineLowpass.assign(static_cast<size_t>(lines), 0.0f);
    current.assign(static_cast<size_t>(3 * lines + 2), 0.0f);
    targets.assign(static_cast<size_t>(3 * lines + 2), 1e9f);
    gainTarget = 0.0f;
    gain = 0.0f;
}

void CabinetNetwork::ClearState() noexcept {
    for (auto& ring : delayLines) std::fill(ring.begin(), ring.end(), 0.0f);
    for (auto& ring : diffuserLines) std::fill(ring.begin(), ring.end(), 0.0f);
    std::fill(lineLowpass.begin(), lineLowpass.end(), 0.0f);
    writeIndex = 0;
}

bool CabinetNetwork::StateIsFinite() const noexcept {
    for (const float v : lineLowpass)
        if (!std::isfinite(v)) return false;
    return true;
}

float ReadCubicBSpline(const float* ring, int mask, float pos) noexcept {
    const int i = FloorToInt(pos);
    const float t = pos - static_cast<float>(i);
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float u = 1.0f - t;
    return 0.166666f *
           (u * u * u * ring[(i - 1) & mask] + (3.0f * t3 - 6.0f * t2 + 4.0f) * ring[i & mask] +
            (-3.0f * t3 + 3.0f * t2 + 3.0f * t + 1.0f) * ring[(i + 1) & mask] +
            t3 * ring[(i + 2) & mask]);
}

namespace {

// Weights of the uniform cubic B-spline at fraction t, times 0.166666.
struct SplineTap {
    int i;
    float w0, w1, w2, w3;
};

// Cubic B-spline weights of the fraction t, for one position or for lanes.
// t comes by reference, so that the eight-lane build can call it without an
// AVX vector crossing a call to a function built without AVX.
template <typename F, typename Tap> inline void SetSplineWeights(const F& t, Tap& tap) noexcept {
    const F t2 = t * t;
    const F t3 = t2 * t;
    const F u = 1.0f - t;
    tap.w0 = 0.166666f * (u * u * u);
    tap.w1 = 0.166666f * (3.0f * t3 - 6.0f * t2 + 4.0f);
    tap.w2 = 0.166666f * (-3.0f * t3 + 3.0f * t2 + 3.0f * t + 1.0f);
    tap.w3 = 0.166666f * t3;
}

inline SplineTap MakeTap(float pos) noexcept {
    SplineTap tap;
    tap.i = FloorToInt(pos);
    SetSplineWeights(pos - static_cast<float>(tap.i), tap);
    return tap;
}

inline float Read(const float* ring, int mask, const SplineTap& tap) noexcept {
    return tap.w0 * ring[(tap.i - 1) & mask] + tap.w1 * ring[tap.i & mask] +
           tap.w2 * ring[(tap.i + 1) & mask] + tap.w3 * ring[(tap.i + 2) & mask];
}

// Where a write at w is copied as well: its guard copy for the first kGuard
// samples, w itself (a second, harmless store) for the others. No branch.
inline int GuardIndex(int w, int ringLength) noexcept {
    return w + (ringLength & -static_cast<int>(w < CabinetNetwork::kGuard));
}

// The sample loop for any line count.
void RunNetwork(CabinetNetwork& net, const float* in, float* out, int n) noexcept {
    const int lines = net.Lines();
    const int ringLength = net.RingLength();
    const int mask = ringLength - 1;
    const int nParams = 3 * lines + 2;
    float* delay[CabinetNetwork::kMaxLines];
    float* diffuser[CabinetNetwork::kMaxLines];
    for (int l = 0; l < lines; ++l) {
        delay[l] = net.delayLines[static_cast<size_t>(l)].data();
        diffuser[l] = net.diffuserLines[static_cast<size_t>(l)].data();
    }
    // Local copies: the ring stores below cannot alias them, so they stay in registers.
    constexpr int kMaxParams = 3 * CabinetNetwork::kMaxLines + 2;
    float cur[kMaxParams], tgt[kMaxParams], lowpass[CabinetNetwork::kMaxLines];
    float diffusion[CabinetNetwork::kMaxLines], diffusionTarget[CabinetNetwork::kMaxLines];
    for (int k = 0; k < nParams; ++k) {
        cur[k] = net.current[static_cast<size_t>(k)];
        tgt[k] = net.targets[static_cast<size_t>(k)];
    }
    for (int l = 0; l < lines; ++l) {
        lowpass[l] = net.lineLowpass[static_cast<size_t>(l)];
        diffusion[l] = net.diffusion[l];
        diffusionTarget[l] = net.diffusionTarget[l];
    }
    const float rate = net.rate;
    const float feedbackScale = 1.0f / std::sqrt(static_cast<float>(lines));
    float gain = net.gain;
    const float gainTarget = net.gainTarget;
    int w = net.writeIndex;

    for (int i = 0; i < n; ++i) {
        const float x = in[i];
        gain += (gainTarget - gain) * rate;
        for (int k = 0; k < nParams; ++k) cur[k] += (tgt[k] - cur[k]) * rate;
        for (int l = 0; l < lines; ++l) diffusion[l] += (diffusionTarget[l] - diffusion[l]) * rate;

        // All reads of the sample first: their weights are independent of each other.
        const float wf = static_cast<float>(w);
        SplineTap mainTap[CabinetNetwork::kMaxLines], diffTap[CabinetNetwork::kMaxLines];
        for (int l = 0; l < lines; ++l) {
            mainTap[l] = MakeTap(wf - cur[2 + 3 * l]);
            diffTap[l] = MakeTap(wf - cur[3 + 3 * l]);
        }
        float acc = gain * x;
        float sum = 0.0f;
        float lp[CabinetNetwork::kMaxLines];
        for (int l = 0; l < lines; ++l) {
            const float m = Read(delay[l], mask, mainTap[l]);
            const float b = Read(diffuser[l], mask, diffTap[l]);
            const float ap = b - diffusion[l] * m;
            diffuser[l][w] = m + diffusion[l] * ap;
            diffuser[l][GuardIndex(w, ringLength)] = diffuser[l][w];
            lp[l] = lowpass[l] + (ap - lowpass[l]) * cur[1];
            lowpass[l] = lp[l];
            sum += lp[l];
            acc += lp[l] * cur[4 + 3 * l];
        }
        const float fb = -sum * feedbackScale;
        for (int l = 0; l < lines; ++l) {
            delay[l][w] = (lp[l] + fb) * cur[0] + x;
            delay[l][GuardIndex(w, ringLength)] = delay[l][w];
        }
        out[i] = acc;
        w = (w + 1) & mask;
    }
    for (int k = 0; k < nParams; ++k) net.current[static_cast<size_t>(k)] = cur[k];
    for (int l = 0; l < lines; ++l) {
        net.lineLowpass[static_cast<size_t>(l)] = lowpass[l];
        net.diffusion[l] = diffusion[l];
    }
    net.gain = gain;
    net.writeIndex = w;
}

// The sample loop with the lines side by side in vector lanes (kLines of
// 4; the spare lanes repeat line 0, and their results are never used). The
// ring reads and writes stay per line; glides, spline weights, the diffusers'
// and low-passes' arithmetic run on all lines at once. Sums over the lines
// keep the order of the scalar loop.
template <int kLines, bool kGlide>
ORVAT_ALWAYS_INLINE void RunNetworkInLanesBody(CabinetNetwork& net, const float* in, float* out,
                                               int n) noexcept {
    static_assert(kLines >= 1 && kLines <= 4, "one line per lane");
    const int ringLength = net.RingLength();
    const int mask = ringLength - 1;
    float* delay[kLines];
    float* diffuser[kLines];
    for (int l = 0; l < kLines; ++l) {
        delay[l] = net.delayLines[static_cast<size_t>(l)].data();
        diffuser[l] = net.diffuserLines[static_cast<size_t>(l)].data();
    }
    auto lanes = [](auto&& value) {
        F4 v = Splat4(value(0));
        for (int l = 1; l < kLines; ++l) v[l] = value(l);
        return v;
    };
    const std::vector<float>& cur = net.current;
    const std::vector<float>& tgt = net.targets;
    auto at = [](const std::vector<float>& v, int k) { return v[static_cast<size_t>(k)]; };
    F4 mainDelay = lanes([&](int l) { return at(cur, 2 + 3 * l); });
    F4 diffDelay = lanes([&](int l) { return at(cur, 3 + 3 * l); });
    F4 leak = lanes([&](int l) { return at(cur, 4 + 3 * l); });
    const F4 mainDelayT = lanes([&](int l) { return at(tgt, 2 + 3 * l); });
    const F4 diffDelayT = lanes([&](int l) { return at(tgt, 3 + 3 * l); });
    const F4 leakT = lanes([&](int l) { return at(tgt, 4 + 3 * l); });
    F4 diffusion = lanes([&](int l) { return net.diffusion[l]; });
    const F4 diffusionT = lanes([&](int l) { return net.diffusionTarget[l]; });
    F4 lowpass = lanes([&](int l) { return net.lineLowpass[static_cast<size_t>(l)]; });
    // Reflection, damping coefficient and direct gain glide together.
    F4 shared = F4{cur[0], cur[1], net.gain, 0.0f};
    const F4 sharedT = F4{tgt[0], tgt[1], net.gainTarget, 0.0f};
    const float rate = net.rate;
    const float feedbackScale = 1.0f / std::sqrt(static_cast<float>(kLines));
    int w = net.writeIndex;

    struct Taps {
        I4 i;
        F4 w0, w1, w2, w3;
    };
    auto makeTaps = [](F4 pos) ORVAT_ALWAYS_INLINE_LAMBDA {
        Taps tap;
        tap.i = FloorToInt(pos);
        SetSplineWeights(pos - ToFloat(tap.i), tap);
        return tap;
    };
    // Each line's four ring samples around its tap, read side by side (the
    // guard copies make that possible at the ring's end) and turned into
    // lanes by position (the spare lanes repeat line 0).
    auto read = [mask](float* const* rings, const Taps& tap) ORVAT_ALWAYS_INLINE_LAMBDA {
        const I4 start = AddAndMask(tap.i, -1, mask);
        F4 v[4];
        for (int l = 0; l < 4; ++l) {
            const float* ring = rings[l < kLines ? l : 0];
            v[l] = LoadUnaligned4(ring + start[l < kLines ? l : 0]);
        }
        Transpose4(v[0], v[1], v[2], v[3]);
        return tap.w0 * v[0] + tap.w1 * v[1] + tap.w2 * v[2] + tap.w3 * v[3];
    };

    auto glide = [&]() ORVAT_ALWAYS_INLINE_LAMBDA {
        shared += (sharedT - shared) * rate;
        mainDelay += (mainDelayT - mainDelay) * rate;
        diffDelay += (diffDelayT - diffDelay) * rate;
        leak += (leakT - leak) * rate;
        diffusion += (diffusionT - diffusion) * rate;
    };
    // Settled parameters: one step stands for all (see Settled).
    if constexpr (!kGlide)
        if (n > 0) glide();

    for (int i = 0; i < n; ++i) {
        const float x = in[i];
        if constexpr (kGlide) glide();

        const F4 wf = Splat4(static_cast<float>(w));
        const F4 m = read(delay, makeTaps(wf - mainDelay));
        const F4 b = read(diffuser, makeTaps(wf - diffDelay));
        const F4 ap = b - diffusion * m;
        const F4 diffused = m + diffusion * ap;
        const F4 lp = lowpass + (ap - lowpass) * shared[1];
        lowpass = lp;
        const F4 leaked = lp * leak;
        float acc = shared[2] * x;
        float sum = 0.0f;
        // Only a write into the first kGuard slots has a guard copy to keep.
        const bool guard = w < CabinetNetwork::kGuard;
        for (int l = 0; l < kLines; ++l) {
            diffuser[l][w] = diffused[l];
            sum += lp[l];
            acc += leaked[l];
        }
        const F4 fed = (lp + -sum * feedbackScale) * shared[0] + x;
        for (int l = 0; l < kLines; ++l) delay[l][w] = fed[l];
        if (guard)
            for (int l = 0; l < kLines; ++l) {
                diffuser[l][w + ringLength] = diffused[l];
                delay[l][w + ringLength] = fed[l];
            }
        out[i] = acc;
        w = (w + 1) & mask;
    }
    auto put = [](std::vector<float>& v, int k, float value) { v[static_cast<size_t>(k)] = value; };
    for (int l = 0; l < kLines; ++l) {
        put(net.current, 2 + 3 * l, mainDelay[l]);
        put(net.current, 3 + 3 * l, diffDelay[l]);
        put(net.current, 4 + 3 * l, leak[l]);
        put(net.lineLowpass, l, lowpass[l]);
        net.diffusion[l] = diffusion[l];
    }
    net.current[0] = shared[0];
    net.current[1] = shared[1];
    net.gain = shared[2];
    net.writeIndex = w;
}

template <int kLines, bool kGlide>
void RunNetworkInLanesSse2(CabinetNetwork& net, const float* in, float* out, int n) noexcept {
    RunNetworkInLanesBody<kLines, kGlide>(net, in, out, n);
}

#ifdef ORVAT_SIMD_AVX2
template <int kLines, bool kGlide>
ORVAT_TARGET_AVX2 void RunNetworkInLanesAvx2(CabinetNetwork& net, const float* in, float* out,
                                             int n) noexcept {
    RunNetworkInLanesBody<kLines, kGlide>(net, in, out, n);
}
#endif

template <int kLines, bool kGlide>
void RunNetworkInLanes(CabinetNetwork& net, const float* in, float* out, int n) noexcept {
#ifdef ORVAT_SIMD_AVX2
    if (ActiveSimdPath() == SimdPath::kAvx2) {
        RunNetworkInLanesAvx2<kLines, kGlide>(net, in, out, n);
        return;
    }
#endif
    RunNetworkInLanesSse2<kLines, kGlide>(net, in, out, n);
}

#ifdef ORVAT_SIMD_AVX2
// The eight-lane helpers below are inlined into the AVX2 loop: no F8 crosses
// a call, so the note on its calling convention without AVX does not apply.
// They carry the loop's target themselves (ORVAT_AVX2_LAMBDA), since a lambda
// does not take it from the function it is written in, and clang refuses an
// F8 passed to or returned from a function built without AVX.
#pragma GCC diagnostic ignored "-Wpsabi"
typedef float F8 __attribute__((vector_size(32)));
typedef int32_t I8 __attribute__((vector_size(32)));
#define ORVAT_AVX2_LAMBDA ORVAT_ALWAYS_INLINE_LAMBDA ORVAT_TARGET_AVX2

// a in lanes 0 to 3, b in lanes 4 to 7.
ORVAT_ALWAYS_INLINE ORVAT_TARGET_AVX2 F8 Join(F4 a, F4 b) noexcept {
    return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7);
}

// Spline taps of eight lanes at once, and their reads: lanes 0 to 3 from
// rings[0], lanes 4 to 7 from rings[1], line by line (spare lanes repeat
// line 0), each as MakeTap and Read compute it.
struct Taps8 {
    I8 i;
    F8 w0, w1, w2, w3;
};

ORVAT_ALWAYS_INLINE ORVAT_TARGET_AVX2 Taps8 MakeTaps8(F8 pos) noexcept {
    Taps8 tap;
    const I8 t = __builtin_convertvector(pos, I8);
    // floor: the mask is -1 where truncation went up.
    tap.i = t + (pos < __builtin_convertvector(t, F8));
    SetSplineWeights(pos - __builtin_convertvector(tap.i, F8), tap);
    return tap;
}

template <int kLines>
ORVAT_ALWAYS_INLINE ORVAT_TARGET_AVX2 F8 ReadTaps8(float* const (*rings)[kLines], const Taps8& tap,
                                                   int mask) noexcept {
    const I8 start = (tap.i - 1) & mask;
    F4 q[2][4];
    for (int k = 0; k < 2; ++k) {
        for (int l = 0; l < 4; ++l) {
            const int line = l < kLines ? l : 0;
            q[k][l] = LoadUnaligned4(rings[k][line] + start[4 * k + line]);
        }
        Transpose4(q[k][0], q[k][1], q[k][2], q[k][3]);
    }
    F8 v[4];
    for (int j = 0; j < 4; ++j) v[j] = Join(q[0][j], q[1][j]);
    return tap.w0 * v[0] + tap.w1 * v[1] + tap.w2 * v[2] + tap.w3 * v[3];
}

// Whether two neighbouring samples of a settled network can run side by
// side: every delay keeps the later sample's taps clear of the slot the
// earlier one writes. The later sample at w + 1 reads from floor(w + 1 − d)
// − 1 to floor(w + 1 − d) + 2, which stays below w for d > 3 and above
// w − ringLength for d < ringLength − 1; the limits keep a margin for the
// rounding of the position.
bool PairOfSamplesFits(const CabinetNetwork& net, int lines) noexcept {
    const float limit = static_cast<float>(net.RingLength() - 4);
    for (int l = 0; l < lines; ++l)
        for (int k = 2; k <= 3; ++k) {
            const float d = net.current[static_cast<size_t>(k + 3 * l)];
            if (!(d >= 3.5f && d <= limit)) return false;
        }
    return true;
}

// The input unchanged, for the network on its own.
struct NoPreStage {
    ORVAT_ALWAYS_INLINE float operator()(float x) const noexcept { return x; }
};

// One settled network, two neighbouring samples side by side: the earlier
// in lanes 0 to 3, the later in lanes 4 to 7 (PairOfSamplesFits holds, so
// the later sample's reads never see the earlier one's writes). Each lane
// computes what RunNetworkInLanesBody computes for its line and sample; the
// line low-pass runs from the earlier sample to the later, and the sums over
// the lines stay per sample and in the same order. An odd last sample runs
// alone. Each input sample goes through `pre` first, in order, just before
// the network reads it.
template <int kLines, typename Pre>
ORVAT_TARGET_AVX2 void RunNetworkTwoSamplesAvx2(CabinetNetwork& net, const float* in, float* out,
                                                int n, Pre& pre) noexcept {
    static_assert(kLines >= 1 && kLines <= 4, "one line per lane");
    const int ringLength = net.RingLength();
    const int mask = ringLength - 1;
    float* delay[2][kLines];
    float* diffuser[2][kLines];
    for (int k = 0; k < 2; ++k)
        for (int l = 0; l < kLines; ++l) {
            delay[k][l] = net.delayLines[static_cast<size_t>(l)].data();
            diffuser[k][l] = net.diffuserLines[static_cast<size_t>(l)].data();
        }
    // The first step of the glides, which is the last that can change a bit
    // (see Settled).
    auto step = [&](float& v, float t) { v += (t - v) * net.rate; };
    step(net.current[0], net.targets[0]);
    step(net.current[1], net.targets[1]);
    step(net.gain, net.gainTarget);
    for (int l = 0; l < kLines; ++l) {
        for (int k = 2; k <= 4; ++k)
            step(net.current[static_cast<size_t>(k + 3 * l)],
                 net.targets[static_cast<size_t>(k + 3 * l)]);
        step(net.diffusion[l], net.diffusionTarget[l]);
    }
    auto lanes = [](auto&& value) ORVAT_AVX2_LAMBDA {
        F8 v = {};
        for (int k = 0; k < 2; ++k)
            for (int l = 0; l < 4; ++l) v[4 * k + l] = value(l < kLines ? l : 0);
        return v;
    };
    auto at = [&](int k) { return net.current[static_cast<size_t>(k)]; };
    const F8 mainDelay = lanes([&](int l) { return at(2 + 3 * l); });
    const F8 diffDelay = lanes([&](int l) { return at(3 + 3 * l); });
    const F8 leak = lanes([&](int l) { return at(4 + 3 * l); });
    const F8 diffusion = lanes([&](int l) { return net.diffusion[l]; });
    F4 lowpass = Splat4(net.lineLowpass[0]);
    for (int l = 1; l < kLines; ++l) lowpass[l] = net.lineLowpass[static_cast<size_t>(l)];
    const float reflection = net.current[0], damping = net.current[1], gain = net.gain;
    const float feedbackScale = 1.0f / std::sqrt(static_cast<float>(kLines));
    int w = net.writeIndex;

    int i = 0;
    for (; i + 2 <= n; i += 2) {
        const float x[2] = {pre(in[i]), pre(in[i + 1])}; // in this order
        const int wNext = (w + 1) & mask;
        const int ws[2] = {w, wNext};
        const F8 wf = Join(Splat4(static_cast<float>(w)), Splat4(static_cast<float>(wNext)));
        const F8 m = ReadTaps8<kLines>(delay, MakeTaps8(wf - mainDelay), mask);
        const F8 b = ReadTaps8<kLines>(diffuser, MakeTaps8(wf - diffDelay), mask);
        const F8 ap = b - diffusion * m;
        const F8 diffused = m + diffusion * ap;
        F4 lp[2];
        lp[0] = lowpass + (__builtin_shufflevector(ap, ap, 0, 1, 2, 3) - lowpass) * damping;
        lp[1] = lp[0] + (__builtin_shufflevector(ap, ap, 4, 5, 6, 7) - lp[0]) * damping;
        lowpass = lp[1];
        const F8 leaked = Join(lp[0], lp[1]) * leak;
        for (int k = 0; k < 2; ++k) {
            const int wk = ws[k];
            float acc = gain * x[k];
            float sum = 0.0f;
            for (int l = 0; l < kLines; ++l) {
                diffuser[0][l][wk] = diffused[4 * k + l];
                sum += lp[k][l];
                acc += leaked[4 * k + l];
            }
            const F4 fed = (lp[k] + -sum * feedbackScale) * reflection + x[k];
            for (int l = 0; l < kLines; ++l) delay[0][l][wk] = fed[l];
            if (wk < CabinetNetwork::kGuard)
                for (int l = 0; l < kLines; ++l) {
                    diffuser[0][l][wk + ringLength] = diffused[4 * k + l];
                    delay[0][l][wk + ringLength] = fed[l];
                }
            out[i + k] = acc;
        }
        w = (w + 2) & mask;
    }
    for (int l = 0; l < kLines; ++l) net.lineLowpass[static_cast<size_t>(l)] = lowpass[l];
    net.writeIndex = w;
    if (i < n) {
        const float last = pre(in[i]);
        RunNetworkInLanesBody<kLines, false>(net, &last, out + i, 1);
    }
}

// Two networks side by side in eight lanes, lines 0 to 3 of the first in
// lanes 0 to 3 and of the second in lanes 4 to 7 (spare lanes repeat line 0),
// for the AVX2 build: every lane computes what RunNetworkInLanesBody computes
// for its line; the ring reads, writes and the sums over the lines stay per
// network and in the same order.
template <int kLines, bool kGlide>
ORVAT_TARGET_AVX2 void RunNetworkPairAvx2(CabinetNetwork* const* nets, float* const* io,
                                          int n) noexcept {
    static_assert(kLines >= 1 && kLines <= 4, "one line per lane");
    const int ringLength = nets[0]->RingLength();
    const int mask = ringLength - 1;
    float* delay[2][kLines];
    float* diffuser[2][kLines];
    for (int k = 0; k < 2; ++k)
        for (int l = 0; l < kLines; ++l) {
            delay[k][l] = nets[k]->delayLines[static_cast<size_t>(l)].data();
            diffuser[k][l] = nets[k]->diffuserLines[static_cast<size_t>(l)].data();
        }
    auto lanes = [](auto&& value) ORVAT_AVX2_LAMBDA {
        F8 v = {};
        for (int k = 0; k < 2; ++k)
            for (int l = 0; l < 4; ++l) v[4 * k + l] = value(k, l < kLines ? l : 0);
        return v;
    };
    auto at = [](const std::vector<float>& v, int k) { return v[static_cast<size_t>(k)]; };
    F8 mainDelay = lanes([&](int k, int l) { return at(nets[k]->current, 2 + 3 * l); });
    F8 diffDelay = lanes([&](int k, int l) { return at(nets[k]->current, 3 + 3 * l); });
    F8 leak = lanes([&](int k, int l) { return at(nets[k]->current, 4 + 3 * l); });
    const F8 mainDelayT = lanes([&](int k, int l) { return at(nets[k]->targets, 2 + 3 * l); });
    const F8 diffDelayT = lanes([&](int k, int l) { return at(nets[k]->targets, 3 + 3 * l); });
    const F8 leakT = lanes([&](int k, int l) { return at(nets[k]->targets, 4 + 3 * l); });
    F8 diffusion = lanes([&](int k, int l) { return nets[k]->diffusion[l]; });
    const F8 diffusionT = lanes([&](int k, int l) { return nets[k]->diffusionTarget[l]; });
    F8 lowpass = lanes([&](int k, int l) { return at(nets[k]->lineLowpass, l); });
    // Per network: reflection, damping coefficient, direct gain, 0.
    F8 shared = {}, sharedT = {};
    for (int k = 0; k < 2; ++k) {
        const CabinetNetwork& net = *nets[k];
        const float cur[4] = {net.current[0], net.current[1], net.gain, 0.0f};
        const float tgt[4] = {net.targets[0], net.targets[1], net.gainTarget, 0.0f};
        for (int j = 0; j < 4; ++j) {
            shared[4 * k + j] = cur[j];
            sharedT[4 * k + j] = tgt[j];
        }
    }
    const float rate = nets[0]->rate;
    const float feedbackScale = 1.0f / std::sqrt(static_cast<float>(kLines));
    int w = nets[0]->writeIndex;

    auto read = [mask](float* const(*rings)[kLines], F8 pos)
                    ORVAT_AVX2_LAMBDA { return ReadTaps8<kLines>(rings, MakeTaps8(pos), mask); };
    auto glide = [&]() ORVAT_AVX2_LAMBDA {
        shared += (sharedT - shared) * rate;
        mainDelay += (mainDelayT - mainDelay) * rate;
        diffDelay += (diffDelayT - diffDelay) * rate;
        leak += (leakT - leak) * rate;
        diffusion += (diffusionT - diffusion) * rate;
    };
    if constexpr (!kGlide)
        if (n > 0) glide();

    for (int i = 0; i < n; ++i) {
        const float x[2] = {io[0][i], io[1][i]};
        if constexpr (kGlide) glide();

        const F8 wf = F8{} + static_cast<float>(w);
        const F8 m = read(delay, wf - mainDelay);
        const F8 b = read(diffuser, wf - diffDelay);
        const F8 ap = b - diffusion * m;
        const F8 diffused = m + diffusion * ap;
        const F8 damping = __builtin_shufflevector(shared, shared, 1, 1, 1, 1, 5, 5, 5, 5);
        const F8 lp = lowpass + (ap - lowpass) * damping;
        lowpass = lp;
        const F8 leaked = lp * leak;
        F8 fedIn = {}, xIn = {};
        float acc[2];
        for (int k = 0; k < 2; ++k) {
            acc[k] = shared[4 * k + 2] * x[k];
            float sum = 0.0f;
            for (int l = 0; l < kLines; ++l) {
                diffuser[k][l][w] = diffused[4 * k + l];
                sum += lp[4 * k + l];
                acc[k] += leaked[4 * k + l];
            }
            for (int l = 0; l < 4; ++l) {
                fedIn[4 * k + l] = -sum * feedbackScale;
                xIn[4 * k + l] = x[k];
            }
        }
        const F8 reflection = __builtin_shufflevector(shared, shared, 0, 0, 0, 0, 4, 4, 4, 4);
        const F8 fed = (lp + fedIn) * reflection + xIn;
        const bool guard = w < CabinetNetwork::kGuard;
        for (int k = 0; k < 2; ++k) {
            for (int l = 0; l < kLines; ++l) delay[k][l][w] = fed[4 * k + l];
            if (guard)
                for (int l = 0; l < kLines; ++l) {
                    diffuser[k][l][w + ringLength] = diffused[4 * k + l];
                    delay[k][l][w + ringLength] = fed[4 * k + l];
                }
            io[k][i] = acc[k];
        }
        w = (w + 1) & mask;
    }
    for (int k = 0; k < 2; ++k) {
        CabinetNetwork& net = *nets[k];
        for (int l = 0; l < kLines; ++l) {
            net.current[static_cast<size_t>(2 + 3 * l)] = mainDelay[4 * k + l];
            net.current[static_cast<size_t>(3 + 3 * l)] = diffDelay[4 * k + l];
            net.current[static_cast<size_t>(4 + 3 * l)] = leak[4 * k + l];
            net.lineLowpass[static_cast<size_t>(l)] = lowpass[4 * k + l];
            net.diffusion[l] = diffusion[4 * k + l];
        }
        net.current[0] = shared[4 * k];
        net.current[1] = shared[4 * k + 1];
        net.gain = shared[4 * k + 2];
        net.writeIndex = w;
    }
}
#endif

// The network with each input sample through `pre` first: inside the
// two-sample loop where the network is settled and the build and its delays
// allow that loop, else over the buffer before the network runs.
template <typename Pre>
void RunThrough(CabinetNetwork& net, const float* in, float* out, int n, Pre& pre) noexcept {
    const int lines = net.Lines();
    // Every gliding parameter where its next step leaves it: the loop without the glides.
    const bool settled = lines > 0 && net.ParametersSettled();
#ifdef ORVAT_SIMD_AVX2
    if (settled && lines <= 4 && ActiveSimdPath() == SimdPath::kAvx2 &&
        PairOfSamplesFits(net, lines)) {
        switch (lines) {
        case 1:
            RunNetworkTwoSamplesAvx2<1>(net, in, out, n, pre);
            return;
        case 2:
            RunNetworkTwoSamplesAvx2<2>(net, in, out, n, pre);
            return;
        case 3:
            RunNetworkTwoSamplesAvx2<3>(net, in, out, n, pre);
            return;
        default:
            RunNetworkTwoSamplesAvx2<4>(net, in, out, n, pre);
            return;
        }
    }
#endif
    if constexpr (!std::is_same_v<Pre, NoPreStage>) {
        for (int i = 0; i < n; ++i) out[i] = pre(in[i]);
        in = out;
    }
    if (lines == 0) {
        if (in != out) std::copy(in, in + n, out);
        return;
    }
    switch (lines * 2 + (settled ? 1 : 0)) {
    case 2:
        RunNetworkInLanes<1, true>(net, in, out, n);
        break;
    case 3:
        RunNetworkInLanes<1, false>(net, in, out, n);
        break;
    case 4:
        RunNetworkInLanes<2, true>(net, in, out, n);
        break;
    case 5:
        RunNetworkInLanes<2, false>(net, in, out, n);
        break;
    case 6:
        RunNetworkInLanes<3, true>(net, in, out, n);
        break;
    case 7:
        RunNetworkInLanes<3, false>(net, in, out, n);
        break;
    case 8:
        RunNetworkInLanes<4, true>(net, in, out, n);
        break;
    case 9:
        RunNetworkInLanes<4, false>(net, in, out, n);
        break;
    default:
        RunNetwork(net, in, out, n);
        break;
    }
}

} // namespace

void CabinetNetwork::Process(const float* in, float* out, int n) noexcept {
    NoPreStage none;
    RunThrough(*this, in, out, n, none);
}

void CabinetNetwork::ProcessAfter(DcBlockedSection& pre, float* x, int n) noexcept {
    RunThrough(*this, x, x, n, pre);
}

bool CabinetNetwork::ParametersSettled() const noexcept {
    bool settled = Settled(gain, gainTarget, rate);
    for (int k = 0; k < 3 * std::min(Lines(), 4) + 2; ++k)
        settled = settled &&
                  Settled(current[static_cast<size_t>(k)], targets[static_cast<size_t>(k)], rate);
    for (int l = 0; l < std::min(Lines(), 4); ++l)
        settled = settled && Settled(diffusion[l], diffusionTarget[l], rate);
    return settled;
}

void CabinetNetwork::ProcessPair(CabinetNetwork& a, CabinetNetwork& b, float* xa, float* xb,
                                 int n) noexcept {
#ifdef ORVAT_SIMD_AVX2
    const int lines = a.Lines();
    if (ActiveSimdPath() == SimdPath::kAvx2 && lines >= 1 && lines <= 4 && b.Lines() == lines &&
        a.RingLength() == b.RingLength() && a.writeIndex == b.writeIndex && a.rate == b.rate) {
        CabinetNetwork* nets[2] = {&a, &b};
        float* io[2] = {xa, xb};
        const bool settled = a.ParametersSettled() && b.ParametersSettled();
        switch (lines * 2 + (settled ? 1 : 0)) {
        case 2:
            RunNetworkPairAvx2<1, true>(nets, io, n);
            return;
        case 3:
            RunNetworkPairAvx2<1, false>(nets, io, n);
            return;
        case 4:
            RunNetworkPairAvx2<2, true>(nets, io, n);
            return;
        case 5:
            RunNetworkPairAvx2<2, false>(nets, io, n);
            return;
        case 6:
            RunNetworkPairAvx2<3, true>(nets, io, n);
            return;
        case 7:
            RunNetworkPairAvx2<3, false>(nets, io, n);
            return;
        case 8:
            RunNetworkPairAvx2<4, true>(nets, io, n);
            return;
        default:
            RunNetworkPairAvx2<4, false>(nets, io, n);
            return;
        }
    }
#endif
    a.Process(xa, xa, n);
    b.Process(xb, xb, n);
}
