#pragma once
// The host's side of an editor view for tests: a user-interface run loop
// (timers and descriptor handlers, polled on this thread), a plug-in frame that
// offers it and answers resize requests the way the chosen host would, and a
// parent window on the X display.

#include "platform/vst3/abi/PlugView.h"
#include "platform/vst3/abi/RunLoop.h"

#include <chrono>
#include <functional>
#include <vector>

namespace windowtest {

// Holds no reference to its handlers, as some hosts do: the glue must cope.
class TestRunLoop final : public vst3::IRunLoop {
public:
    vst3::tresult ORVAT_VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override;
    vst3::uint32 ORVAT_VST3_CALL addRef() override { return ++mRefs; }
    vst3::uint32 ORVAT_VST3_CALL release() override { return --mRefs; }
    vst3::tresult ORVAT_VST3_CALL registerEventHandler(vst3::IEventHandler* handler,
                                                       vst3::FileDescriptor fd) override;
    vst3::tresult ORVAT_VST3_CALL unregisterEventHandler(vst3::IEventHandler* handler) override;
    vst3::tresult ORVAT_VST3_CALL registerTimer(vst3::ITimerHandler* handler,
                                                vst3::TimerInterval ms) override;
    vst3::tresult ORVAT_VST3_CALL unregisterTimer(vst3::ITimerHandler* handler) override;

    // Runs due timers and ready descriptors until ms have passed.
    void RunFor(int ms);
    // Runs until done() holds or timeoutMs pass; returns done().
    bool RunUntil(const std::function<bool()>& done, int timeoutMs = 5000);

    int Timers() const { return static_cast<int>(mTimers.size()); }
    int Handlers() const { return static_cast<int>(mHandlers.size()); }
    vst3::uint32 References() const { return mRefs; }

private:
    void RunOnce(int maxWaitMs);
    using Clock = std::chrono::steady_clock;
    struct Timer {
        vst3::ITimerHandler* handler;
        std::chrono::milliseconds interval;
        Clock::time_point due;
    };
    struct Handler {
        vst3::IEventHandler* handler;
        int fd;
    };
    std::vector<Timer> mTimers;
    std::vector<Handler> mHandlers;
    vst3::uint32 mRefs = 0;
};

// How the host answers IPlugFrame::resizeView: asks the view its size and,
// when that differs, resizes its window and calls onSize; resizes and calls
// onSize at once; resizes and never calls back; refuses.
enum class ResizeStyle { AsksGetSize, CallsOnSize, NoOnSize, Refuses };

class TestFrame final : public vst3::IPlugFrame {
public:
    explicit TestFrame(TestRunLoop& loop) : mLoop(loop) {}
    vst3::tresult ORVAT_VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override;
    vst3::uint32 ORVAT_VST3_CALL addRef() override { return ++mRefs; }
    vst3::uint32 ORVAT_VST3_CALL release() override { return --mRefs; }
    vst3::tresult ORVAT_VST3_CALL resizeView(vst3::IPlugView* view,
                                             vst3::ViewRect* newSize) override;

    ResizeStyle style = ResizeStyle::CallsOnSize;
    bool offerRunLoop = true;
    std::vector<vst3::ViewRect> requests;
    // Resizes the host's window (width, height), when the host does.
    std::function<void(int, int)> resizeWindow;
    vst3::uint32 References() const { return mRefs; }

private:
    TestRunLoop& mLoop;
    vst3::uint32 mRefs = 0;
};

} // namespace windowtest
