#pragma once
// Linux only in practice: the host's user-interface run loop, which a plug-in
// view reaches by querying the IPlugFrame (or the host context) for IRunLoop.
// Timers and file-descriptor handlers registered here are called on the host's
// user-interface thread; a plug-in starts no thread of its own for its editor.

#include "platform/vst3/abi/FUnknown.h"

namespace vst3 {

using FileDescriptor = int;
using TimerInterval = uint64; // milliseconds

struct IEventHandler : FUnknown {
    static constexpr Uid iid = Uid::FromWords(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);
    static constexpr int kMethodCount = FUnknown::kMethodCount + 1;

    // [ui thread] fd is readable.
    virtual void ORVAT_VST3_CALL onFDIsSet(FileDescriptor fd) = 0;

protected:
    ~IEventHandler() = default;
};

struct ITimerHandler : FUnknown {
    static constexpr Uid iid = Uid::FromWords(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);
    static constexpr int kMethodCount = FUnknown::kMethodCount + 1;

    // [ui thread]
    virtual void ORVAT_VST3_CALL onTimer() = 0;

protected:
    ~ITimerHandler() = default;
};

struct IRunLoop : FUnknown {
    static constexpr Uid iid = Uid::FromWords(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
    static constexpr int kMethodCount = FUnknown::kMethodCount + 4;

    // [ui thread]
    virtual tresult ORVAT_VST3_CALL registerEventHandler(IEventHandler* handler,
                                                         FileDescriptor fd) = 0;
    virtual tresult ORVAT_VST3_CALL unregisterEventHandler(IEventHandler* handler) = 0;
    virtual tresult ORVAT_VST3_CALL registerTimer(ITimerHandler* handler,
                                                  TimerInterval milliseconds) = 0;
    virtual tresult ORVAT_VST3_CALL unregisterTimer(ITimerHandler* handler) = 0;

protected:
    ~IRunLoop() = default;
};

} // namespace vst3
