/*
 * Turns the Flux settings into drift offsets in two stages. ComputeFluxCallValues reduces the
 * parameters to scales, blend weights and a phase advance; RunFluxStep then takes these and moves
 * the generators on. Within each chunk a first pass advances the phases in lanes and notes their
 * whole units before and after, and a second pass uses those to decide where a random point is
 * due. Phases, points and the noise state are the caller's and carry over between calls.
 */
#include "core/dsp/FluxModulator.h"

#include "core/dsp/DspMath.h"
#include "core/dsp/ParamIndex.h"
#include "core/dsp/SimdLanes.h"

#include <algorithm>
#include <cmath>

using enum ParamIndex::EParam;

FluxCallValues ComputeFluxCallValues(const float* P, int nFrames, float sampleRate) noexcept {
    FluxCallValues v;
    const float f = P[kFlux] / 100.0f * P[kGlobalOn];
    // Finer control at low settings: half way gives 0.55 · 0.5 = 0.275, full gives 1.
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

// A state of 0 stays 0, so the sequence needs a non-zero start.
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
    const float step4 = 4.0f * v.inc;
    // The phases move on four generators at a time: each step is a chain of
    // conversions that would otherwise run one generator after the other.
    // The random points are drawn afterwards in the order of the generators
    // (parameter, then channel), the order the noise sequence is defined in.
    constexpr int kChunk = 32;
    for (int from = 0; from < count; from += kChunk) {
        const int m = std::min(kChunk, count - from);
        int32_t before[2][kChunk], after[2][kChunk]; // whole units of the phase
        for (int c = 0; c < nChannels; ++c) {
            FluxState* gen = generators[c];
            for (int j = 0; j < m; j += 4) {
                F4 jf, old;
                for (int k = 0; k < 4; ++k) {
                    // Spare lanes of the last group repeat the last generator; the store loop
                    // below stops at m and drops them.
                    const int at = std::min(j + k, m - 1);
                    jf[k] = static_cast<float>(from + at);
                    old[k] = gen[fluxParams[from + at]].phase;
                }
                jf = 0.618f * jf;
                // Speed factor from 0.95 to 1.05 by list position, so that neighbours drift apart:
                // position 0 gets 0.95, position 1 about 1.012.
                const F4 spread = (jf - ToFloat(FloorToInt(jf)) - 0.5f) * 0.1f + 1.0f;
                const F4 phase = old + step4 * spread;
                const F4 wrapped = phase - ToFloat(FloorToInt(phase * 0.25f)) * 4.0f;
                // Taken from the unwrapped phase, so going from 3.9 to 4.1 counts as 3 to 4.
                // However many units a step crosses, one point is drawn.
                const I4 b = TruncateToInt(old), a = TruncateToInt(phase);
                for (int k = 0; k < 4 && j + k < m; ++k) {
                    gen[fluxParams[from + j + k]].phase = wrapped[k];
                    before[c][j + k] = b[k];
                    after[c][j + k] = a[k];
                }
            }
        }
        for (int jj = 0; jj < m; ++jj) {
            const int j = from + jj;
            const int p = fluxParams[j];
            const float scale = v.scale[std::clamp(fluxGroups[j], 0, 2)];
            // At zero depth every offset is zero: only the phases and random
            // points move on, so that the drift resumes where it would have been.
            const bool silent = scale == 0.0f;
            float out[2] = {0.0f, 0.0f};
            for (int c = 0; c < nChannels; ++c) {
                FluxState& g = generators[c][p];
                if (before[c][jj] != after[c][jj]) {
                    g.points[0] = g.points[1];
                    g.points[1] = g.points[2];
                    const float x = static_cast<float>(NextFluxNoise(noiseState));
                    // Scales the 32-bit value to about ±0.8.
                    g.points[2] = (x * 2.3283e-10f - 0.5f) * 1.6f;
                }
                if (silent) continue;
                const float q = (4.0f - g.phase) * g.phase;
                // Runs from −1 at phase 0 to 1 at phase 2 and back, with zero slope at the wrap.
                const float wave = q * q * 0.125f - 1.0f;
                const float t = g.phase - static_cast<float>(FloorToInt(g.phase));
                const float u = 1.0f - t;
                // The weights sum to 2. At t = 1 this is points[1] + points[2], which after the
                // shift equals the value at t = 0, so the noise has no jump.
                g.noise =
                    (2.0f * t * u + 1.0f) * g.points[1] + t * t * g.points[2] + u * u * g.points[0];
                g.out = (wave * (1.0f - v.chaos) + g.noise * v.chaos) * boost;
                out[c] = g.out * scale;
            }
            if (silent) {
                offsetL[p] = 0.0f;
                if (nChannels == 2) offsetR[p] = 0.0f;
            } else if (nChannels == 2) {
                // With outputs 0.6 and 0.2, stereo 0 gives 0.4 on both sides, stereo 1 gives 0.2
                // and −0.2.
                const float mid = (out[0] + out[1]) * v.stereoW * 0.5f;
                const float side = (out[0] - out[1]) * v.stereo * 0.5f;
                offsetL[p] = mid + side;
                offsetR[p] = mid - side;
            } else {
                offsetL[p] = out[0];
            }
        }
    }
}
