#include "core/util/CaptureRing.h"

#include <algorithm>

CaptureRing::CaptureRing(int64_t length)
    : mSamples(length > 0 ? std::make_unique<CaptureSample[]>(static_cast<size_t>(length))
                          : nullptr),
      mLength(std::max<int64_t>(length, 0)) {}

void CaptureRing::Write(int64_t pos, const float* src, int64_t n) noexcept {
    if (mLength == 0 || n <= 0) return;
    if (n > mLength) { // what the ring ends with: the block's last samples
        pos += n - mLength;
        src += n - mLength;
        n = mLength;
    }
    int64_t at = pos % mLength;
    if (at < 0) at += mLength;
    // In two straight runs, up to the end and on from the start.
    const int64_t first = std::min(n, mLength - at);
    CaptureSample* samples = mSamples.get();
    for (int64_t k = 0; k < first; ++k) samples[at + k].store(src[k], std::memory_order_relaxed);
    for (int64_t k = first; k < n; ++k) samples[k - first].store(src[k], std::memory_order_relaxed);
}

void CaptureRing::Clear() noexcept {
    for (int64_t i = 0; i < mLength; ++i)
        mSamples[static_cast<size_t>(i)].store(0.f, std::memory_order_relaxed);
}
