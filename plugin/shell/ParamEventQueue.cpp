/*
 * Implements the ring by letting each slot's sequence number say whose turn it is: equal to a
 * position means free for that push, one above it means filled for that pop. Push and Pop share
 * only these numbers and the slots, since each side moves its own index.
 */
#include "plugin/shell/ParamEventQueue.h"

ParamEventQueue::ParamEventQueue(size_t minCapacity) {
    size_t capacity = 2;
    while (capacity < minCapacity) capacity <<= 1;
    mSlots = std::make_unique<Slot[]>(capacity);
    mMask = capacity - 1;
    // With capacity 4, slot 1 starts at 1, holds 2 once filled, and 5 after Pop, which is the
    // position of its next push.
    for (size_t i = 0; i < capacity; ++i) mSlots[i].sequence.store(i, std::memory_order_relaxed);
}

bool ParamEventQueue::Push(const ParamEvent& event) noexcept {
    size_t pos = mTail.load(std::memory_order_relaxed);
    for (;;) {
        Slot& slot = mSlots[pos & mMask];
        // Pairs with the release in Pop, so the old event has been copied out before it is
        // overwritten.
        const size_t sequence = slot.sequence.load(std::memory_order_acquire);
        const auto diff = static_cast<std::ptrdiff_t>(sequence - pos);
        if (diff == 0) {
            // The slot is free for this lap: claim it.
            if (mTail.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) {
                slot.event = event;
                slot.sequence.store(pos + 1, std::memory_order_release);
                return true;
            }
        } else if (diff < 0) {
            return false; // still holds an event of the previous lap: full
        } else {
            pos = mTail.load(std::memory_order_relaxed); // another producer claimed it
        }
    }
}

bool ParamEventQueue::Pop(ParamEvent& event, size_t* position) noexcept {
    Slot& slot = mSlots[mHead & mMask];
    const size_t sequence = slot.sequence.load(std::memory_order_acquire);
    if (sequence != mHead + 1) return false; // empty, or claimed but not yet filled
    event = slot.event;
    if (position) *position = mHead;
    slot.sequence.store(mHead + mMask + 1, std::memory_order_release);
    ++mHead;
    return true;
}
