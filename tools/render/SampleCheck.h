#pragma once
// Samples that are not numbers at all (NaN) or infinite: an input may carry
// them (a float file written by a faulty program), an output must never.

#include <cmath>
#include <cstddef>

// Counts the NaN and infinite samples of a block and notes the interleaved
// index of the first one ever seen.
struct NonFiniteCount {
    long long count = 0;
    long long firstAt = -1; // sample index since the start, or -1

    void Add(const float* x, size_t n, long long startIndex) {
        for (size_t i = 0; i < n; ++i) {
            if (std::isfinite(x[i])) continue;
            if (count++ == 0) firstAt = startIndex + static_cast<long long>(i);
        }
    }
};
