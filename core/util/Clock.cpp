/*
 * Measures time from a stored steady-clock start, unless a scripted source supplies it.
 */
#include "core/util/Clock.h"

#include "platform/clock/ClockSource.h"

#include <chrono>

namespace {

int64_t SteadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

int64_t gLoadTime = SteadyNowNs();

void InitLoadTime() {
    gLoadTime = SteadyNowNs();
}

double SecondsSinceLoad() {
    if (platform::ClockIsScripted()) return platform::ClockNow();
    // Subtracting as integers first keeps nanoseconds that a large reading would lose as a double.
    return static_cast<double>(SteadyNowNs() - gLoadTime) / 1e9;
}
