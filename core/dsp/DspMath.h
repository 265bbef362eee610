#pragma once
// Small numeric helpers shared by the DSP stages: the decibel constant, the
// polynomial and series that stand in for sin² and exp in the designers, and
// the one-pole and smoothing coefficients of the chain.

#include <cmath>

// ln(10)/20: an amplitude is exp(dB · kDbToGain).
inline const float kDbToGain = std::log(10.0f) / 20.0f;

// sin²(π·x) on 0 ≤ x ≤ 0.5, as a polynomial in Horner form.
inline float SinSquare(float x) noexcept {
    return (((28.84139f * x - 38.808994f) * x + 0.3995518f) * x + 9.869028f) * x * x;
}

// Pole radius for a damping x, standing in for exp(−x): 1/(1 + x + x²/2 + 0.1666·x⁴).
inline float PoleRadius(float x) noexcept {
    return 1.0f / ((((0.1666f * x * x + 0.5f) * x + 1.0f) * x) + 1.0f);
}

// floor(x) as an int, exactly, for |x| < 2^31. Without SSE4.1 std::floor is a
// library call; this is two instructions and a compare.
inline int FloorToInt(float x) noexcept {
    const int i = static_cast<int>(x);
    return i - (x < static_cast<float>(i) ? 1 : 0);
}

// One-pole coefficient for a corner of `hz` at `sampleRate`.
inline float OnePoleCoef(float hz, float sampleRate) noexcept {
    const float x = 6.2832f * hz / sampleRate;
    const float y = (0.5f * x + 1.0f) * x;
    return y / (y + 1.0f);
}

// Glide fraction per step for a time constant of r steps; 1 for r = 0.
inline float SmoothingCoef(float r) noexcept {
    return (r + 2.0f) / ((0.45f * r + 1.0f) * r + 2.0f);
}

// The glide step v += (t − v)·a leaves v where it is (up to the sign of a
// zero, which that step settles): a value for which this holds stays put for
// good, and a loop may take the step once instead of per sample.
inline bool Settled(float v, float t, float a) noexcept {
    return v + (t - v) * a == v;
}
