#pragma once
// The Wave display's lock: where the next 512-sample window starts so that it
// shows the same part of the waveform as the last one. The last window A
// (zero-padded to N) is matched against the newest N samples Bv by circular
// cross-correlation through the FFT, c[lag] = Σk A[k]·Bv[k + lag]; the
// highest local maximum above a tenth of e = √(ΣBv² · ΣA²), weighted by up to
// 10 % toward later lags, wins. With nothing above it, the newest window
// (lag N − 512) is taken. [ui thread]

#include "core/util/CaptureRing.h"
#include "ui/editor/spectral/RealFft.h"

#include <cstdint>

class WaveLock {
public:
    static constexpr int kWindow = 512;

    // fft is the analyser's (interleaved) transform; its size is N.
    explicit WaveLock(RealFft& fft);

    // The capture position of the next window: the ring (length ringLen) holds
    // samples up to position w − 1; the last window started at start and
    // holds min(w − start, 512) of them.
    int64_t NextReadPos(const float* ring, int64_t ringLen, int64_t start, int64_t w);
    int64_t NextReadPos(const CaptureSample* ring, int64_t ringLen, int64_t start, int64_t w);

    // The best lag in c[0 … N − 1] for the energy scale e (pure, for tests).
    static double BestLag(const float* c, int n, float e);

    // The correlation of the last call, c[0 … N − 1].
    const float* Correlation() const { return mCorr.data(); }

private:
    // NextReadPos on plain or captured samples (defined beside it).
    template <typename Sample>
    int64_t Next(const Sample* ring, int64_t ringLen, int64_t start, int64_t w);

    RealFft& mFft;
    int mN;
    AlignedFloats mA, mB, mSplitA, mSplitB, mCorr;
};
