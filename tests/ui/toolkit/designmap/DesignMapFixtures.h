#pragma once
// Design lists for the map tests: deterministic random designs and small
// hand-made lists, as browser entries.

#include "plugin/state/DesignFile.h"

#include <cstdint>
#include <string>
#include <vector>

// A small linear congruential generator, so the lists are the same on every
// platform and standard library.
class TestRandom {
public:
    explicit TestRandom(uint32_t seed) : mState(seed) {}
    float Next() {
        mState = mState * 1664525u + 1013904223u;
        return static_cast<float>(mState >> 8) / 16777216.0f;
    }

private:
    uint32_t mState;
};

inline DevicePresetEntry Design(const char* prefix, size_t index, std::vector<float> values) {
    DevicePresetEntry e;
    // Built in one piece: assigning the prefix first trips a false overlap
    // warning of GCC 12 in some inlining contexts.
    e.name = std::string(prefix).append(std::to_string(index));
    e.values = std::move(values);
    return e;
}

inline std::vector<DevicePresetEntry> RandomDesigns(int count, int dim, uint32_t seed) {
    TestRandom random(seed);
    std::vector<DevicePresetEntry> list;
    for (int i = 0; i < count; ++i) {
        std::vector<float> values;
        for (int k = 0; k < dim; ++k) values.push_back(random.Next());
        list.push_back(Design("d", size_t(i), values));
    }
    return list;
}
