/*
 * Both NextReadPos overloads run the shared template Next, which reads the old window and the
 * newest samples out of the ring, correlates them in the frequency domain and lets BestLag pick
 * the shift. The member buffers are reused by each call and mCorr keeps its result for
 * Correlation(), so calls on one object must not overlap.
 */
#include "ui/editor/spectral/WaveLock.h"

#include "ui/editor/spectral/SpectralMath.h"

#include <algorithm>
#include <cmath>

WaveLock::WaveLock(RealFft& fft)
    : mFft(fft), mN(fft.Size()), mA(mN), mB(mN), mSplitA(mN), mSplitB(mN), mCorr(mN) {}

double WaveLock::BestLag(const float* c, int n, float e) {
    const float threshold = 0.1f * e;
    double best = double(threshold) + 1e-9;
    double bestLag = n - kWindow;
    // Lags stop short of n − 512, so k + lag stays below n and the circular correlation does not
    // wrap.
    for (int i = 1; i < n - kWindow; ++i) {
        if (!(c[i] > threshold && c[i] > c[i - 1] && c[i] > c[i + 1])) continue;
        float h = 0.f;
        // A curvature of exactly −1e-20 would divide by 0; a vertex lies
        // within half a sample of a strict local maximum anyway.
        const float delta = std::clamp(ParabolicPeak(&c[i], &h), -1.f, 1.f);
        // With n = 2048, a peak at i = 1024 counts 1.05 times its height, so of two equal peaks
        // the later wins.
        const double score = (1.0 + 0.1 * i / n) * h;
        if (score > best) {
            best = score;
            bestLag = i + delta;
        }
    }
    return bestLag;
}

template <typename Sample>
int64_t WaveLock::Next(const Sample* ring, int64_t ringLen, int64_t start, int64_t w) {
    const int n = mN;
    if (n < 2 * kWindow || ringLen <= 0) return w - kWindow;
    const int64_t have = std::clamp<int64_t>(w - start, 0, kWindow);
    ReadRing(ring, ringLen, start, mA.data(), have, nullptr);
    std::fill(mA.data() + have, mA.data() + n, 0.f);
    ReadRing(ring, ringLen, w - n, mB.data(), n, nullptr);
    // Taken before the transforms, which overwrite mA and mB in place.
    const float e = std::sqrt(SumSquares(mB.data(), n, 1) * SumSquares(mA.data(), kWindow, 1));

    // The spectra are interleaved; the product is taken in the split layout
    // (Nyquist packed into im[0]) and interleaved again for the inverse.
    mFft.Forward(mA.data(), mA.data(), n);
    mFft.Forward(mB.data(), mB.data(), n);
    const int h = n / 2;
    for (int j = 0; j < h; ++j) {
        mSplitA[j] = mA[2 * j];
        mSplitA[h + j] = mA[2 * j + 1];
        mSplitB[j] = mB[2 * j];
        mSplitB[h + j] = mB[2 * j + 1];
    }
    MultiplySpectra(mSplitA.data(), mSplitB.data(), mSplitA.data(), n, true, true);
    InterleaveSplit(mSplitA.data(), mSplitA.data() + h, mCorr.data(), n);
    mFft.Inverse(mCorr.data(), mCorr.data());
    const float scale = 1.f / float(n);
    for (int i = 0; i < n; ++i) mCorr[i] *= scale;

    const double lag = BestLag(mCorr.data(), n, e);
    // Lag 0 is position w − n: with n = 2048, w = 10000 and lag 1536 the window starts at 9488,
    // the newest 512 samples.
    return int64_t(std::floor(lag + 0.5)) + w - n;
}

int64_t WaveLock::NextReadPos(const float* ring, int64_t ringLen, int64_t start, int64_t w) {
    return Next(ring, ringLen, start, w);
}

int64_t WaveLock::NextReadPos(const CaptureSample* ring, int64_t ringLen, int64_t start,
                              int64_t w) {
    return Next(ring, ringLen, start, w);
}
