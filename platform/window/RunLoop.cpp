#include "platform/window/RunLoop.h"

#include <atomic>
#include <utility>

namespace platform::window {

// One object serves as timer handler and as descriptor handler; a registration
// uses one of the two faces. The owner holds one reference, the host may hold
// more, and every call from the host holds one for its duration.
class RunLoopHandler final : public vst3::ITimerHandler, public vst3::IEventHandler {
public:
    explicit RunLoopHandler(std::function<void()> fn) : mFn(std::move(fn)) {}

    // The owner lets go: no further call reaches the callback. Inside a call the
    // callback is destroyed once that call has returned.
    void Detach() {
        mDetached = true;
        if (mCallDepth == 0) mFn = nullptr;
    }

    vst3::tresult ORVAT_VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override {
        if (!obj) return vst3::kInvalidArgument;
        *obj = nullptr;
        if (!iid) return vst3::kInvalidArgument;
        if (vst3::FUnknown::iid.Matches(iid) || vst3::ITimerHandler::iid.Matches(iid))
            *obj = static_cast<vst3::ITimerHandler*>(this);
        else if (vst3::IEventHandler::iid.Matches(iid))
            *obj = static_cast<vst3::IEventHandler*>(this);
        else
            return vst3::kNoInterface;
        addRef();
        return vst3::kResultOk;
    }
    vst3::uint32 ORVAT_VST3_CALL addRef() override { return ++mRefs; }
    vst3::uint32 ORVAT_VST3_CALL release() override {
        const vst3::uint32 left = --mRefs;
        if (left == 0) delete this;
        return left;
    }

    void ORVAT_VST3_CALL onTimer() override { Call(); }
    void ORVAT_VST3_CALL onFDIsSet(vst3::FileDescriptor) override { Call(); }

private:
    ~RunLoopHandler() = default;

    void Call() {
        if (mDetached || !mFn) return;
        addRef(); // the callback may drop the owner's reference
        ++mCallDepth;
        mFn();
        --mCallDepth;
        if (mDetached && mCallDepth == 0) mFn = nullptr;
        release();
    }

    std::atomic<vst3::uint32> mRefs{1};
    std::function<void()> mFn;
    int mCallDepth = 0;
    bool mDetached = false;
};

vst3::IRunLoop* QueryRunLoop(vst3::FUnknown* source) {
    if (!source) return nullptr;
    void* obj = nullptr;
    if (source->queryInterface(vst3::IRunLoop::iid.bytes, &obj) != vst3::kResultOk || !obj)
        return nullptr;
    return static_cast<vst3::IRunLoop*>(obj);
}

RunLoopTimer::RunLoopTimer(vst3::IRunLoop& loop, unsigned intervalMs, std::function<void()> fn)
    : mLoop(loop), mHandler(new RunLoopHandler(std::move(fn))) {
    mRegistered = mLoop.registerTimer(static_cast<vst3::ITimerHandler*>(mHandler),
                                      intervalMs > 0 ? intervalMs : 1) == vst3::kResultOk;
}

RunLoopTimer::~RunLoopTimer() {
    RunLoopHandler* h = mHandler;
    h->Detach();
    if (mRegistered) mLoop.unregisterTimer(static_cast<vst3::ITimerHandler*>(h));
    static_cast<vst3::ITimerHandler*>(h)->release();
}

RunLoopFdWatch::RunLoopFdWatch(vst3::IRunLoop& loop, int fd, std::function<void()> fn)
    : mLoop(loop), mHandler(new RunLoopHandler(std::move(fn))) {
    mRegistered = fd >= 0 && mLoop.registerEventHandler(static_cast<vst3::IEventHandler*>(mHandler),
                                                        fd) == vst3::kResultOk;
}

RunLoopFdWatch::~RunLoopFdWatch() {
    RunLoopHandler* h = mHandler;
    h->Detach();
    if (mRegistered) mLoop.unregisterEventHandler(static_cast<vst3::IEventHandler*>(h));
    static_cast<vst3::ITimerHandler*>(h)->release();
}

} // namespace platform::window
