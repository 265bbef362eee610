#include "core/dsp/CabinetNetwork.h"

#include "core/dsp/DspMath.h"

#include <algorithm>
#include <cmath>

void CabinetNetwork::Init(int lines, float maxDelay) {
    lines = std::clamp(lines, 1, kMaxLines);
    int L = 16;
    while (static_cast<float>(L) < maxDelay + 4.0f) L *= 2;
    delayLines.assign(static_cast<size_t>(lines), std::vector<float>(static_cast<size_t>(L), 0.0f));
    diffuserLines.assign(static_cast<size_t>(lines),
                         std::vector<float>(static_cast<size_t>(L), 0.0f));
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

inline SplineTap MakeTap(float pos) noexcept {
    SplineTap tap;
    tap.i = FloorToInt(pos);
    const float t = pos - static_cast<float>(tap.i);
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float u = 1.0f - t;
    tap.w0 = 0.166666f * (u * u * u);
    tap.w1 = 0.166666f * (3.0f * t3 - 6.0f * t2 + 4.0f);
    tap.w2 = 0.166666f * (-3.0f * t3 + 3.0f * t2 + 3.0f * t + 1.0f);
    tap.w3 = 0.166666f * t3;
    return tap;
}

inline float Read(const float* ring, int mask, const SplineTap& tap) noexcept {
    return tap.w0 * ring[(tap.i - 1) & mask] + tap.w1 * ring[tap.i & mask] +
           tap.w2 * ring[(tap.i + 1) & mask] + tap.w3 * ring[(tap.i + 2) & mask];
}

// The sample loop for a line count known at compile time (kLines > 0), so
// that the per-line loops unroll and vectorise, or for any count (kLines 0).
template <int kLines>
void RunNetwork(CabinetNetwork& net, const float* in, float* out, int n) noexcept {
    const int lines = kLines > 0 ? kLines : net.Lines();
    const int mask = static_cast<int>(net.delayLines[0].size()) - 1;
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
            lp[l] = lowpass[l] + (ap - lowpass[l]) * cur[1];
            lowpass[l] = lp[l];
            sum += lp[l];
            acc += lp[l] * cur[4 + 3 * l];
        }
        const float fb = -sum * feedbackScale;
        for (int l = 0; l < lines; ++l) delay[l][w] = (lp[l] + fb) * cur[0] + x;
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

} // namespace

void CabinetNetwork::Process(const float* in, float* out, int n) noexcept {
    if (Lines() == 0) {
        if (in != out) std::copy(in, in + n, out);
        return;
    }
    if (Lines() == 3)
        RunNetwork<3>(*this, in, out, n);
    else
        RunNetwork<0>(*this, in, out, n);
}
