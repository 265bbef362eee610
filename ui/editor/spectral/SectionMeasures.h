#pragma once
// The numbers that the analyser's section views show, without pixels: the
// amp's ratings from its static transfer curve, the speaker's from its
// impulse response, the six-character design codes and the Mix view's level
// mapping. Every result is finite and, where it is a rating, within 0 … 1.
// [ui thread]

#include <cstdint>

// Ratings of a transfer curve y(x) sampled at n points with x[n−1−k] = −x[k].
struct AmpRatings {
    float coloration = 0.f, odd = 0.f, even = 0.f;
    float nonlin = 0.f, oddShare = 0.f; // the intermediate measures
};
// smoothing, ampAmount, emphasisGainDb and emphasisCompensate are the engine's
// smoothed Smoothing, Amp Amount (0 … 2), Emphasis Gain (dB) and Emphasis
// Compensate (percent).
AmpRatings RateAmpCurve(const float* x, const float* y, int n, float smoothing, float ampAmount,
                        float emphasisGainDb, float emphasisCompensate);

// Shape of an impulse response h[0 … n−1].
struct ImpulseShape {
    float energy = 0.f;   // E = Σ e
    float moment = 0.f;   // M = Σ t·e, t = i/(n−1)
    float peakTime = 0.f; // √t at the highest envelope value
};
// e = (h[i] − 0.9·h[i+1])², for i < n − 1, its envelope smoothed by 1/16.
ImpulseShape MeasureImpulse(const float* h, int n);
// The second half of h faded out: h[i] ·= (1 − ((i − n/2)/(n/2 + 0.1))²)².
void FadeImpulseTail(float* h, int n);

struct SpeakerRatings {
    float character = 0.f, transient = 0.f, decay = 0.f;
};
// damping, reflection in percent; leak2 the sum of the squared leaks (each / 99);
// amount the Speaker Amount (0 … 2).
SpeakerRatings RateSpeaker(const ImpulseShape& shape, float damping, float reflection, float leak2,
                           float amount);

// A design code cell: 'A' + trunc(25·v) for a letter, '1' + trunc(8·v) for a
// digit, v limited to 0 … 1 (NaN reads as 0).
char DesignLetter(float v);
char DesignDigit(float v);
// "LL-DDD" with a NUL at out[6].
void MakeDesignCode(char out[7], float l1, float l2, float d1, float d2, float d3);

// Mean power over −60 … 0 dB mapped to 0 … 1: ln(sum/count + 1e-19)/ln(10⁶) + 1,
// clamped; 0 for count < 1.
float LevelToUnit(double sumSquares, int64_t count);
