#include "ui/editor/spectral/WaveLock.h"

#include "ui/editor/spectral/SpectralMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kN = 4096;
constexpr int64_t kRing = 16384;
const double kPi = std::acos(-1.0);

} // namespace

TEST(WaveLock, CorrelationMatchesADirectCircularSum) {
    std::vector<float> ring(kRing);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1.f, 1.f);
    for (auto& v : ring) v = u(rng);
    RealFft fft(12, 2);
    WaveLock lock(fft);
    const int64_t w = 40000, start = w - 3000;
    lock.NextReadPos(ring.data(), kRing, start, w);

    std::vector<float> a(kN, 0.f), b(kN);
    ReadRing(ring.data(), kRing, start, a.data(), 512, nullptr);
    ReadRing(ring.data(), kRing, w - kN, b.data(), kN, nullptr);
    double worst = 0;
    for (int lag = 0; lag < kN; lag += 7) {
        double sum = 0;
        for (int k = 0; k < 512; ++k) sum += double(a[size_t(k)]) * b[size_t((k + lag) % kN)];
        worst = std::max(worst, std::fabs(sum - lock.Correlation()[lag]));
    }
    EXPECT_LT(worst, 1e-3); // sums of 512 products near ±1
}

TEST(WaveLock, SilenceTakesTheNewestWindowAndASineStaysLocked) {
    std::vector<float> ring(kRing, 0.f);
    RealFft fft(12, 2);
    WaveLock lock(fft);
    EXPECT_EQ(lock.NextReadPos(ring.data(), kRing, 9000, 10000), 10000 - 512);

    // A 440 Hz sine at 48 kHz: the next window starts a whole number of
    // periods after the last one, so it shows the same phase.
    const double period = 48000.0 / 440.0;
    int64_t w = 0, readPos = 0;
    auto advance = [&](int n) {
        for (int i = 0; i < n; ++i, ++w)
            ring[size_t(w % kRing)] = float(std::sin(2 * kPi * double(w) / period));
    };
    advance(8000);
    readPos = w - 512;
    for (int frame = 0; frame < 20; ++frame) {
        const int64_t last = readPos;
        advance(800);
        readPos = lock.NextReadPos(ring.data(), kRing, std::max(last, w - kRing / 2), w);
        const double periods = double(readPos - last) / period;
        EXPECT_NEAR(periods, std::round(periods), 0.02) << frame;
        EXPECT_GT(readPos, w - kN);
        EXPECT_LE(readPos, w - 512);
    }
}

TEST(WaveLock, BestLagIgnoresFlatAndTakesTheWeightedHighestPeak) {
    std::vector<float> c(kN, 0.f);
    EXPECT_EQ(WaveLock::BestLag(c.data(), kN, 1.f), kN - 512);
    c[1000] = 10.f, c[999] = c[1001] = 5.f;       // vertex at 1000
    c[3000] = 10.f, c[2999] = 6.f, c[3001] = 4.f; // later, a little off centre
    const double lag = WaveLock::BestLag(c.data(), kN, 1.f);
    EXPECT_NEAR(lag, 3000 + ParabolicPeak(&c[3000], nullptr), 1e-6);
    // Below a tenth of e nothing counts.
    EXPECT_EQ(WaveLock::BestLag(c.data(), kN, 200.f), kN - 512);
    // A curvature that would divide by zero moves the lag by at most one sample.
    std::fill(c.begin(), c.end(), 0.f);
    c[500] = 1.f, c[499] = 1.f - 0.5e-20f, c[501] = 1.f - 0.5e-20f;
    c[2000] = 2.f, c[1999] = 0.f, c[2001] = 2.f - 1e-6f;
    const double odd = WaveLock::BestLag(c.data(), kN, 1.f);
    EXPECT_TRUE(std::isfinite(odd));
    EXPECT_NEAR(odd, 2000, 1.0);
}
