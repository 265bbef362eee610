#pragma once
// RealFft: the analyser's real FFT of N = 2^log2Size points over PFFFT's
// ordered transforms. Unscaled both ways: Inverse(Forward(x)) = N·x, with the
// sign X[j] = Σ x[n]·e^(−2πi·jn/N).
//
// Spectrum layouts (N floats):
//   interleaved: [0] bin 0, [1] bin N/2, [2j], [2j+1] = re, im of bin j
//   split:       re[j] = [j], im[j] = [N/2 + j] for j < N/2, with im[0]
//                holding bin N/2 (the real Nyquist value)
//
// Every buffer is allocated in the constructor, aligned as the SIMD paths need;
// the transforms allocate nothing and take pointers of any alignment (a
// misaligned one is copied through the object's own buffers). [ui thread]

#include <cstdint>

struct PFFFT_Setup;

// A float array aligned for the FFT's SIMD paths; neither copied nor moved.
class AlignedFloats {
public:
    explicit AlignedFloats(int n);
    ~AlignedFloats();
    AlignedFloats(const AlignedFloats&) = delete;
    AlignedFloats& operator=(const AlignedFloats&) = delete;
    float* data() { return mData; }
    const float* data() const { return mData; }
    float& operator[](int i) { return mData[i]; }
    float operator[](int i) const { return mData[i]; }
    int size() const { return mSize; }

private:
    float* mData;
    int mSize;
};

class RealFft {
public:
    // Sizes the transform accepts: 2^5 (32) … 2^20 points.
    static constexpr int kMinLog2Size = 5, kMaxLog2Size = 20;

    // kind 0 split, 1 or 2 interleaved. A log2Size outside the accepted range
    // gives an object with Size() 0 whose transforms write nothing.
    RealFft(int log2Size, int kind);
    ~RealFft();
    RealFft(const RealFft&) = delete;
    RealFft& operator=(const RealFft&) = delete;

    int Size() const { return setup ? 1 << log2Size : 0; }
    bool IsSplit() const { return format == 0; }

    // Spectrum of the first n samples of in, zero-padded to N; n < 0 or n >= N
    // takes N samples. in and out may be the same array.
    void Forward(const float* in, float* out, int n = -1);
    // N samples from a spectrum in the object's layout, unscaled. in and out
    // may be the same array.
    void Inverse(const float* in, float* out);
    // power[j] = |bin j|² for j < N/2 (bin 0 real, its square alone) and, with
    // withNyquist, power[N/2] = (bin N/2)²: N/2 or N/2 + 1 values.
    void PowerSpectrum(const float* in, float* power, int n, bool withNyquist);

private:
    void Transform(const float* src, float* dst, bool forward);

    int32_t format;         // 0 split, 1 interleaved
    PFFFT_Setup* setup;     // null when the size was refused
    AlignedFloats work;     // zero-padded input and scratch
    AlignedFloats spectrum; // PowerSpectrum's spectrum, and the stand-in for a misaligned output
    int32_t log2Size;
};
