#pragma once
// Parameter events on their way to the audio thread. Any thread may append
// (the audio thread for host automation, the user-interface thread for editor
// gestures and state restores, the set-up thread for the start preset); only
// the audio thread takes them out.
//
// A bounded multi-producer, single-consumer ring (each slot carries a sequence
// number): appending claims a slot with one compare-and-swap and publishes it
// with a release store; taking reads published slots in order. Nobody ever
// waits on anybody: when the consumer meets a slot that a producer has claimed
// but not yet filled, it stops and picks the event up on its next drain, so
// no event is lost or read half-written. Nothing allocates after construction.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

// One timed change of an engine parameter.
struct ParamEvent {
    int32_t param;  // index into VuskFx::params
    int32_t offset; // sample offset within the block
    float value;    // plain value
};
static_assert(sizeof(ParamEvent) == 12);

class ParamEventQueue {
public:
    // Room for at least `minCapacity` events (rounded up to a power of two).
    explicit ParamEventQueue(size_t minCapacity);

    // [any thread] False when the queue is full (nothing is appended then).
    bool Push(const ParamEvent& event) noexcept;
    // [consumer thread] The oldest published event; false when there is none.
    // `position`, when given, receives the event's place in the order of
    // appending (0 for the first event ever appended).
    bool Pop(ParamEvent& event, size_t* position = nullptr) noexcept;
    // [any thread] How many events have been appended so far (or are being
    // appended): every event appended after this call gets a position at or
    // above the result.
    size_t AppendedCount() const noexcept { return mTail.load(std::memory_order_acquire); }
    // [consumer thread] How many events have been taken out so far.
    size_t TakenCount() const noexcept { return mHead; }

    size_t Capacity() const { return mMask + 1; }

private:
    struct Slot {
        std::atomic<size_t> sequence;
        ParamEvent event;
    };

    std::unique_ptr<Slot[]> mSlots;
    size_t mMask = 0;
    alignas(64) std::atomic<size_t> mTail{0}; // next slot to claim (producers)
    alignas(64) size_t mHead = 0;             // next slot to read (the consumer only)
};
