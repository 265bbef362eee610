#include "core/dsp/FluxModulator.h"

#include "core/dsp/DspMath.h"
#include "core/dsp/ParamIndex.h"

#include <algorithm>
#include <cmath>

using enum ParamIndex::EParam;

FluxCallValues ComputeFluxCallValues(const float* P, int nFrames, float sampleRate) noexcept {
    FluxCallValues v;
    const float f = P[kFlux] / 100.0f * P[kGlobalOn];
    const float depth = (0.9f * f + 0.1f) * f;
    v.scale[0] = 0.0f;
    v.scale[1] = P[kFluxScaleAmp] * depth;
    v.scale[2] = P[kFluxScaleSpeaker] * depth;
    v.chaos = P[kFluxChaos] / 100.0f;
    v.stereo = P[kFluxStereo] / 100.0f;
    v.stereoW = std::sqrt(std::max(0.0f, 1.0f - v.stereo * v.stereo));
    v.inc = std::min(1.0f, static_cast<float>(nFrames) * P[kFluxRate] / sampleRate);
    return v;
}

uint32_t NextFluxNoise(uint32_t& state) noexcept {
    uint32_t x = state;
    x ^= x << 5;
    x ^= x >> 7;
    state = x;
    return x;
}

void RunFluxStep(const FluxCallValues& v, const int32_t* fluxParams, const int32_t* fluxGroups,
                 int count, FluxState* const* generators, int nChannels, uint32_t& noiseState,
                 float* offsetL, float* offsetR) noexcept {
    const float boost = 1.6f * v.chaos * (1.0f - v.chaos) + 1.0f;
    for (int j = 0; j < count; ++j) {
        const int p = fluxParams[j];
        const float jf = 0.618f * static_cast<float>(j);
        const float spread = (jf - static_cast<float>(FloorToInt(jf)) - 0.5f) * 0.1f + 1.0f;
        const float step = 4.0f * v.inc * spread;
        const float scale = v.scale[std::clamp(fluxGroups[j], 0, 2)];
        // At zero depth every offset is zero: only the phases and random
        // points move on, so that the drift resumes where it would have been.
        const bool silent = scale == 0.0f;
        float out[2] = {0.0f, 0.0f};
        for (int c = 0; c < nChannels; ++c) {
            FluxState& g = generators[c][p];
            const float old = g.phase;
            g.phase += step;
            if (static_cast<int>(old) != static_cast<int>(g.phase)) {
                g.points[0] = g.points[1];
                g.points[1] = g.points[2];
                const float x = static_cast<float>(NextFluxNoise(noiseState));
                g.points[2] = (x * 2.3283e-10f - 0.5f) * 1.6f;
            }
            g.phase -= static_cast<float>(FloorToInt(g.phase * 0.25f)) * 4.0f;
            if (silent) continue;
            const float q = (4.0f - g.phase) * g.phase;
            const float wave = q * q * 0.125f - 1.0f;
            const float t = g.phase - static_cast<float>(FloorToInt(g.phase));
            const float u = 1.0f - t;
            g.noise =
                (2.0f * t * u + 1.0f) * g.points[1] + t * t * g.points[2] + u * u * g.points[0];
            g.out = (wave * (1.0f - v.chaos) + g.noise * v.chaos) * boost;
            out[c] = g.out * scale;
        }
        if (silent) {
            offsetL[p] = 0.0f;
            if (nChannels == 2) offsetR[p] = 0.0f;
        } else if (nChannels == 2) {
            const float mid = (out[0] + out[1]) * v.stereoW * 0.5f;
            const float side = (out[0] - out[1]) * v.stereo * 0.5f;
            offsetL[p] = mid + side;
            offsetR[p] = mid - side;
        } else {
            offsetL[p] = out[0];
        }
    }
}
