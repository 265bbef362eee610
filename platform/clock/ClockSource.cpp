/*
 * Keeps the installed source in one atomic pointer; the acquire loads pair with the exchange, so a
 * reader that sees a source also sees the fields set before its installation.
 */
#include "platform/clock/ClockSource.h"

#include <atomic>
#include <chrono>

namespace platform {

namespace {
std::atomic<const ClockSource*> gSource{nullptr};
} // namespace

double ClockNow() {
    const ClockSource* source = gSource.load(std::memory_order_acquire);
    // Without a function, the steady clock answers.
    if (source && source->now) return source->now(source->context);
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool ClockIsScripted() {
    return gSource.load(std::memory_order_acquire) != nullptr;
}

const ClockSource* SetClockSource(const ClockSource* source) {
    return gSource.exchange(source, std::memory_order_acq_rel);
}

} // namespace platform
