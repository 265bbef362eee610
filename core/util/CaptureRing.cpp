#include "core/util/CaptureRing.h"

#include <algorithm>

CaptureRing::CaptureRing(int64_t length)
    : mSamples(length > 0 ? std::make_unique<CaptureSample[]>(static_cast<size_t>(length))
                          : nullptr),
      mLength(std::max<int64_t>(length, 0)) {}

namespace {

// The compiler neither vectorises nor unrolls relaxed stores: four per step
// cut the loop overhead to near that of a copy.
void StoreRun(CaptureSample* to, const float* from, int64_t n) noexcept {
    int64_t k = 0;
    for (; k + 4 <= n; k += 4) {
        to[k].store(from[k], std::memory_order_relaxed);
        to[k + 1].store(from[k + 1], std::memory_order_relaxed);
        to[k + 2].store(from[k + 2], std::memory_order_relaxed);
        to[k + 3].store(from[k + 3], std::memory_order_relaxed);
    }
    for (; k < n; ++k) to[k].store(from[k], std::memory_order_relaxed);
}

} // namespace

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
    StoreRun(mSamples.get() + at, src, first);
    StoreRun(mSamples.get(), src + first, n - first);
}

void CaptureRing::Clear() noexcept {
    for (int64_t i = 0; i < mLength; ++i)
        mSamples[static_cast<size_t>(i)].store(0.f, std::memory_order_relaxed);
}
