#pragma once
// Free functions on float arrays for the analyser: reading blocks from the
// capture rings, spectrum powers and products, peaks and sums. None of them
// allocates. Spectrum layouts are those of RealFft. [ui thread]

#include "core/util/CaptureRing.h"

#include <cstdint>

// A capture-ring sample as the analyser uses it: a value that is not finite
// reads as 0, and the rest is limited to ±1000, so that every square and sum
// of squares stays finite in float.
float CleanSample(float x);

// out[i] = CleanSample(ring[(start + i) mod ringLen]) (times window[i] when
// window is non-null) for i < n. The index is taken non-negative, so a negative
// start counts back from the end; it wraps as often as n needs. A ringLen of 0
// or less writes zeros.
// The capture rings' samples are read with relaxed atomic loads (the audio
// thread may be writing them).
void ReadRing(const float* ring, int64_t ringLen, int64_t start, float* out, int64_t n,
              const float* window);
void ReadRing(const CaptureSample* ring, int64_t ringLen, int64_t start, float* out, int64_t n,
              const float* window);

// The sample at capture position pos of a ring, cleaned as above.
float RingAt(const float* ring, int64_t ringLen, int64_t pos);
float RingAt(const CaptureSample* ring, int64_t ringLen, int64_t pos);

// The vertex of the parabola through p[-1], p[0], p[1]: its offset from p[0]
// in samples, and its height in *peak when peak is non-null.
float ParabolicPeak(const float* p, float* peak);

// The largest of a[0 … n−1] and its first position; n < 1 gives 0 at index 0
// and reads nothing.
float FindMax(const float* a, int n, int* index);

// Power of a split spectrum of n points: power[j] = re[j]² + im[j]² for
// j < n/2. withNyquist takes im[0] (the Nyquist value) out first: power[0] is
// then re[0]² alone, power[n/2] its square, and im[0] stays 0. Returns the
// number of values written.
int SplitPower(float* split, float* power, int n, bool withNyquist);

// Bin-by-bin product of two split spectra of n points into out (split too):
// conj(a)·b or a·b. packedNyquist treats im[0] as the Nyquist value: bin 0 is
// multiplied as a real number, out's im[0] is the product of the Nyquist
// values, and a and b keep theirs. out may be a or b.
void MultiplySpectra(float* a, float* b, float* out, int n, bool conjugate, bool packedNyquist);

// out[2j] = re[j], out[2j + 1] = im[j] for j < n/2 (split to interleaved).
void InterleaveSplit(const float* re, const float* im, float* out, int n);

// Σ a[i·stride]² for i < n; 0 when n·stride < 1.
float SumSquares(const float* a, int64_t n, int stride);
