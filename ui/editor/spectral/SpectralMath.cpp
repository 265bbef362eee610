/*
 * Holds the sample and spectrum arithmetic beneath the analyser's drawings. Ring reads take any
 * 64-bit position, wrap it into the ring and pass each sample through CleanSample, so what follows
 * gets finite values; one template serves both sample types. The spectrum helpers work on the
 * split layout, where the first imaginary slot can carry the Nyquist value and needs care of its
 * own.
 */
#include "ui/editor/spectral/SpectralMath.h"

#include <algorithm>
#include <cmath>

// Infinities become 0 rather than ±1000; only finite values are clamped.
float CleanSample(float x) {
    return std::isfinite(x) ? std::clamp(x, -1000.f, 1000.f) : 0.f;
}

namespace {

float Load(const float& x) {
    return x;
}
float Load(const CaptureSample& x) {
    return LoadSample(x);
}

template <typename Sample> float RingAtOf(const Sample* ring, int64_t ringLen, int64_t pos) {
    if (ringLen <= 0) return 0.f;
    int64_t i = pos % ringLen;
    // The remainder takes the sign of pos: −1 in a ring of 8 gives −1, which becomes index 7.
    if (i < 0) i += ringLen;
    return CleanSample(Load(ring[i]));
}

template <typename Sample>
void ReadRingOf(const Sample* ring, int64_t ringLen, int64_t start, float* out, int64_t n,
                const float* window) {
    if (n <= 0) return;
    if (ringLen <= 0) {
        std::fill(out, out + n, 0.f);
        return;
    }
    int64_t idx = start % ringLen;
    if (idx < 0) idx += ringLen;
    for (int64_t i = 0; i < n; ++i) {
        out[i] = CleanSample(Load(ring[idx]));
        // Wrapping by comparison spares a division per sample and still holds when n exceeds
        // ringLen: the ring is then read round again.
        if (++idx == ringLen) idx = 0;
    }
    if (window)
        for (int64_t i = 0; i < n; ++i) out[i] *= window[i];
}

} // namespace

float RingAt(const float* ring, int64_t ringLen, int64_t pos) {
    return RingAtOf(ring, ringLen, pos);
}
float RingAt(const CaptureSample* ring, int64_t ringLen, int64_t pos) {
    return RingAtOf(ring, ringLen, pos);
}

void ReadRing(const float* ring, int64_t ringLen, int64_t start, float* out, int64_t n,
              const float* window) {
    ReadRingOf(ring, ringLen, start, out, n, window);
}
void ReadRing(const CaptureSample* ring, int64_t ringLen, int64_t start, float* out, int64_t n,
              const float* window) {
    ReadRingOf(ring, ringLen, start, out, n, window);
}

// Fits a parabola through p[−1], p[0], p[1], so both neighbours must be readable. For 1, 3, 2 the
// vertex lies at delta = 0.5·(−1)/(−3) = 0.167 with height 3.042. The 1e-20 makes three equal
// values give 0 instead of 0/0.
float ParabolicPeak(const float* p, float* peak) {
    const float d = p[-1] - p[1];
    const float delta = 0.5f * d / (p[-1] - 2.f * p[0] + p[1] + 1e-20f);
    if (peak) *peak = p[0] - 0.25f * d * delta;
    return delta;
}

float FindMax(const float* a, int n, int* index) {
    if (index) *index = 0;
    if (n < 1) return 0.f;
    float best = a[0];
    for (int i = 1; i < n; ++i) {
        if (a[i] > best) {
            best = a[i];
            if (index) *index = i;
        }
    }
    return best;
}

// With withNyquist, split is changed: im[0] is cleared and not restored. Without it, im[0] counts
// towards power[0], so a caller holding a Nyquist value there must clear it first, as
// RealFft::PowerSpectrum does.
int SplitPower(float* split, float* power, int n, bool withNyquist) {
    const int h = n / 2;
    float* re = split;
    float* im = split + h;
    float nyquist = 0.f;
    if (withNyquist && h > 0) {
        nyquist = im[0];
        im[0] = 0.f;
    }
    for (int j = 0; j < h; ++j) power[j] = re[j] * re[j] + im[j] * im[j];
    if (!withNyquist) return h;
    power[h] = nyquist * nyquist;
    return h + 1;
}

void MultiplySpectra(float* a, float* b, float* out, int n, bool conjugate, bool packedNyquist) {
    const int h = n / 2;
    if (h < 1) return;
    float *ar = a, *ai = a + h, *br = b, *bi = b + h, *outR = out, *outI = out + h;
    // Read both Nyquist values before anything is written: out may be a or b.
    const float na = ai[0], nb = bi[0];
    // Clearing both slots makes bin 0 a product of two reals. DC values 2 and 5 with Nyquist
    // values 3 and 4 give 10 and, below, 12, not 2·5 − 3·4 = −2.
    if (packedNyquist) ai[0] = bi[0] = 0.f;
    for (int j = 0; j < h; ++j) {
        const float xr = ar[j], xi = ai[j], yr = br[j], yi = bi[j];
        // It is a that gets conjugated, so swapping a and b changes the sign of the imaginary
        // part.
        if (conjugate) {
            outR[j] = xr * yr + xi * yi;
            outI[j] = xr * yi - xi * yr;
        } else {
            outR[j] = xr * yr - xi * yi;
            outI[j] = xr * yi + xi * yr;
        }
    }
    // The inputs are restored before outI[0] is written; in the other order, an out equal to a or
    // b would lose its Nyquist product.
    if (packedNyquist) {
        ai[0] = na;
        bi[0] = nb;
        outI[0] = na * nb;
    }
}

// out must not overlap re or im: with out equal to re, the first pass would already overwrite
// re[1].
void InterleaveSplit(const float* re, const float* im, float* out, int n) {
    for (int j = 0; j < n / 2; ++j) {
        out[2 * j] = re[j];
        out[2 * j + 1] = im[j];
    }
}

float SumSquares(const float* a, int64_t n, int stride) {
    // n counts the values read, not the array's length: n = 3 with stride 2 reads a[0], a[2],
    // a[4]. A zero or negative stride gives 0.
    if (n * stride < 1 || n < 1) return 0.f;
    float sum = 0.f;
    for (int64_t i = 0; i < n; ++i) sum += a[i * stride] * a[i * stride];
    return sum;
}
