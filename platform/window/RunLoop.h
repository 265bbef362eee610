#pragma once
// Timers and file-descriptor watches on the host's user-interface run loop.
//
// A Linux host runs the editor on its own loop and offers it as IRunLoop; the
// view registers a handler object per timer or descriptor. These classes own
// one registration each and make the classic failure of run-loop glue
// harmless: a callback may destroy its own RunLoopTimer (or any other one) and
// the host may still be inside the handler when that happens. The handler is a
// reference-counted object that keeps itself alive for the length of every
// call and forgets its callback once unregistered, so a late call from the
// host does nothing.
//
// Everything here is [ui thread].

#include "platform/vst3/abi/RunLoop.h"

#include <functional>

namespace platform::window {

class RunLoopHandler;

// The host's IRunLoop found through the plug-in frame or the host context, with
// one reference held. Null when neither offers one.
vst3::IRunLoop* QueryRunLoop(vst3::FUnknown* source);

class RunLoopTimer {
public:
    // Registers fn to run every intervalMs on loop (which must outlive the timer).
    RunLoopTimer(vst3::IRunLoop& loop, unsigned intervalMs, std::function<void()> fn);
    ~RunLoopTimer();
    RunLoopTimer(const RunLoopTimer&) = delete;
    RunLoopTimer& operator=(const RunLoopTimer&) = delete;
    // False when the host refused the registration.
    bool IsRegistered() const { return mRegistered; }

private:
    vst3::IRunLoop& mLoop;
    RunLoopHandler* mHandler;
    bool mRegistered;
};

class RunLoopFdWatch {
public:
    // Registers fn to run whenever fd is readable.
    RunLoopFdWatch(vst3::IRunLoop& loop, int fd, std::function<void()> fn);
    ~RunLoopFdWatch();
    RunLoopFdWatch(const RunLoopFdWatch&) = delete;
    RunLoopFdWatch& operator=(const RunLoopFdWatch&) = delete;
    bool IsRegistered() const { return mRegistered; }

private:
    vst3::IRunLoop& mLoop;
    RunLoopHandler* mHandler;
    bool mRegistered;
};

} // namespace platform::window
