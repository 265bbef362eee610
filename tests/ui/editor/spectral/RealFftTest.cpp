/*
 * Checks the real FFT against a slow direct DFT in double precision, which serves as the reference
 * for both output layouts. Signal makes the inputs, DirectDft the expected bins, and SpectrumError
 * reads the packed output through Bin and reduces it to one relative error. The remaining tests
 * pin down what callers depend on: sign and scale, input lengths, work in place, refused sizes,
 * and the power spectrum together with the peak search that reads it.
 */
#include "ui/editor/spectral/RealFft.h"

#include "ui/editor/spectral/SpectralMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kN = 4096;
const double kPi = std::acos(-1.0);

// Direct DFT in double, X[j] = Σ x[n]·e^(−2πi·jn/N), bins 0 … N/2.
std::vector<std::complex<double>> DirectDft(const std::vector<float>& x) {
    const int n = int(x.size());
    std::vector<double> c(static_cast<size_t>(n)), s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        c[size_t(i)] = std::cos(2 * kPi * i / n), s[size_t(i)] = std::sin(2 * kPi * i / n);
    std::vector<std::complex<double>> X(size_t(n / 2 + 1));
    for (int j = 0; j <= n / 2; ++j) {
        double re = 0, im = 0;
        for (int i = 0; i < n; ++i) {
            // The tables hold one period, so the phase index wraps: j = 3, i = 2000 gives 6000 %
            // 4096 = 1904. The product is taken in 64 bits so that a larger n cannot overflow it.
            const size_t k = size_t((int64_t(j) * i) % n);
            re += x[size_t(i)] * c[k];
            // Subtracted because the forward exponent is negative; a positive sine therefore ends
            // up with a negative imaginary part.
            im -= x[size_t(i)] * s[k];
        }
        X[size_t(j)] = {re, im};
    }
    return X;
}

// Bin j of a spectrum in either layout.
std::complex<double> Bin(const float* spec, int n, int j, bool split) {
    const int h = n / 2;
    if (j == 0) return {spec[0], 0.0};
    // Bins 0 and N/2 of a real signal have no imaginary part, which is how N/2 + 1 bins fit into N
    // floats. The interleaved layout keeps the Nyquist value in slot 1, where Im of bin 0 would
    // be.
    if (j == h) return {split ? spec[h] : spec[1], 0.0};
    // For bin 8 of 4096, split reads slots 8 and 2056, interleaved reads 16 and 17.
    return split ? std::complex<double>(spec[j], spec[h + j])
                 : std::complex<double>(spec[2 * j], spec[2 * j + 1]);
}

// The largest difference from the direct DFT, relative to the largest magnitude (at least 1).
double SpectrumError(const float* spec, const std::vector<std::complex<double>>& ref, bool split) {
    const int n = int(ref.size() - 1) * 2;
    double err = 0, scale = 1;
    // Starting at 1 keeps the division meaningful when the whole reference spectrum is tiny.
    for (const auto& v : ref) scale = std::max(scale, std::abs(v));
    for (int j = 0; j <= n / 2; ++j)
        err = std::max(err, std::abs(Bin(spec, n, j, split) - ref[size_t(j)]));
    return err / scale;
}

// A name that matches no branch, such as "random", gives noise. The generator is seeded afresh on
// each call, so repeated calls return the same samples.
std::vector<float> Signal(const char* name) {
    std::vector<float> x(kN, 0.f);
    const std::string s = name;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.f, 1.f);
    for (int i = 0; i < kN; ++i) {
        if (s == "impulse0")
            x[size_t(i)] = i == 0 ? 1.f : 0.f;
        else if (s == "impulse37")
            x[size_t(i)] = i == 37 ? 1.f : 0.f;
        else if (s == "constant")
            x[size_t(i)] = 1.f;
        else if (s == "cosine8")
            x[size_t(i)] = float(std::cos(2 * kPi * 8 * i / kN));
        else if (s == "sine8")
            x[size_t(i)] = float(std::sin(2 * kPi * 8 * i / kN));
        else if (s == "alternating")
            x[size_t(i)] = (i & 1) ? -1.f : 1.f;
        else
            x[size_t(i)] = u(rng);
    }
    return x;
}

} // namespace

TEST(RealFft, MatchesDirectDftInBothLayouts) {
    for (int kind : {0, 2}) {
        RealFft fft(12, kind);
        ASSERT_EQ(fft.Size(), kN);
        std::vector<float> out(kN);
        for (const char* name :
             {"impulse0", "impulse37", "constant", "cosine8", "sine8", "alternating", "random"}) {
            const auto x = Signal(name);
            fft.Forward(x.data(), out.data(), -1);
            EXPECT_LT(SpectrumError(out.data(), DirectDft(x), kind == 0), 1e-6)
                << name << " kind " << kind;
        }
    }
}

TEST(RealFft, SignAndScaleOfKnownBins) {
    RealFft fft(12, 2);
    std::vector<float> out(kN);
    auto x = Signal("sine8");
    fft.Forward(x.data(), out.data());
    // A sine of amplitude 1 puts N / 2 = 2048 into its bin, and Im of bin 8 is at slot 2 · 8 + 1 =
    // 17.
    EXPECT_NEAR(out[17], -2048.f, 0.05f); // Im of bin 8
    x = Signal("cosine8");
    fft.Forward(x.data(), out.data());
    EXPECT_NEAR(out[16], 2048.f, 0.05f);
    x = Signal("constant");
    fft.Forward(x.data(), out.data());
    EXPECT_NEAR(out[0], 4096.f, 1e-3f);
    x = Signal("alternating");
    fft.Forward(x.data(), out.data());
    // At 2048 cycles per 4096 samples every product is +1, so the Nyquist bin sums to the full N.
    EXPECT_NEAR(out[1], 4096.f, 1e-3f);
}

TEST(RealFft, ForwardLengthsPadOrTruncate) {
    const auto x = Signal("random");
    std::vector<float> padded(x.begin(), x.begin() + 10);
    padded.resize(kN, 0.f);
    const auto refPadded = DirectDft(padded);
    const auto refFull = DirectDft(x);
    for (int kind : {0, 2}) {
        RealFft fft(12, kind);
        std::vector<float> out(kN);
        // A longer input than N is read only to N.
        std::vector<float> longer(x);
        // The fives after the first 4096 samples would upset the spectrum if they were read. The
        // length passed below, 3 · 4096, even exceeds this buffer, so Forward has to clamp it to
        // N.
        longer.resize(2 * kN, 5.f);
        struct Case {
            const float* in;
            int n;
            const std::vector<std::complex<double>>* ref;
        } cases[] = {{x.data(), 10, &refPadded},
                     {x.data(), -1, &refFull},
                     {x.data(), kN, &refFull},
                     {longer.data(), 3 * kN, &refFull}};
        for (const auto& c : cases) {
            fft.Forward(c.in, out.data(), c.n);
            EXPECT_LT(SpectrumError(out.data(), *c.ref, kind == 0), 1e-6) << "n " << c.n;
        }
    }
}

TEST(RealFft, InverseOfForwardIsNTimesInputInPlaceAndMisaligned) {
    const auto x = Signal("random");
    for (int kind : {0, 2}) {
        RealFft fft(12, kind);
        // Separate arrays.
        std::vector<float> spec(kN), back(kN);
        fft.Forward(x.data(), spec.data());
        fft.Inverse(spec.data(), back.data());
        // Inverse does not divide by N; a caller who wants the input back scales by 1 / N. The
        // tolerance is about a millionth of the largest value, 4096.
        for (int i = 0; i < kN; ++i) ASSERT_NEAR(back[size_t(i)], kN * x[size_t(i)], 4e-3f);
        // The same array throughout.
        std::vector<float> same(x);
        fft.Forward(same.data(), same.data());
        // Exact equality: working in place must not change even the rounding.
        for (int i = 0; i < kN; ++i) ASSERT_EQ(same[size_t(i)], spec[size_t(i)]) << "kind " << kind;
        fft.Inverse(same.data(), same.data());
        for (int i = 0; i < kN; ++i) ASSERT_EQ(same[size_t(i)], back[size_t(i)]);
        // Misaligned input and output (one float off a 16-byte boundary).
        std::vector<float> rawIn(kN + 4), rawOut(kN + 4);
        float* in = rawIn.data() + 1;
        float* out = rawOut.data() + 1;
        std::memcpy(in, x.data(), sizeof(float) * kN);
        fft.Forward(in, out);
        for (int i = 0; i < kN; ++i) ASSERT_EQ(out[i], spec[size_t(i)]);
        // Writes over the misaligned input; x itself stays intact, and spec and back remain the
        // references.
        fft.Inverse(out, in);
        for (int i = 0; i < kN; ++i) ASSERT_EQ(in[i], back[size_t(i)]);
    }
}

TEST(RealFft, RefusesSizesTheTransformCannotTake) {
    // 2^4 = 16 points is refused while 2^5 = 32 is accepted below. A refused object reports size
    // 0, and its transforms must leave the buffers alone.
    for (int log2 : {-1, 0, 4, 21}) {
        RealFft fft(log2, 2);
        EXPECT_EQ(fft.Size(), 0);
        float buf[64] = {1.f};
        fft.Forward(buf, buf, -1);
        fft.Inverse(buf, buf);
        // Had both transforms run at 16 points, the round trip would have left 16 · 1 here.
        EXPECT_EQ(buf[0], 1.f); // nothing written
    }
    RealFft smallest(5, 0);
    EXPECT_EQ(smallest.Size(), 32);
}

TEST(RealFft, PowerSpectrumPeaksAndLayouts) {
    std::vector<float> window(kN);
    // The weights sum to 1, so a windowed sine of amplitude 1 peaks at a power near 1/4 instead of
    // 2048².
    for (int i = 0; i < kN; ++i) window[size_t(i)] = float((1 - std::cos(2 * kPi * i / kN)) / kN);
    RealFft inter(12, 2), split(12, 0);
    std::vector<float> p(kN / 2 + 1), q(kN / 2 + 1), x(kN);

    auto cosine = Signal("cosine8");
    inter.PowerSpectrum(cosine.data(), p.data(), -1, true);
    // Power is the squared magnitude without scaling: 2048² for a unit cosine on a bin.
    EXPECT_NEAR(p[8], 2048.f * 2048.f, 2048.f * 2048.f * 1e-5f);
    EXPECT_LT(p[7] + p[9], 1.f);

    struct Case {
        double bin;
        bool windowed;
        float logTol, powTol;
    } cases[] = {
        {100.0, false, 0.02f, 0.12f}, {100.0, true, 0.02f, 0.12f}, {100.3, true, 0.02f, 0.12f}};
    for (const auto& c : cases) {
        for (int i = 0; i < kN; ++i)
            x[size_t(i)] =
                float(std::sin(2 * kPi * c.bin * i / kN)) * (c.windowed ? window[size_t(i)] : 1.f);
        inter.PowerSpectrum(x.data(), p.data(), -1, true);
        split.PowerSpectrum(x.data(), q.data(), -1, true);
        for (int j = 0; j <= kN / 2; ++j)
            ASSERT_NEAR(p[size_t(j)], q[size_t(j)], 1e-4f * (std::fabs(p[size_t(j)]) + 1e-12f));
        int at = 0;
        FindMax(p.data(), kN / 2 + 1, &at);
        // The pointer goes to the middle of three values, since the parabola needs a neighbour on
        // each side; the result is an offset in bins from there.
        const float onPower = at + ParabolicPeak(&p[size_t(at)], nullptr);
        float lp[3];
        for (int k = 0; k < 3; ++k) lp[k] = std::log(p[size_t(at - 1 + k)]);
        const float onLog = at + ParabolicPeak(&lp[1], nullptr);
        if (c.windowed) {
            // The logarithm of the window's main lobe is closer to a parabola than the power is.
            // For a sine at 100.3, the fit lands near 100.32 on the logs and near 100.19 on the
            // powers, hence the two tolerances.
            EXPECT_NEAR(onLog, c.bin, c.logTol) << c.bin;
            EXPECT_NEAR(onPower, c.bin, c.powTol) << c.bin;
        } else {
            // Without a window, a sine on a bin leaves only rounding noise in the neighbours, so
            // just the index of the maximum is checked.
            EXPECT_EQ(at, 100);
        }
    }
    // Without the Nyquist bin, the split layout's power[0] is still bin 0 alone.
    auto alt = Signal("alternating");
    split.PowerSpectrum(alt.data(), q.data(), -1, false);
    EXPECT_LT(q[0], 1e-3f);
    split.PowerSpectrum(alt.data(), q.data(), -1, true);
    // All the energy sits at Nyquist, 4096² = 16 777 216, so any of it leaking into power[0] would
    // have shown above.
    EXPECT_NEAR(q[kN / 2], 4096.f * 4096.f, 10.f);
}
