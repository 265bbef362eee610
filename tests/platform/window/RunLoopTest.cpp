// The run-loop glue against a host loop that keeps no reference to the
// handlers: a callback that destroys its own registration must be harmless
// (run under AddressSanitizer in CI), and a host that calls a handler once
// more after unregistering it reaches nothing.

#include "tests/support/window/TestHost.h"

#include "platform/window/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

using platform::window::RunLoopFdWatch;
using platform::window::RunLoopTimer;

namespace {

TEST(RunLoopGlue, ATimerThatDestroysItselfInItsCallbackIsHarmless) {
    windowtest::TestRunLoop loop;
    std::unique_ptr<RunLoopTimer> timer;
    std::unique_ptr<RunLoopTimer> other;
    int calls = 0, otherCalls = 0;
    other = std::make_unique<RunLoopTimer>(loop, 1, [&] { ++otherCalls; });
    timer = std::make_unique<RunLoopTimer>(loop, 1, [&] {
        ++calls;
        timer.reset(); // its own registration, from inside
        other.reset(); // and another one, which the host has not called yet
    });
    ASSERT_EQ(loop.Timers(), 2);
    loop.RunFor(30);
    EXPECT_EQ(calls, 1);
    EXPECT_LE(otherCalls, 1);
    EXPECT_EQ(loop.Timers(), 0);
    EXPECT_EQ(loop.References(), 0u);
}

// A host that still holds the handler pointer after unregistering it.
class StaleCallLoop final : public vst3::IRunLoop {
public:
    vst3::tresult ORVAT_VST3_CALL queryInterface(const vst3::TUID, void**) override {
        return vst3::kNoInterface;
    }
    vst3::uint32 ORVAT_VST3_CALL addRef() override { return 1; }
    vst3::uint32 ORVAT_VST3_CALL release() override { return 1; }
    vst3::tresult ORVAT_VST3_CALL registerEventHandler(vst3::IEventHandler* h, int) override {
        h->addRef(); // this host does keep a reference
        handler = h;
        return vst3::kResultOk;
    }
    vst3::tresult ORVAT_VST3_CALL unregisterEventHandler(vst3::IEventHandler*) override {
        return vst3::kResultOk; // ...and releases it only later
    }
    vst3::tresult ORVAT_VST3_CALL registerTimer(vst3::ITimerHandler*, vst3::uint64) override {
        return vst3::kResultFalse;
    }
    vst3::tresult ORVAT_VST3_CALL unregisterTimer(vst3::ITimerHandler*) override {
        return vst3::kResultOk;
    }
    vst3::IEventHandler* handler = nullptr;
};

TEST(RunLoopGlue, ACallAfterUnregisteringReachesNothingAndRefusalsAreReported) {
    StaleCallLoop loop;
    int calls = 0;
    auto watch = std::make_unique<RunLoopFdWatch>(loop, 0, [&] { ++calls; });
    EXPECT_TRUE(watch->IsRegistered());
    loop.handler->onFDIsSet(0);
    EXPECT_EQ(calls, 1);
    watch.reset();
    loop.handler->onFDIsSet(0); // late: nothing happens
    EXPECT_EQ(calls, 1);
    loop.handler->release(); // the host's last reference frees the handler
    RunLoopTimer refused(loop, 16, [] {});
    EXPECT_FALSE(refused.IsRegistered());
}

TEST(RunLoopGlue, DescriptorHandlersRunWhenTheDescriptorIsReadable) {
    windowtest::TestRunLoop loop;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    int calls = 0;
    {
        RunLoopFdWatch watch(loop, fds[0], [&] {
            char c;
            if (read(fds[0], &c, 1) == 1) ++calls;
        });
        loop.RunFor(20);
        EXPECT_EQ(calls, 0);
        ASSERT_EQ(write(fds[1], "x", 1), 1);
        loop.RunFor(20);
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(loop.Handlers(), 0);
    close(fds[0]);
    close(fds[1]);
}

} // namespace
