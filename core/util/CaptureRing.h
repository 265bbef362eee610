#pragma once
// A ring of captured audio that the audio thread writes while the editor
// reads it, with no lock on either side. Every sample is a relaxed atomic, so
// a reader that overlaps a write reads some whole sample and never tears or
// traps; the order comes from the ring's write position, which the writer
// publishes with release after a block's samples and a reader takes with
// acquire before reading the samples below it (PublishCapture, ReadCapture).
// On x86 and ARM a relaxed float store or load is a plain move.
//
// The ring is sized once at construction (which allocates) and never again,
// so a reader's pointer into it stays valid for the ring's whole life.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

using CaptureSample = std::atomic<float>;
static_assert(CaptureSample::is_always_lock_free);

// [any thread] One captured sample as it stands.
inline float LoadSample(const CaptureSample& s) noexcept {
    return s.load(std::memory_order_relaxed);
}

// [audio thread] A ring's new write position, after the samples below it.
inline void PublishCapture(std::atomic<int64_t>& writePos, int64_t pos) noexcept {
    writePos.store(pos, std::memory_order_release);
}
// [any thread] The write position: every sample below it is readable.
inline int64_t ReadCapture(const std::atomic<int64_t>& writePos) noexcept {
    return writePos.load(std::memory_order_acquire);
}

class CaptureRing {
public:
    explicit CaptureRing(int64_t length = 0);

    size_t size() const noexcept { return static_cast<size_t>(mLength); }
    bool empty() const noexcept { return mLength == 0; }
    const CaptureSample* data() const noexcept { return mSamples.get(); }
    CaptureSample& operator[](size_t i) noexcept { return mSamples[i]; }
    const CaptureSample& operator[](size_t i) const noexcept { return mSamples[i]; }

    // [writer] Stores n samples of src from capture position pos (ring index
    // pos modulo the length, taken non-negative), wrapping at the end; a
    // block longer than the ring leaves its last `size()` samples.
    void Write(int64_t pos, const float* src, int64_t n) noexcept;
    // [writer] Every sample 0.
    void Clear() noexcept;

private:
    std::unique_ptr<CaptureSample[]> mSamples;
    int64_t mLength = 0;
};
