#pragma once
// Measurement helpers shared by the DSP tests: decibels, the z-domain
// magnitude of a section straight from its transfer function, and the gain a
// section applies to a steady sine.

#include "core/dsp/FilterSection.h"

#include <cmath>
#include <complex>
#include <vector>

namespace dsptest {

constexpr double kPi = 3.14159265358979323846;

inline double Db(double power) {
    return 10.0 * std::log10(power);
}

// |H(e^{j2πF})|² of the section's target coefficients, from
// H(z) = (k0·k3 + k4 + (k5 − k4)·z⁻¹ − k5·z⁻²) / (1 + (k0 − 1 − k1)·z⁻¹ + k1·z⁻²).
inline double TransferPower(const FilterSection& s, double F) {
    const double k0 = s.target[0], k1 = s.target[1], k3 = s.target[3], k4 = s.target[4],
                 k5 = s.target[5];
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * F);
    const std::complex<double> z2 = z1 * z1;
    const std::complex<double> num = (k0 * k3 + k4) + (k5 - k4) * z1 - k5 * z2;
    const std::complex<double> den = 1.0 + (k0 - 1.0 - k1) * z1 + k1 * z2;
    return std::norm(num / den);
}

// Power gain of a steady sine of normalised frequency F through `s` (its
// coefficients already at their targets), measured after the transient.
inline double MeasuredPower(FilterSection s, double F, int settle = 48000, int measure = 48000) {
    s.ClearState();
    std::vector<float> buf(static_cast<size_t>(settle + measure));
    for (size_t i = 0; i < buf.size(); ++i)
        buf[i] = static_cast<float>(std::sin(2.0 * kPi * F * static_cast<double>(i)));
    std::vector<float> in = buf;
    for (size_t pos = 0; pos < buf.size(); pos += 64) {
        const int n = static_cast<int>(std::min<size_t>(64, buf.size() - pos));
        s.ProcessMono(buf.data() + pos, buf.data() + pos, n);
    }
    double pin = 0, pout = 0;
    for (size_t i = static_cast<size_t>(settle); i < buf.size(); ++i) {
        pin += static_cast<double>(in[i]) * in[i];
        pout += static_cast<double>(buf[i]) * buf[i];
    }
    return pout / pin;
}

inline FilterSection FreshSection() {
    FilterSection s;
    s.Clear();
    return s;
}

inline float DigitalPower(const FilterSection& s, float F) {
    float g = 1.0f;
    s.ApplyMagnitude(&F, &g, 1, false);
    return g;
}

inline float AnalogPower(const FilterSection& s, float F) {
    float g = 1.0f;
    s.ApplyMagnitude(&F, &g, 1, true);
    return g;
}

} // namespace dsptest
