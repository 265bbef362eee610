#include "core/util/Clock.h"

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
    return static_cast<double>(SteadyNowNs() - gLoadTime) / 1e9;
}
