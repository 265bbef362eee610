// The audio path allocates nothing and takes no lock: every operator new and
// every mutex lock of this process is counted while ProcessBlock runs.
#include "tests/plugin/support/PluginFixture.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};
std::atomic<int> gLocks{0};

void* CountedAlloc(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return CountedAlloc(size);
}
void* operator new[](std::size_t size) {
    return CountedAlloc(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAlloc(size);
    } catch (...) {
        return nullptr;
    }
}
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

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex) {
    using Lock = int (*)(pthread_mutex_t*);
    static const Lock real = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    if (gCounting.load(std::memory_order_relaxed)) gLocks.fetch_add(1);
    return real(mutex);
}

namespace {

using AudioPath = PluginFixture;

TEST_F(AudioPath, ProcessBlockAllocatesNothingAndLocksNothing) {
    Make();
    plugin->LayoutUI(nullptr); // capture on, as with an open editor
    StereoBuffer in(512), out(512);
    in.left = TestSignal(0, 512);
    in.right = TestSignal(1, 512);
    for (int block = 0; block < 50; ++block) {
        // Host automation on the audio thread, editor changes and a restore's
        // 54 events from outside it, several blocks' worth.
        for (int h = 0; h < plugin->NParams(); ++h) plugin->OnParamChange(h, iplug::kUI, -1);
        gCounting = true;
        for (int h = 0; h < 20; ++h) {
            plugin->GetParam(h)->SetNormalized((block % 7) / 7.0);
            plugin->OnParamChange(h, iplug::kHost, (h * 37 + block) % 600);
        }
        plugin->ProcessBlock(in.Channels(), out.Channels(), 100 + block * 8);
        gCounting = false;
    }
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_EQ(gLocks.load(), 0);
}

TEST_F(AudioPath, TheCountersSeeAllocationsAndLocks) {
    gCounting = true;
    auto* p = new int(3);
    pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
    pthread_mutex_lock(&m);
    pthread_mutex_unlock(&m);
    gCounting = false;
    delete p;
    EXPECT_GE(gAllocations.exchange(0), 1);
    EXPECT_GE(gLocks.exchange(0), 1);
}

} // namespace
