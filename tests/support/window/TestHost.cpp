/*
 * Stands in for a plug-in host's window side: a run loop that serves file descriptors and timers,
 * and a frame that answers resize requests. Nothing runs in the background; callbacks happen while
 * a test is inside RunOnce, which RunFor and RunUntil repeat. A view reaches the loop by querying
 * the frame for it, then registers its handlers there. The frame's style picks how a resize
 * request is answered, so one view can be tried against differently behaving hosts.
 */
#include "tests/support/window/TestHost.h"

#include <algorithm>
#include <poll.h>
#include <thread>

namespace windowtest {

vst3::tresult TestRunLoop::queryInterface(const vst3::TUID iid, void** obj) {
    *obj = nullptr;
    if (!vst3::IRunLoop::iid.Matches(iid) && !vst3::FUnknown::iid.Matches(iid))
        return vst3::kNoInterface;
    *obj = static_cast<vst3::IRunLoop*>(this);
    // A successful query hands the caller a reference that it has to release.
    addRef();
    return vst3::kResultOk;
}

vst3::tresult TestRunLoop::registerEventHandler(vst3::IEventHandler* handler, int fd) {
    if (!handler || fd < 0) return vst3::kInvalidArgument;
    mHandlers.push_back({handler, fd});
    return vst3::kResultOk;
}

vst3::tresult TestRunLoop::unregisterEventHandler(vst3::IEventHandler* handler) {
    // Removes every entry of this handler, whatever descriptor it was registered with; a handler
    // that is not in the list is an error.
    auto it = std::remove_if(mHandlers.begin(), mHandlers.end(),
                             [&](const Handler& h) { return h.handler == handler; });
    if (it == mHandlers.end()) return vst3::kInvalidArgument;
    mHandlers.erase(it, mHandlers.end());
    return vst3::kResultOk;
}

vst3::tresult TestRunLoop::registerTimer(vst3::ITimerHandler* handler, vst3::TimerInterval ms) {
    if (!handler) return vst3::kInvalidArgument;
    // An interval of 0 would leave the timer due on every pass and the loop without any wait, so 1
    // ms is the least.
    const auto interval = std::chrono::milliseconds(std::max<vst3::TimerInterval>(ms, 1));
    mTimers.push_back({handler, interval, Clock::now() + interval});
    return vst3::kResultOk;
}

vst3::tresult TestRunLoop::unregisterTimer(vst3::ITimerHandler* handler) {
    auto it = std::remove_if(mTimers.begin(), mTimers.end(),
                             [&](const Timer& t) { return t.handler == handler; });
    if (it == mTimers.end()) return vst3::kInvalidArgument;
    mTimers.erase(it, mTimers.end());
    return vst3::kResultOk;
}

void TestRunLoop::RunOnce(int maxWaitMs) {
    const auto now = Clock::now();
    auto wait = std::chrono::milliseconds(maxWaitMs);
    // Shortens the wait to the nearest timer: with a maximum of 10 ms and a timer due in 3, it
    // waits at most 3. An overdue timer gives 0, because a negative timeout would make poll wait
    // without limit.
    for (const Timer& t : mTimers)
        wait = std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::max(t.due - now, Clock::duration::zero())));
    std::vector<pollfd> fds;
    // Built in the order of mHandlers, and the snapshot below is taken before any callback runs,
    // so index i means the same entry in both.
    for (const Handler& h : mHandlers) fds.push_back({h.fd, POLLIN, 0});
    if (fds.empty())
        std::this_thread::sleep_for(wait);
    else
        poll(fds.data(), fds.size(), static_cast<int>(wait.count()));
    // Handlers may (un)register others while they run: work on a snapshot and
    // skip whatever is gone by its turn.
    const std::vector<Handler> handlers = mHandlers;
    for (size_t i = 0; i < fds.size() && i < handlers.size(); ++i) {
        if (!(fds[i].revents & POLLIN)) continue;
        const bool still = std::any_of(mHandlers.begin(), mHandlers.end(), [&](const Handler& h) {
            return h.handler == handlers[i].handler;
        });
        if (still) handlers[i].handler->onFDIsSet(handlers[i].fd);
    }
    // The time is read again because waiting and the handlers took some; a timer that fell due
    // meanwhile fires in this same pass.
    const auto after = Clock::now();
    const std::vector<Timer> timers = mTimers;
    for (const Timer& t : timers) {
        if (t.due > after) continue;
        auto it = std::find_if(mTimers.begin(), mTimers.end(),
                               [&](const Timer& x) { return x.handler == t.handler; });
        if (it == mTimers.end()) continue;
        // Set before the callback, which may unregister timers and so invalidate the iterator.
        // Counting from the present drops missed ticks: a 10 ms timer that is 35 ms late fires
        // once, then 10 ms later.
        it->due = after + it->interval;
        t.handler->onTimer();
    }
}

void TestRunLoop::RunFor(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        // The clock can pass the end between the loop's check and the subtraction, hence the clamp
        // to 0.
        RunOnce(static_cast<int>(std::max<long>(left, 0)));
    }
}

bool TestRunLoop::RunUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is tested before the clock, so one that already holds returns true even with a
    // timeout of 0. Passes wait at most 10 ms, which bounds how long a change made outside the
    // loop goes unnoticed.
    while (!done()) {
        if (Clock::now() >= end) return false;
        RunOnce(10);
    }
    return true;
}

vst3::tresult TestFrame::queryInterface(const vst3::TUID iid, void** obj) {
    *obj = nullptr;
    if (vst3::IPlugFrame::iid.Matches(iid) || vst3::FUnknown::iid.Matches(iid)) {
        *obj = static_cast<vst3::IPlugFrame*>(this);
        addRef();
        return vst3::kResultOk;
    }
    if (offerRunLoop && vst3::IRunLoop::iid.Matches(iid)) {
        *obj = static_cast<vst3::IRunLoop*>(&mLoop);
        // The reference is taken on the loop, not on the frame, since the loop is the object
        // handed out.
        mLoop.addRef();
        return vst3::kResultOk;
    }
    return vst3::kNoInterface;
}

vst3::tresult TestFrame::resizeView(vst3::IPlugView* view, vst3::ViewRect* newSize) {
    if (!view || !newSize) return vst3::kInvalidArgument;
    // Recorded before the style is looked at, so a test also sees requests that are then refused.
    requests.push_back(*newSize);
    const auto resizeHostWindow = [&] {
        if (resizeWindow) resizeWindow(newSize->getWidth(), newSize->getHeight());
    };
    switch (style) {
    case ResizeStyle::AsksGetSize: {
        // This host compares the request with the size the view reports. A view that already
        // reports the new size before asking gets success, but neither a window resize nor an
        // onSize call.
        vst3::ViewRect now{};
        if (view->getSize(&now) != vst3::kResultTrue) return vst3::kResultFalse;
        if (now.getWidth() == newSize->getWidth() && now.getHeight() == newSize->getHeight())
            return vst3::kResultOk; // nothing to change
        resizeHostWindow();
        view->onSize(newSize);
        return vst3::kResultOk;
    }
    case ResizeStyle::CallsOnSize:
        resizeHostWindow();
        view->onSize(newSize);
        return vst3::kResultOk;
    // Reports success and resizes the window, but leaves the view without an onSize call.
    case ResizeStyle::NoOnSize:
        resizeHostWindow();
        return vst3::kResultOk;
    case ResizeStyle::Refuses:
        return vst3::kResultFalse;
    }
    return vst3::kResultFalse;
}

} // namespace windowtest
