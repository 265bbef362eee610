// The replacement global allocator (and mutex lock) behind AllocationCounter.h.
// They sit in the same object file as the counters, so every executable that
// reads a count links exactly one definition of each.

#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if !defined(_WIN32)
#include <dlfcn.h>
#include <pthread.h>
#endif

namespace {
// Atomic because any thread may allocate or lock while a test counts. Constant initialisation
// makes the three usable by allocations that run during static initialisation.
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
std::atomic<long> gLocks{0};

// A request for zero bytes becomes one byte, since malloc(0) may return null and that would be
// taken for exhausted memory. The count goes up before malloc runs, so a failed request is counted
// too.
void* Allocate(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

// Goes through Allocate so that nothrow requests are counted the same way; the exception is turned
// into the null that those forms promise.
void* AllocateOrNull(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
} // namespace

namespace testsupport {

void ResetCounts() {
    gAllocations = 0;
    gLocks = 0;
}
void ResumeCounting() {
    gCounting = true;
}
void PauseCounting() {
    gCounting = false;
}
long AllocationCount() {
    return gAllocations.load();
}
#if !defined(_WIN32)
long LockCount() {
    return gLocks.load();
}
#endif

} // namespace testsupport

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
}
// Memory from the operators above comes from malloc, so free is its counterpart. Releases are not
// counted.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

#if !defined(_WIN32)
extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex) {
    using Lock = int (*)(pthread_mutex_t*);
    // Looks up the next definition after this one; calling pthread_mutex_lock by name here would
    // recurse without end.
    static const Lock next = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    // Counts the attempt before the lock is taken, so a call that blocks or fails is included.
    if (gCounting.load(std::memory_order_relaxed)) gLocks.fetch_add(1);
    return next(mutex);
}
#endif
