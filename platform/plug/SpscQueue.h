#pragma once
// A fixed-capacity lock-free queue for one producer thread and one consumer
// thread. Push and Pop never allocate, lock or wait; Push fails when full.
// The capacity is set before either thread uses the queue.

#include <atomic>
#include <cstddef>
#include <memory>

namespace iplug {

template <typename T> class SpscQueue {
public:
    SpscQueue() = default;
    explicit SpscQueue(std::size_t minCapacity) { Reset(minCapacity); }

    // Not thread-safe: call while neither thread uses the queue. Empties it.
    void Reset(std::size_t minCapacity) {
        std::size_t size = 1;
        while (size < minCapacity + 1) size <<= 1;
        mSlots = std::make_unique<T[]>(size);
        mMask = size - 1;
        mHead.store(0, std::memory_order_relaxed);
        mTail.store(0, std::memory_order_relaxed);
    }

    std::size_t Capacity() const { return mSlots ? mMask : 0; }

    // [producer thread]
    bool Push(const T& value) {
        if (!mSlots) return false;
        const std::size_t tail = mTail.load(std::memory_order_relaxed);
        const std::size_t next = (tail + 1) & mMask;
        if (next == mHead.load(std::memory_order_acquire)) return false;
        mSlots[tail] = value;
        mTail.store(next, std::memory_order_release);
        return true;
    }

    // [consumer thread]
    bool Pop(T& value) {
        if (!mSlots) return false;
        const std::size_t head = mHead.load(std::memory_order_relaxed);
        if (head == mTail.load(std::memory_order_acquire)) return false;
        value = mSlots[head];
        mHead.store((head + 1) & mMask, std::memory_order_release);
        return true;
    }

private:
    std::unique_ptr<T[]> mSlots;
    std::size_t mMask = 0;
    alignas(64) std::atomic<std::size_t> mHead{0};
    alignas(64) std::atomic<std::size_t> mTail{0};
};

} // namespace iplug
