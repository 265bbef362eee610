/*
 * Groups power-spectrum bins into overlapping bands whose centres the constructor fixes once;
 * Magnitudes and HighestBin walk them through the same ForEachBin, so they agree on which bins a
 * band reads.
 */
#include "ui/editor/spectral/Bands.h"

#include <algorithm>
#include <cmath>

namespace {

int CountBands(int n) {
    // For n = 4096 this is ln(2049 / 50) / ln 1.02 + 50 = 237.5, so 237 bands.
    const float c = std::log((float(n / 2) + 1.f) / 50.f) / std::log(1.02f) + 50.f;
    return std::max(int(c), 1);
}

template <typename F> void ForEachBin(int b, const std::vector<float>& e, int bins, F&& f) {
    const float lo = b == 0 ? -0.9f : e[size_t(b - 1)];
    const float hi = e[size_t(b + 1)];
    // Starts at the first bin above lo: 4 for lo = 3, and 0 for lo = −0.9, which puts DC into band
    // 0.
    for (int k = int(lo + 1.f); float(k) < hi && k < bins; ++k) {
        if (k < 0) continue;
        const float u = (float(k) - lo) / (hi - lo);
        f(k, (1.f - u) * u);
    }
}

} // namespace

BandLayout::BandLayout(int n) : mBins(n / 2 + 1), mCount(CountBands(n)) {
    mEdges.assign(size_t(mCount) + 2, 0.f);
    for (int i = 1; i <= mCount; ++i)
        mEdges[size_t(i)] = std::max(mEdges[size_t(i - 1)] * 1.02f, float(i));
    mEdges[size_t(mCount) + 1] = float(n / 2) + 0.5f;
}

void BandLayout::Magnitudes(const float* power, float* out, bool average) const {
    // Without average, a band whose weights total more than 1 is divided by 1 and so sums its
    // power; narrower ones take the weighted mean.
    const float cap = average ? 1e9f + 1.f : 1.f;
    for (int b = 0; b < mCount; ++b) {
        float sum = 0.f, wsum = 0.f;
        ForEachBin(b, mEdges, mBins, [&](int k, float w) {
            sum += w * power[k];
            wsum += w;
        });
        const float d = std::min(wsum, cap);
        out[b] = d > 0.f ? std::sqrt(sum / d) : 0.f;
    }
}

int BandLayout::HighestBin() const {
    int top = 0;
    for (int b = 0; b < mCount; ++b)
        ForEachBin(b, mEdges, mBins, [&](int k, float) { top = std::max(top, k); });
    return top;
}
