#pragma once
// Flux: slow generators that make the amp and speaker settings drift. Each
// listed parameter has one generator per channel that blends a smooth
// periodic wave (one cycle per 4 units of phase) with noise interpolated by a
// quadratic B-spline through random points; the outputs, scaled by the Flux
// depth and the group scales, are the per-parameter offsets the stages add.
// In stereo, Flux Stereo sets how differently the two channels drift.

#include <cstdint>

struct FluxState {
    float points[3]; // three most recent random points, oldest first
    float phase;     // 0 ≤ phase < 4
    float out;       // last output (kept while the depth is zero)
    float noise;     // last noise value (kept while the depth is zero)
};

// The values of one processing call, from the current parameter values.
struct FluxCallValues {
    float scale[3]; // by group: [1] amp, [2] speaker; [0] unused
    float chaos;    // 0..1: wave → noise
    float stereo;   // side weight
    float stereoW;  // mid weight, √(1 − stereo²)
    float inc;      // phase advance per stretch, before the ×4 and the spread
};
FluxCallValues ComputeFluxCallValues(const float* params, int nFrames, float sampleRate) noexcept;

// The engine's noise generator: x ^= x << 5, x ^= x >> 7.
uint32_t NextFluxNoise(uint32_t& state) noexcept;

// [audio thread] One stretch: advances every listed generator of the first
// nChannels channels (generators indexed by parameter, each parameter listed
// once) and writes the offsets.
void RunFluxStep(const FluxCallValues& v, const int32_t* fluxParams, const int32_t* fluxGroups,
                 int count, FluxState* const* generators, int nChannels, uint32_t& noiseState,
                 float* offsetL, float* offsetR) noexcept;
