// The audio path allocates nothing and takes no lock: every operator new and
// every mutex lock of this process is counted while ProcessBlock runs.
#include "tests/plugin/support/PluginFixture.h"

#include "tests/support/AllocationCounter.h"

#include <pthread.h>

#include <new>

namespace {

using testsupport::AllocationCount;
using testsupport::LockCount;
using testsupport::PauseCounting;
using testsupport::ResumeCounting;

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
        ResumeCounting();
        for (int h = 0; h < 20; ++h) {
            plugin->GetParam(h)->SetNormalized((block % 7) / 7.0);
            plugin->OnParamChange(h, iplug::kHost, (h * 37 + block) % 600);
        }
        plugin->ProcessBlock(in.Channels(), out.Channels(), 100 + block * 8);
        PauseCounting();
    }
    EXPECT_EQ(AllocationCount(), 0);
    EXPECT_EQ(LockCount(), 0);
}

TEST_F(AudioPath, TheCountersSeeAllocationsAndLocks) {
    ResumeCounting();
    // A direct call: the compiler may drop a new-expression whose result is
    // only deleted again.
    void* p = ::operator new(sizeof(int));
    pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
    pthread_mutex_lock(&m);
    pthread_mutex_unlock(&m);
    PauseCounting();
    ::operator delete(p);
    EXPECT_GE(AllocationCount(), 1);
    EXPECT_GE(LockCount(), 1);
    testsupport::ResetCounts();
}

} // namespace
