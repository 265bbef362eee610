#include "core/dsp/FilterSection.h"

#include "core/dsp/DspMath.h"
#include "core/dsp/SimdLanes.h"
#include "core/dsp/SimdPath.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#if defined(ORVAT_LANES_SSE)
#include <emmintrin.h>
#endif

namespace {

constexpr float kPi = 3.14159265f;

// Increments that move the coefficients toward their targets over a call of n samples.
void RampIncrements(const FilterSection& s, int n, float d[6]) noexcept {
    const float r = std::min(1.0f / static_cast<float>(n), s.rampLimit);
    for (int j = 0; j < 6; ++j) d[j] = (s.target[j] - s.coef[j]) * r;
}

// Some increment is not zero: the coefficients move.
template <typename T> bool AnyRamp(const T* d, int count) noexcept {
    for (int j = 0; j < count; ++j)
        for (int lane = 0; lane < static_cast<int>(sizeof(T) / sizeof(float)); ++lane)
            if (reinterpret_cast<const float*>(&d[j])[lane] != 0.0f) return true;
    return false;
}

// The level follower damps the band feedback only when coefficient 2 is set;
// without it the per-sample division drops out and the output is the same.
template <bool kLevel, int kChannels>
void Run(FilterSection& s, float* const* io, const float* in0, int n) noexcept {
    float d[6];
    RampIncrements(s, n, d);
    float k0 = s.coef[0], k1 = s.coef[1], k2 = s.coef[2];
    float k3 = s.coef[3], k4 = s.coef[4], k5 = s.coef[5];
    float st[kChannels], vb[kChannels], lv[kChannels];
    for (int c = 0; c < kChannels; ++c) {
        st[c] = s.state[c][0];
        vb[c] = s.state[c][1];
        lv[c] = s.state[c][2];
    }
    auto run = [&](auto ramp) ORVAT_ALWAYS_INLINE_LAMBDA {
        for (int i = 0; i < n; ++i) {
            if constexpr (decltype(ramp)::value) {
                k0 += d[0];
                k1 += d[1];
                k2 += d[2];
                k3 += d[3];
                k4 += d[4];
                k5 += d[5];
            }
            for (int c = 0; c < kChannels; ++c) {
                const float x = (c == 0 ? in0 : io[c])[i];
                const float v0 = vb[c];
                const float fb = k1 * v0;
                float v;
                if constexpr (kLevel) {
                    lv[c] += (std::fabs(fb) * k2 - lv[c]) * 0.2f;
                    v = fb / (lv[c] + 1.0f) + (x - st[c]);
                } else {
                    v = fb + (x - st[c]);
                }
                st[c] += k0 * v;
                vb[c] = v;
                io[c][i] = k3 * st[c] + k4 * v + k5 * v0;
            }
        }
    };
    if (AnyRamp(d, 6)) {
        run(std::true_type{});
    } else if (n > 0) {
        // Zero increments change nothing after the first addition (the sign of a zero).
        k0 += d[0];
        k1 += d[1];
        k2 += d[2];
        k3 += d[3];
        k4 += d[4];
        k5 += d[5];
        run(std::false_type{});
    }
    s.coef[0] = k0;
    s.coef[1] = k1;
    s.coef[2] = k2;
    s.coef[3] = k3;
    s.coef[4] = k4;
    s.coef[5] = k5;
    for (int c = 0; c < kChannels; ++c) {
        s.state[c][0] = st[c];
        s.state[c][1] = vb[c];
        s.state[c][2] = lv[c];
    }
}

bool HasLevel(const FilterSection& s) noexcept {
    return !(s.coef[2] == 0.0f && s.target[2] == 0.0f);
}

// kCount sections one after another without the level follower, sample by
// sample, the two channels in vector lanes: channel 0 through sections a
// with their state ia, channel 1 through sections b with their state ib (the
// same sections for stereo sections, states 0 and 1). Each lane computes what
// Run computes for its channel. A section's recursion is a short chain of
// dependent operations; running the sections together lets the chains
// overlap instead of each section waiting on its own.
template <int kCount>
ORVAT_ALWAYS_INLINE void RunChainInLanesBody(FilterSection* const* a, int ia,
                                             FilterSection* const* b, int ib, float* x0, float* x1,
                                             int n) noexcept {
    F4 k[kCount][6], d[kCount][6], st[kCount], vb[kCount];
    for (int s = 0; s < kCount; ++s) {
        const FilterSection& fa = *a[s];
        const FilterSection& fb = *b[s];
        float da[6], db[6];
        RampIncrements(fa, n, da);
        RampIncrements(fb, n, db);
        for (int j = 0; j < 6; ++j) {
            k[s][j] = F4{fa.coef[j], fb.coef[j], fa.coef[j], fb.coef[j]};
            d[s][j] = F4{da[j], db[j], da[j], db[j]};
        }
        st[s] = F4{fa.state[ia][0], fb.state[ib][0], fa.state[ia][0], fb.state[ib][0]};
        vb[s] = F4{fa.state[ia][1], fb.state[ib][1], fa.state[ia][1], fb.state[ib][1]};
    }
    auto run = [&](auto ramp) ORVAT_ALWAYS_INLINE_LAMBDA {
        for (int i = 0; i < n; ++i) {
            F4 x = F4{x0[i], x1[i], x0[i], x1[i]};
            for (int s = 0; s < kCount; ++s) {
                if constexpr (decltype(ramp)::value)
                    for (int j = 0; j < 6; ++j) k[s][j] += d[s][j];
                const F4 v0 = vb[s];
                const F4 v = k[s][1] * v0 + (x - st[s]);
                st[s] += k[s][0] * v;
                vb[s] = v;
                x = k[s][3] * st[s] + k[s][4] * v + k[s][5] * v0;
            }
            x0[i] = x[0];
            x1[i] = x[1];
        }
    };
    if (AnyRamp(&d[0][0], 6 * kCount)) {
        run(std::true_type{});
    } else if (n > 0) {
        // Zero increments: one addition settles the sign of a zero coefficient,
        // the others would change nothing.
        for (int s = 0; s < kCount; ++s)
            for (int j = 0; j < 6; ++j) k[s][j] += d[s][j];
        run(std::false_type{});
    }
    for (int s = 0; s < kCount; ++s) {
        FilterSection& fa = *a[s];
        FilterSection& fb = *b[s];
        for (int j = 0; j < 6; ++j) {
            fa.coef[j] = k[s][j][0];
            fb.coef[j] = k[s][j][1];
        }
        fa.state[ia][0] = st[s][0];
        fa.state[ia][1] = vb[s][0];
        fb.state[ib][0] = st[s][1];
        fb.state[ib][1] = vb[s][1];
    }
}

template <int kCount>
void RunChainInLanesSse2(FilterSection* const* a, int ia, FilterSection* const* b, int ib,
                         float* x0, float* x1, int n) noexcept {
    RunChainInLanesBody<kCount>(a, ia, b, ib, x0, x1, n);
}

#ifdef ORVAT_SIMD_AVX2
template <int kCount>
ORVAT_TARGET_AVX2 void RunChainInLanesAvx2(FilterSection* const* a, int ia, FilterSection* const* b,
                                           int ib, float* x0, float* x1, int n) noexcept {
    RunChainInLanesBody<kCount>(a, ia, b, ib, x0, x1, n);
}
#endif

template <int kCount>
void RunChainInLanes(FilterSection* const* a, int ia, FilterSection* const* b, int ib, float* x0,
                     float* x1, int n) noexcept {
#ifdef ORVAT_SIMD_AVX2
    if (ActiveSimdPath() == SimdPath::kAvx2) {
        RunChainInLanesAvx2<kCount>(a, ia, b, ib, x0, x1, n);
        return;
    }
#endif
    RunChainInLanesSse2<kCount>(a, ia, b, ib, x0, x1, n);
}

// kCount sections (2 to 4) of one channel one after another, their
// coefficients settled, as a wavefront: at step t lane s runs section s on
// sample t − 2s, fed by lane s − 1's output of two steps before. Each lane
// computes exactly what Run computes for its section; the sections' chains
// of dependent operations overlap instead of waiting on each other. (Fed
// from the step just before, the path from a section's state through its
// output into the next section's state would close a loop longer than the
// state's own within every step; two steps apart it spans two.)
template <int kCount>
ORVAT_ALWAYS_INLINE void RunWavefrontBody(FilterSection* const* sections, float* x,
                                          int n) noexcept {
    static_assert(kCount >= 2 && kCount <= 4, "one section per lane");
    float kl[6][4] = {}, sl[4] = {}, vl[4] = {};
    for (int s = 0; s < kCount; ++s) {
        const FilterSection& f = *sections[s];
        float d[6];
        RampIncrements(f, n, d);
        // The one addition of the zero increments that Run makes (the sign of a zero).
        for (int j = 0; j < 6; ++j) kl[j][s] = f.coef[j] + d[j];
        sl[s] = f.state[0][0];
        vl[s] = f.state[0][1];
    }
    F4 k[6];
    for (int j = 0; j < 6; ++j) k[j] = LoadUnaligned4(kl[j]);
    F4 st = LoadUnaligned4(sl), vb = LoadUnaligned4(vl);
    auto step = [&](F4 in) ORVAT_ALWAYS_INLINE_LAMBDA {
        const F4 v0 = vb;
        const F4 v = k[1] * v0 + (in - st);
        st += k[0] * v;
        vb = v;
        return k[3] * st + k[4] * v + k[5] * v0;
    };
    // The outputs of the step before and of the one before that.
    F4 y1 = Splat4(0.0f), y2 = Splat4(0.0f);
    constexpr int kLag = 2 * (kCount - 1); // the last lane's sample trails the first's by this
    // Steps where some lane has no sample: those lanes keep their state.
    auto edgeStep = [&](int t) ORVAT_ALWAYS_INLINE_LAMBDA {
        I4 active;
        for (int s = 0; s < 4; ++s)
            active[s] = (t - 2 * s >= 0 && t - 2 * s < n && s < kCount) ? -1 : 0;
        const F4 stWas = st, vbWas = vb;
        const F4 y = step(ShiftUpInto(y2, t < n ? x[t] : 0.0f));
        y2 = y1;
        y1 = y;
        st = Select(active, st, stWas);
        vb = Select(active, vb, vbWas);
        if (t >= kLag) x[t - kLag] = y[kCount - 1];
    };
    const int end = n + kLag;
    int t = 0;
    for (; t < std::min(kLag, end); ++t) edgeStep(t);
    for (; t < n; ++t) {
        const F4 y = step(ShiftUpInto(y2, x[t]));
        y2 = y1;
        y1 = y;
        x[t - kLag] = y[kCount - 1];
    }
    for (; t < end; ++t) edgeStep(t);
    for (int s = 0; s < kCount; ++s) {
        FilterSection& f = *sections[s];
        for (int j = 0; j < 6; ++j) f.coef[j] = k[j][s];
        f.state[0][0] = st[s];
        f.state[0][1] = vb[s];
    }
}

template <int kCount>
void RunWavefrontSse2(FilterSection* const* sections, float* x, int n) noexcept {
    RunWavefrontBody<kCount>(sections, x, n);
}

#ifdef ORVAT_SIMD_AVX2
template <int kCount>
ORVAT_TARGET_AVX2 void RunWavefrontAvx2(FilterSection* const* sections, float* x, int n) noexcept {
    RunWavefrontBody<kCount>(sections, x, n);
}
#endif

template <int kCount> void RunWavefront(FilterSection* const* sections, float* x, int n) noexcept {
#ifdef ORVAT_SIMD_AVX2
    if (ActiveSimdPath() == SimdPath::kAvx2) {
        RunWavefrontAvx2<kCount>(sections, x, n);
        return;
    }
#endif
    RunWavefrontSse2<kCount>(sections, x, n);
}

// kCount sections (up to 8) of two channels one after another, their
// coefficients settled, as a wavefront: vector j holds sections 2j and 2j + 1
// (lanes 0, 1 and 2, 3: channel 0, channel 1), and at step t section s runs
// on sample t − s, fed by section s − 1's output of the step before. Each lane
// computes exactly what RunChainInLanesBody computes for its section and
// channel; every lane is in use (a spare one past the last section has zero
// coefficients and feeds nothing).
template <int kCount>
ORVAT_ALWAYS_INLINE void RunStereoWavefrontBody(FilterSection* const* sections, float* x0,
                                                float* x1, int n) noexcept {
    static_assert(kCount >= 2 && kCount <= FilterSection::kMaxChain, "two sections per vector");
    constexpr int kVectors = (kCount + 1) / 2;
    float kl[kVectors][6][4] = {}, sl[kVectors][4] = {}, vl[kVectors][4] = {};
    for (int s = 0; s < kCount; ++s) {
        const FilterSection& f = *sections[s];
        float d[6];
        RampIncrements(f, n, d);
        for (int c = 0; c < 2; ++c) {
            const int lane = 2 * (s % 2) + c;
            // The one addition of the zero increments that Run makes (the sign of a zero).
            for (int j = 0; j < 6; ++j) kl[s / 2][j][lane] = f.coef[j] + d[j];
            sl[s / 2][lane] = f.state[c][0];
            vl[s / 2][lane] = f.state[c][1];
        }
    }
    F4 k[kVectors][6], st[kVectors], vb[kVectors], y[kVectors];
    for (int v = 0; v < kVectors; ++v) {
        for (int j = 0; j < 6; ++j) k[v][j] = LoadUnaligned4(kl[v][j]);
        st[v] = LoadUnaligned4(sl[v]);
        vb[v] = LoadUnaligned4(vl[v]);
        y[v] = Splat4(0.0f);
    }
    constexpr int kLastVector = (kCount - 1) / 2, kLastLane = 2 * ((kCount - 1) % 2);
    auto step = [&](int t, bool edge) ORVAT_ALWAYS_INLINE_LAMBDA {
        const F4 fresh = t < n ? F4{x0[t], x1[t], x0[t], x1[t]} : Splat4(0.0f);
        F4 out[kVectors];
        for (int v = 0; v < kVectors; ++v) {
            // Lanes 0, 1 from the section before (the last vector's high half,
            // or the input), lanes 2, 3 from this vector's low half.
            const F4 in = __builtin_shufflevector(v == 0 ? fresh : y[v - 1], y[v], 2, 3, 4, 5);
            const F4 stWas = st[v], vbWas = vb[v];
            const F4 v0 = vb[v];
            const F4 u = k[v][1] * v0 + (in - st[v]);
            st[v] += k[v][0] * u;
            vb[v] = u;
            out[v] = k[v][3] * st[v] + k[v][4] * u + k[v][5] * v0;
            if (edge) {
                I4 active;
                for (int lane = 0; lane < 4; ++lane) {
                    const int s = 2 * v + lane / 2;
                    active[lane] = (s < kCount && t - s >= 0 && t - s < n) ? -1 : 0;
                }
                st[v] = Select(active, st[v], stWas);
                vb[v] = Select(active, vb[v], vbWas);
            }
        }
        for (int v = 0; v < kVectors; ++v) y[v] = out[v];
        if (t >= kCount - 1) {
            x0[t - (kCount - 1)] = y[kLastVector][kLastLane];
            x1[t - (kCount - 1)] = y[kLastVector][kLastLane + 1];
        }
    };
    const int end = n + kCount - 1;
    int t = 0;
    for (; t < std::min(kCount - 1, end); ++t) step(t, true);
    for (; t < n; ++t) step(t, false);
    for (; t < end; ++t) step(t, true);
    for (int s = 0; s < kCount; ++s) {
        FilterSection& f = *sections[s];
        for (int c = 0; c < 2; ++c) {
            const int lane = 2 * (s % 2) + c;
            if (c == 0)
                for (int j = 0; j < 6; ++j) f.coef[j] = k[s / 2][j][lane];
            f.state[c][0] = st[s / 2][lane];
            f.state[c][1] = vb[s / 2][lane];
        }
    }
}

template <int kCount>
void RunStereoWavefrontSse2(FilterSection* const* sections, float* x0, float* x1, int n) noexcept {
    RunStereoWavefrontBody<kCount>(sections, x0, x1, n);
}

#ifdef ORVAT_SIMD_AVX2
template <int kCount>
ORVAT_TARGET_AVX2 void RunStereoWavefrontAvx2(FilterSection* const* sections, float* x0, float* x1,
                                              int n) noexcept {
    RunStereoWavefrontBody<kCount>(sections, x0, x1, n);
}
#endif

template <int kCount>
void RunStereoWavefront(FilterSection* const* sections, float* x0, float* x1, int n) noexcept {
#ifdef ORVAT_SIMD_AVX2
    if (ActiveSimdPath() == SimdPath::kAvx2) {
        RunStereoWavefrontAvx2<kCount>(sections, x0, x1, n);
        return;
    }
#endif
    RunStereoWavefrontSse2<kCount>(sections, x0, x1, n);
}

// Coefficients that stay where they are for the whole call.
bool Settled(const FilterSection& s, int n) noexcept {
    float d[6];
    RampIncrements(s, n, d);
    return !AnyRamp(d, 6);
}

template <int kChannels>
void RunSection(FilterSection& s, float* const* io, const float* in0, int n) noexcept {
    if (n < 1) return;
    if (s.coef[2] == 0.0f && s.target[2] == 0.0f)
        Run<false, kChannels>(s, io, in0, n);
    else
        Run<true, kChannels>(s, io, in0, n);
}

} // namespace

void FilterSection::Clear() noexcept {
    for (int j = 0; j < 6; ++j) coef[j] = target[j] = 0.0f;
    coef[0] = target[0] = 1.0f;
    rampLimit = 0.001f;
    freq = 0.1f;
    q = 0.5f;
    analogNum[0] = 1.0f;
    analogNum[1] = 2.0f;
    analogNum[2] = 1.0f;
    ClearState();
}

void FilterSection::ClearState() noexcept {
    for (auto& channel : state)
        for (float& v : channel) v = 0.0f;
}

bool FilterSection::StateIsFinite() const noexcept {
    for (const auto& channel : state)
        for (const float v : channel)
            if (!std::isfinite(v)) return false;
    return true;
}

void FilterSection::Process(float** buf, int nChannels, int n) noexcept {
    if (nChannels == 1)
        ProcessMono(buf[0], buf[0], n);
    else
        ProcessStereo(buf[0], buf[1], n);
}

void FilterSection::ProcessMono(const float* in, float* out, int n) noexcept {
    float* io[1] = {out};
    RunSection<1>(*this, io, in, n);
}

bool FilterSection::BeginAfterDcBlock(int n, float dc, float a, float g, float glide, float c,
                                      DcBlockedSection& step) const noexcept {
    float d[6];
    RampIncrements(*this, n, d);
    if (n < 1 || HasLevel(*this) || AnyRamp(d, 6)) return false;
    // The one addition of the zero increments that Run makes (the sign of a
    // zero), then the section's step as Run takes it.
    for (int j = 0; j < 6; ++j) step.k[j] = coef[j] + d[j];
    step.st = state[0][0];
    step.vb = state[0][1];
    step.amount = a;
    step.level = dc;
    step.g = g;
    step.glide = glide;
    step.c = c;
    return true;
}

void FilterSection::EndAfterDcBlock(const DcBlockedSection& step, float& dc, float& a) noexcept {
    for (int j = 0; j < 6; ++j) coef[j] = step.k[j];
    state[0][0] = step.st;
    state[0][1] = step.vb;
    a = step.amount;
    dc = step.level;
}

void FilterSection::ProcessMonoAfterDcBlock(float* x, int n, float& dc, float& a, float g,
                                            float glide, float c) noexcept {
    DcBlockedSection step;
    if (BeginAfterDcBlock(n, dc, a, g, glide, c, step)) {
        for (int i = 0; i < n; ++i) x[i] = step(x[i]);
        EndAfterDcBlock(step, dc, a);
        return;
    }
    float amount = a, level = dc;
    for (int i = 0; i < n; ++i) {
        amount += (g - amount) * glide;
        const float y = x[i] - level * amount;
        level += y * c;
        x[i] = y;
    }
    a = amount;
    dc = level;
    ProcessMono(x, x, n);
}

void FilterSection::ProcessStereo(float* left, float* right, int n) noexcept {
    if (n > 0 && !HasLevel(*this)) {
        FilterSection* self[1] = {this};
        RunChainInLanes<1>(self, 0, self, 1, left, right, n);
        return;
    }
    float* io[2] = {left, right};
    RunSection<2>(*this, io, left, n);
}

void FilterSection::ProcessPair(float** buf, int nChannels, int n,
                                FilterSection* pair[2]) noexcept {
    if (nChannels > 1 && n > 0 && !HasLevel(*pair[0]) && !HasLevel(*pair[1])) {
        RunChainInLanes<1>(&pair[0], 0, &pair[1], 0, buf[0], buf[1], n);
        return;
    }
    pair[0]->ProcessMono(buf[0], buf[0], n);
    if (nChannels > 1) pair[1]->ProcessMono(buf[1], buf[1], n);
}

void FilterSection::ProcessChain(FilterSection* const* sections, int count, float** buf,
                                 int nChannels, int n) noexcept {
    bool level = false;
    for (int s = 0; s < count; ++s) level = level || HasLevel(*sections[s]);
    if (nChannels < 2 && !level && n > 0) {
        // One channel: settled sections side by side in a wavefront, up to four at a time.
        int s = 0;
        while (s < count) {
            int m = 0;
            while (s + m < count && m < 4 && Settled(*sections[s + m], n)) ++m;
            switch (m) {
            case 0:
            case 1:
                sections[s]->ProcessMono(buf[0], buf[0], n);
                m = 1;
                break;
            case 2:
                RunWavefront<2>(sections + s, buf[0], n);
                break;
            case 3:
                RunWavefront<3>(sections + s, buf[0], n);
                break;
            default:
                RunWavefront<4>(sections + s, buf[0], n);
                break;
            }
            s += m;
        }
        return;
    }
    if (nChannels < 2 || level || n < 1 || count > kMaxChain) {
        for (int s = 0; s < count; ++s) sections[s]->Process(buf, nChannels, n);
        return;
    }
    // Long settled chains run two sections to a vector in a wavefront, every
    // lane in use. It carries each step's outputs into the next step, so for
    // fewer sections the chain below, whose sections of one sample need not
    // wait on each other's last step, is the faster.
    bool settled = count >= 7;
    for (int s = 0; s < count && settled; ++s) settled = Settled(*sections[s], n);
    if (settled) {
        if (count == 7)
            RunStereoWavefront<7>(sections, buf[0], buf[1], n);
        else
            RunStereoWavefront<8>(sections, buf[0], buf[1], n);
        return;
    }
    switch (count) {
    case 0:
        break;
    case 1:
        RunChainInLanes<1>(sections, 0, sections, 1, buf[0], buf[1], n);
        break;
    case 2:
        RunChainInLanes<2>(sections, 0, sections, 1, buf[0], buf[1], n);
        break;
    case 3:
        RunChainInLanes<3>(sections, 0, sections, 1, buf[0], buf[1], n);
        break;
    case 4:
        RunChainInLanes<4>(sections, 0, sections, 1, buf[0], buf[1], n);
        break;
    case 5:
        RunChainInLanes<5>(sections, 0, sections, 1, buf[0], buf[1], n);
        break;
    case 6:
        RunChainInLanes<6>(sections, 0, sections, 1, buf[0], buf[1], n);
        break;
    case 7:
        RunChainInLanes<7>(sections, 0, sections, 1, buf[0], buf[1], n);
        break;
    default:
        RunChainInLanes<8>(sections, 0, sections, 1, buf[0], buf[1], n);
        break;
    }
}

void FilterSection::ApplyMagnitude(const float* freqs, float* gains, int n,
                                   bool analog) const noexcept {
    if (analog) {
        ApplyAnalogMagnitude(freqs, gains, n);
        return;
    }
    const double A1 = target[0];
    const double a2 = target[1];
    const double b0 = target[3] + target[4] / A1;
    const double b1 = (target[5] - target[4]) / A1;
    const double b2 = -target[5] / A1;
    const double bSum = b0 + b1 + b2;
    const double nu = 2.0 * (4.0 * b0 * b2 + b1 * (b0 + b2));
    const double nu2 = 4.0 * b0 * b2;
    const double du = (2.0 * (a2 - 1.0) * (a2 - 1.0) / A1 - (2.0 * a2 + 2.0)) / A1;
    const double du2 = 4.0 * a2 / (A1 * A1);
    for (int i = 0; i < n; ++i) {
        const double u = 2.0 * SinSquare(std::min(freqs[i], 0.5f));
        double num = bSum * bSum - nu * u + nu2 * u * u;
        if (num <= 0.0) num = 0.0;
        const double den = std::max(1.0 + du * u + du2 * u * u, 1e-19);
        gains[i] = static_cast<float>(static_cast<float>(num) / den * gains[i]);
    }
}

void FilterSection::ApplyAnalogMagnitude(const float* freqs, float* gains, int n) const noexcept {
    const float g2 = 1.0f / (q * q);
    for (int i = 0; i < n; ++i) {
        const float w = freqs[i] / freq;
        const float w2 = w * w;
        const float num = analogNum[0] + analogNum[1] * w2 + analogNum[2] * w2 * w2;
        const float den = (1.0f - w2) * (1.0f - w2) + w2 * g2;
        gains[i] *= num / den;
    }
}

void FilterSection::ScaleGain(float g, bool jump) noexcept {
    target[3] *= g;
    target[4] *= g;
    target[5] *= g;
    for (float& c : analogNum) c *= g * g;
    if (jump) JumpToTargets();
}

void FilterSection::DesignMatched(float f, float Q, float c0, float c1, float c2,
                                  bool jump) noexcept {
    // Poles from the prototype's corner and damping.
    const float g2 = 1.0f / (Q * Q);
    const float p = f * f * (g2 - 4.0f);
    const float m = std::max(p, -1.0f);
    const float h = m - p + f / Q;
    float A1, a2;
    if (m < 0.0f) {
        const float r = PoleRadius(kPi * h);
        A1 = 4.0f * r * SinSquare(std::sqrt(-m) * 0.5f) + (1.0f - r) * (1.0f - r);
        a2 = r * r;
    } else {
        const float sigma = std::sqrt(m);
        const float r1 = PoleRadius(kPi * (sigma + h));
        const float r2 = PoleRadius(kPi * (h - sigma));
        a2 = r1 * r2;
        A1 = r1 * r2 - r1 - r2 + 1.0f;
    }
    target[0] = A1;
    target[1] = a2;

    // The denominator's magnitude squared as a quadratic in s = sin²(πF).
    const float dq = 16.0f * a2 / (A1 * A1);
    const float dl = -4.0f * ((a2 + 1.0f) * A1 - (1.0f - a2) * (1.0f - a2)) / (A1 * A1);

    auto Ha = [&](float x2) {
        return ((x2 * c2 + c1) * x2 + c0) / ((1.0f - x2) * (1.0f - x2) + x2 * g2);
    };
    const float fe = std::min(f, 0.4f);
    const float s1 = SinSquare(fe);
    const float y1 = ((s1 * dq + dl) * s1 + 1.0f) * Ha((fe / f) * (fe / f)) - c0;
    const float yN = (dl + 1.0f + dq) * Ha((0.5f / f) * (0.5f / f)) - c0;
    const float y0 = ((2.0f - g2) * c0 + c1) / ((kPi * f) * (kPi * f)) + dl * c0;

    // Least squares for the numerator's terms in s and s², through the
    // corner, the slope at DC and (weighted 0.1) Nyquist.
    const double s1d = s1;
    const double M11 = s1d * s1d + 1.1;
    const double M12 = s1d * s1d * s1d + 0.1;
    const double M22 = s1d * s1d * s1d * s1d + 0.1;
    const double R1 = y0 + static_cast<double>(y1) * s1d + 0.1 * yN;
    const double R2 = static_cast<double>(y1) * s1d * s1d + 0.1 * yN;
    const double det = std::max(M22 * M11 - M12 * M12, 1e-30);
    const double beta2 = (R2 * M11 - R1 * M12) / det;
    const double beta1 = (R1 * M22 - R2 * M12) / det;

    // Factor the numerator into the section's three output taps.
    const double Nq = std::max(0.0, beta1 + c0 + beta2);
    const float t3 = std::sqrt(c0);
    const double ta = std::sqrt(Nq) + t3;
    const float tb = static_cast<float>(std::sqrt(std::max(0.0, ta * ta - beta2)));
    const double e = (ta - tb) * 0.25;
    target[3] = t3;
    target[4] = static_cast<float>(-(t3 - 0.5 * ta + e) * A1);
    target[5] = static_cast<float>(-e * A1);

    freq = f;
    q = Q;
    analogNum[0] = c0;
    analogNum[1] = c1;
    analogNum[2] = c2;
    if (jump) JumpToTargets();
}

namespace {

// The scalar helpers of DspMath.h, lane by lane, in the same order of operations.
F4 SinSquareLanes(F4 x) noexcept {
    return (((28.84139f * x - 38.808994f) * x + 0.3995518f) * x + 9.869028f) * x * x;
}
F4 PoleRadiusLanes(F4 x) noexcept {
    return 1.0f / ((((0.1666f * x * x + 0.5f) * x + 1.0f) * x) + 1.0f);
}
// Square roots lane by lane, correctly rounded as std::sqrt's. The designs
// take roots of both pole cases and keep one, so some lanes are negative:
// the vector instruction gives them NaN quietly, where std::sqrt would call
// the library to set errno for each.
F4 SqrtLanes(F4 x) noexcept {
#if defined(ORVAT_LANES_SSE) && (defined(__GNUC__) || defined(__clang__))
    return reinterpret_cast<F4>(_mm_sqrt_ps(reinterpret_cast<__m128>(x)));
#else
    F4 r;
    for (int j = 0; j < 4; ++j) r[j] = x[j] < 0.0f ? 0.0f : std::sqrt(x[j]);
    return r;
#endif
}
D2 SqrtLanes(D2 x) noexcept {
#if defined(ORVAT_LANES_SSE) && (defined(__GNUC__) || defined(__clang__))
    return reinterpret_cast<D2>(_mm_sqrt_pd(reinterpret_cast<__m128d>(x)));
#else
    D2 r;
    for (int j = 0; j < 2; ++j) r[j] = x[j] < 0.0 ? 0.0 : std::sqrt(x[j]);
    return r;
#endif
}

} // namespace

void FilterSection::DesignMatchedInLanes(const Matched* designs, int count, bool jump) noexcept {
    for (int start = 0; start < count; start += 4) {
        // A short last group repeats its last design in the spare lanes.
        F4 f, Q, c0, c1, c2;
        for (int j = 0; j < 4; ++j) {
            const Matched& d = designs[std::min(start + j, count - 1)];
            f[j] = d.f;
            Q[j] = d.Q;
            c0[j] = d.c0;
            c1[j] = d.c1;
            c2[j] = d.c2;
        }
        const F4 one = Splat4(1.0f);
        // As DesignMatched, with both pole cases computed and one chosen.
        const F4 g2 = 1.0f / (Q * Q);
        const F4 p = f * f * (g2 - 4.0f);
        const F4 m = Max(p, Splat4(-1.0f));
        const F4 h = m - p + f / Q;
        const F4 r = PoleRadiusLanes(kPi * h);
        const F4 A1c = 4.0f * r * SinSquareLanes(SqrtLanes(-m) * 0.5f) + (one - r) * (one - r);
        const F4 a2c = r * r;
        const F4 sigma = SqrtLanes(m);
        const F4 r1 = PoleRadiusLanes(kPi * (sigma + h));
        const F4 r2 = PoleRadiusLanes(kPi * (h - sigma));
        const F4 a2r = r1 * r2;
        const F4 A1r = r1 * r2 - r1 - r2 + 1.0f;
        const auto complex = m < Splat4(0.0f);
        const F4 A1 = Select(complex, A1c, A1r);
        const F4 a2 = Select(complex, a2c, a2r);

        const F4 dq = 16.0f * a2 / (A1 * A1);
        const F4 dl = -4.0f * ((a2 + 1.0f) * A1 - (one - a2) * (one - a2)) / (A1 * A1);
        auto Ha = [&](F4 x2) {
            return ((x2 * c2 + c1) * x2 + c0) / ((one - x2) * (one - x2) + x2 * g2);
        };
        const F4 fe = Min(f, Splat4(0.4f));
        const F4 s1 = SinSquareLanes(fe);
        const F4 y1 = ((s1 * dq + dl) * s1 + 1.0f) * Ha((fe / f) * (fe / f)) - c0;
        const F4 yN = (dl + 1.0f + dq) * Ha((0.5f / f) * (0.5f / f)) - c0;
        const F4 y0 = ((2.0f - g2) * c0 + c1) / ((kPi * f) * (kPi * f)) + dl * c0;
        const F4 t3 = SqrtLanes(c0);

        // The least squares and the taps in double, two lanes at a time.
        F4 t4, t5;
        for (int half = 0; half < 2; ++half) {
            auto wide = [&](F4 v) { return D2{v[2 * half], v[2 * half + 1]}; };
            const D2 s1d = wide(s1), y0d = wide(y0), y1d = wide(y1), yNd = wide(yN);
            const D2 c0d = wide(c0), t3d = wide(t3);
            const D2 zero = Splat2(0.0);
            const D2 M11 = s1d * s1d + 1.1;
            const D2 M12 = s1d * s1d * s1d + 0.1;
            const D2 M22 = s1d * s1d * s1d * s1d + 0.1;
            const D2 R1 = y0d + y1d * s1d + 0.1 * yNd;
            const D2 R2 = y1d * s1d * s1d + 0.1 * yNd;
            const D2 det = Max(M22 * M11 - M12 * M12, Splat2(1e-30));
            const D2 beta2 = (R2 * M11 - R1 * M12) / det;
            const D2 beta1 = (R1 * M22 - R2 * M12) / det;
            const D2 Nq = Max(zero, beta1 + c0d + beta2);
            const D2 ta = SqrtLanes(Nq) + t3d;
            // The taps lane by lane: GCC 12 drops the rounding to float of a
            // double placed back into a vector, which the taps depend on.
            for (int k = 0; k < 2; ++k) {
                const int j = 2 * half + k;
                const float tb =
                    static_cast<float>(std::sqrt(std::max(0.0, ta[k] * ta[k] - beta2[k])));
                const double e = (ta[k] - tb) * 0.25;
                t4[j] = static_cast<float>(-(t3[j] - 0.5 * ta[k] + e) * A1[j]);
                t5[j] = static_cast<float>(-e * A1[j]);
            }
        }

        for (int j = 0; j < 4 && start + j < count; ++j) {
            const Matched& d = designs[start + j];
            FilterSection& s = *d.section;
            s.target[0] = A1[j];
            s.target[1] = a2[j];
            s.target[3] = t3[j];
            s.target[4] = t4[j];
            s.target[5] = t5[j];
            s.freq = d.f;
            s.q = d.Q;
            s.analogNum[0] = d.c0;
            s.analogNum[1] = d.c1;
            s.analogNum[2] = d.c2;
            if (jump) s.JumpToTargets();
        }
    }
}

FilterSection::Matched FilterSection::PeakDesign(float f, float gain, float Q, float base,
                                                 bool& cut) noexcept {
    cut = gain < 1.0f;
    const float B = cut ? 1.0f / base : base;
    const float G = cut ? 1.0f / gain : gain;
    const float B2 = B * B;
    return {this, f, std::sqrt(G) * Q, B2, (G / (Q * Q) - 2.0f) * B2, B2};
}

void FilterSection::FinishPeak(bool cut, float levelDamping, bool jump) noexcept {
    target[2] = levelDamping;
    if (cut) {
        // The cut is the exact inverse of the boost: numerator and denominator swap.
        const float t0 = target[0], t1 = target[1], t3 = target[3], t4 = target[4], t5 = target[5];
        const float d = t0 * t3 + t4;
        target[0] = t0 * t3 / d;
        target[1] = -t5 / d;
        target[3] = 1.0f / t3;
        target[4] = (1.0f - t0) / d;
        target[5] = -t1 / d;
        const float c0 = analogNum[0], c1 = analogNum[1], c2 = analogNum[2];
        const float rho = std::sqrt(c2 / c0);
        const float qOld = q;
        freq = freq * std::sqrt(rho);
        q = std::sqrt(rho / (c1 / c0 + 2.0f));
        analogNum[0] = 1.0f / c0;
        analogNum[1] = (1.0f / (qOld * qOld) - 2.0f) / (c0 * rho);
        analogNum[2] = 1.0f / c2;
    }
    if (jump) JumpToTargets();
}

void FilterSection::DesignPeak(float f, float gain, float Q, float base, float levelDamping,
                               bool jump) noexcept {
    bool cut = false;
    const Matched d = PeakDesign(f, gain, Q, base, cut);
    DesignMatched(d.f, d.Q, d.c0, d.c1, d.c2, false);
    FinishPeak(cut, levelDamping, jump);
}

RolloffNumerator MakeRolloffNumerator(float amount, float shape) noexcept {
    const float a = std::max(0.0f, 1.0f - amount);
    const float sigma = 1.0f - (shape - 1.0f) * (shape - 1.0f);
    const float tau = 1.0f - sigma;
    const float l0 = sigma * a + tau;
    const float l1a = std::min(2.0f * a, 1.0f);
    const float l1 = l1a * l1a * tau + (1.0f - a) * sigma;
    const float l2 = tau * std::max(0.0f, 2.0f * a - 1.0f) + sigma * a;
    RolloffNumerator r;
    r.c0 = shape > 1.0f ? l2 : l0;
    r.c1 = l1;
    r.c2 = shape > 1.0f ? l0 : l2;
    r.sum = l0 + l1 + l2;
    return r;
}

FilterSection::Matched FilterSection::RolloffDesign(float f, float Q, float shape,
                                                    float amount) noexcept {
    const RolloffNumerator r = MakeRolloffNumerator(amount, shape);
    return {this, f, Q / std::sqrt(r.sum), r.c0, r.c1, r.c2};
}

void FilterSection::DesignRolloff(float f, float Q, float shape, float amount, bool jump) noexcept {
    const Matched d = RolloffDesign(f, Q, shape, amount);
    DesignMatched(d.f, d.Q, d.c0, d.c1, d.c2, jump);
}

void FilterSection::JumpToTargets() noexcept {
    for (int j = 0; j < 6; ++j) coef[j] = target[j];
}

float QFromOctaves(float octaves) noexcept {
    const float t = std::exp2(octaves * 0.5f);
    return t / (t * t - 1.0f);
}
