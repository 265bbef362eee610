/*
 * Turns theme text into colours and numbers and does the arithmetic on them. A malformed colour
 * yields a fixed colour or zero digits, not an error. Scaling and mixing work in float, add a
 * rounding offset and convert through one saturating step, so extreme factors stay defined. Colour
 * text gives alpha last, while the IColor constructor takes it first.
 */
#include "plugin/theme/ThemeText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

int ClampChannel(int v) {
    return std::clamp(v, 0, 255);
}

// static_cast<int> where that is defined; beyond the int range it saturates
// and NaN gives 0. Factors come from theme numbers, which can be anything.
int SaturatedInt(float v) {
    if (std::isnan(v)) return 0;
    // As a float, 2147483647 rounds up to 2147483648, so the test must include equality; the next
    // float below, 2147483520, still fits an int.
    if (v >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

} // namespace

IColor ParseColorString(const char* s, size_t length) {
    if (s == nullptr || length < 1 || s[0] != '#') return IColor(255, 255, 0, 0);
    IColor color(255, 0, 0, 0);
    int* channels[4] = {&color.R, &color.G, &color.B, &color.A};
    const char* digits = s + 1;
    const size_t n = length - 1;
    // The factor 17 doubles a short digit: 8 becomes 136 (0x88) and f becomes 255. Without alpha
    // digits alpha keeps 255, and a count other than 3, 4, 6 or 8 leaves opaque black.
    if (n == 3 || n == 4) {
        for (size_t i = 0; i < n; ++i) *channels[i] = HexDigit(digits[i]) * 17;
    } else if (n == 6 || n == 8) {
        for (size_t i = 0; i < n / 2; ++i)
            *channels[i] = HexDigit(digits[2 * i]) * 16 + HexDigit(digits[2 * i + 1]);
    }
    return color;
}

// Expects digits with at most one '.', as no character is checked. "-12.5" builds 12 digit by
// digit, adds 5 * 0.1 and applies the sign last.
float ParseFloat(const char* s, int length) {
    if (s == nullptr) return 0.0f;
    int p = 0;
    while (p < length && s[p] == ' ') ++p;
    float sign = 1.0f;
    if (p < length && s[p] == '-') {
        sign = -1.0f;
        ++p;
    }
    float value = 0.0f;
    for (; p < length && s[p] != '.'; ++p)
        value = value * 10.0f + static_cast<float>(static_cast<unsigned char>(s[p]) - '0');
    if (p < length) { // at the '.'
        float weight = 0.1f;
        for (++p; p < length; ++p) {
            value += static_cast<float>(static_cast<unsigned char>(s[p]) - '0') * weight;
            weight *= 0.1f;
        }
    }
    return sign * value;
}

std::string Trim(std::string s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const size_t last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

std::string ToUpper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

IColor LerpColor(const IColor& a, const IColor& b, float t) {
    auto mix = [t](int x, int y) {
        // Halfway between 0 and 255 gives 127.5 + 0.5 = 128. The factor is not clamped, so it must
        // lie in 0..1 to keep the channels in range.
        return SaturatedInt((1.0f - t) * static_cast<float>(x) + t * static_cast<float>(y) + 0.5f);
    };
    return IColor(mix(a.A, b.A), mix(a.R, b.R), mix(a.G, b.G), mix(a.B, b.B));
}

float Lerp(float a, float b, float t) {
    return (1.0f - t) * a + b * t;
}

IColor ColorScaleAlpha(IColor c, float f) {
    // A positive factor never makes a visible colour vanish: 10 * 0.02 + 0.7 = 0.9 truncates to 0
    // and is raised to 1.
    const int lo = (c.A > 0 && f > 0.0f) ? 1 : 0;
    c.A = std::clamp(SaturatedInt(static_cast<float>(c.A) * f + 0.7f), lo, 255);
    return c;
}

IColor ColorScaleRGB(IColor c, float f) {
    auto scale = [f](int v) {
        return ClampChannel(SaturatedInt(static_cast<float>(v) * f + 0.5f));
    };
    c.R = scale(c.R);
    c.G = scale(c.G);
    c.B = scale(c.B);
    return c;
}

IColor ColorAddBrightness(IColor c, int delta) {
    // Each channel clamps on its own, so 250 + 20 stops at 255 while the others move on and the
    // hue can shift.
    c.R = ClampChannel(c.R + delta);
    c.G = ClampChannel(c.G + delta);
    c.B = ClampChannel(c.B + delta);
    return c;
}
