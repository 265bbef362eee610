#pragma once
// A value that two threads read and write whole without a lock: the audio
// thread and the user-interface thread share parameter values this way.
// Relaxed ordering: each read sees some whole value that was written, which is
// all a parameter needs; on x86 and ARM it compiles to plain loads and stores.
// Unlike std::atomic it can be copied, so records holding it stay plain.

#include <atomic>

template <typename T> class RelaxedAtomic {
public:
    constexpr RelaxedAtomic(T v = T{}) noexcept : mValue(v) {}
    RelaxedAtomic(const RelaxedAtomic& other) noexcept : mValue(other.load()) {}
    RelaxedAtomic& operator=(const RelaxedAtomic& other) noexcept {
        store(other.load());
        return *this;
    }
    RelaxedAtomic& operator=(T v) noexcept {
        store(v);
        return *this;
    }

    T load() const noexcept { return mValue.load(std::memory_order_relaxed); }
    void store(T v) noexcept { mValue.store(v, std::memory_order_relaxed); }
    operator T() const noexcept { return load(); }

private:
    std::atomic<T> mValue;
};
