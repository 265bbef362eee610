#pragma once
// The analyser's frequency bands over an N-point power spectrum: centres one
// bin apart up to bin 51, then 2 % apart, to N/2 + 0.5. Band b spans the open
// interval (e[b−1], e[b+1]) (−0.9 for b = 0) with the triangular weight
// (1 − u)·u, u = (k − lo)/(hi − lo), on every bin k inside. [ui thread]

#include <cstddef>
#include <vector>

class BandLayout {
public:
    // For an FFT of n points (n/2 + 1 power bins).
    explicit BandLayout(int n);

    int Count() const { return mCount; }
    // Centres e[0 … Count() + 1], in bins.
    const std::vector<float>& Edges() const { return mEdges; }
    float Centre(int b) const { return mEdges[std::size_t(b)]; }

    // out[b] = √(Σ w·P / min(Σ w, average ? 1e9 + 1 : 1)) for every band, from
    // power[0 … n/2] (the Nyquist bin included).
    void Magnitudes(const float* power, float* out, bool average) const;

    // The highest bin that any band reads.
    int HighestBin() const;

private:
    int mBins;  // n/2 + 1
    int mCount; // bands
    std::vector<float> mEdges;
};
