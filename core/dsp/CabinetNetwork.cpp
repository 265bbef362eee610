#include "core/dsp/CabinetNetwork.h"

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
    const float fi = std::floor(pos);
    const int i = static_cast<int>(fi);
    const float t = pos - fi;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float u = 1.0f - t;
    return 0.166666f *
           (u * u * u * ring[(i - 1) & mask] + (3.0f * t3 - 6.0f * t2 + 4.0f) * ring[i & mask] +
            (-3.0f * t3 + 3.0f * t2 + 3.0f * t + 1.0f) * ring[(i + 1) & mask] +
            t3 * ring[(i + 2) & mask]);
}

void CabinetNetwork::Process(const float* in, float* out, int n) noexcept {
    const int lines = Lines();
    if (lines == 0) {
        if (in != out) std::copy(in, in + n, out);
        return;
    }
    const int mask = static_cast<int>(delayLines[0].size()) - 1;
    const int nParams = 3 * lines + 2;
    float* delay[kMaxLines];
    float* diffuser[kMaxLines];
    for (int l = 0; l < lines; ++l) {
        delay[l] = delayLines[static_cast<size_t>(l)].data();
        diffuser[l] = diffuserLines[static_cast<size_t>(l)].data();
    }
    float* cur = current.data();
    const float* tgt = targets.data();
    float* lowpass = lineLowpass.data();
    const float feedbackScale = 1.0f / std::sqrt(static_cast<float>(lines));
    int w = writeIndex;

    for (int i = 0; i < n; ++i) {
        const float x = in[i];
        gain += (gainTarget - gain) * rate;
        for (int k = 0; k < nParams; ++k) cur[k] += (tgt[k] - cur[k]) * rate;
        float acc = gain * x;
        float sum = 0.0f;
        float lp[kMaxLines];
        const float wf = static_cast<float>(w);
        for (int l = 0; l < lines; ++l) {
            const float m = ReadCubicBSpline(delay[l], mask, wf - cur[2 + 3 * l]);
            diffusion[l] += (diffusionTarget[l] - diffusion[l]) * rate;
            const float b = ReadCubicBSpline(diffuser[l], mask, wf - cur[3 + 3 * l]);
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
    writeIndex = w;
}
