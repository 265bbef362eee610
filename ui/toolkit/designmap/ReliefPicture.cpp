/*
 * Turns the land grid into pixels in two passes. ReliefHeights first builds a field scaled so that
 * whole numbers fall exactly where the level changes; RenderRelief then reads both the flat level
 * and the distance to a contour line from that one field, so both must use the same contour count.
 */
#include "ui/toolkit/designmap/ReliefPicture.h"

#include <algorithm>
#include <cmath>

using iplug::igraphics::IColor;

float ReliefContourCount(float themeNumber) {
    if (!std::isfinite(themeNumber)) return 5.0f;
    return std::clamp(themeNumber, 1.0f, 64.0f);
}

uint8_t ColorFractionByte(float fraction) {
    const float v = fraction * 255.5f;
    // The negated test also catches NaN; both limits come before the cast, since converting an
    // out-of-range float is undefined.
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint8_t>(v);
}

namespace {

// The cells that reach a sampled point on one axis and their kernel weights,
// as the grid sampling takes them.
struct Taps {
    int first = 0, count = 0;
    float weight[4] = {};
};

Taps TapsAt(float p, int cells) {
    Taps taps;
    int lo, hi;
    GridCellRange(p, cells, lo, hi);
    taps.first = lo;
    for (int i = lo; i < hi && taps.count < 4; ++i)
        taps.weight[taps.count++] = LandKernel(static_cast<float>(i) - p);
    return taps;
}

} // namespace

// The kernel is a product of one weight per axis, so each pixel row first
// sums the grid's columns once per grid row, and each pixel then needs only
// the few grid rows around it.
std::vector<float> ReliefHeights(const LandGrid& land, float n) {
    const int size = kReliefSize;
    std::vector<float> height(static_cast<size_t>(size) * size, 0.5f);
    if (land.empty() || land[0].empty()) return height;
    const int rows = static_cast<int>(land.size());
    const int columns = static_cast<int>(land[0].size());
    const float s = static_cast<float>(rows) / static_cast<float>(size);

    std::vector<Taps> alongRows(static_cast<size_t>(size));
    // These positions are the same for every pixel row, so they are worked out once.
    for (int c = 0; c < size; ++c) alongRows[static_cast<size_t>(c)] = TapsAt(c * s, rows);
    std::vector<float> rowSum(static_cast<size_t>(rows)), rowWeight(static_cast<size_t>(rows));
    for (int r = 0; r < size; ++r) {
        // The picture is transposed against the storage: a pixel row picks grid columns, a pixel
        // column picks grid rows.
        const Taps across = TapsAt(r * s, columns);
        for (int g = 0; g < rows; ++g) {
            const std::vector<float>& cells = land[static_cast<size_t>(g)];
            float sum = 0.0f, weight = 0.0f;
            for (int t = 0; t < across.count; ++t) {
                const size_t column = static_cast<size_t>(across.first + t);
                // Cells missing from a short row add neither value nor weight, so they do not pull
                // the average towards 0.
                if (column >= cells.size()) break;
                sum += across.weight[t] * cells[column];
                weight += across.weight[t];
            }
            rowSum[static_cast<size_t>(g)] = sum;
            rowWeight[static_cast<size_t>(g)] = weight;
        }
        float* out = &height[static_cast<size_t>(r) * size];
        for (int c = 0; c < size; ++c) {
            const Taps& down = alongRows[static_cast<size_t>(c)];
            float sum = 0.0f, weight = 0.0f;
            for (int t = 0; t < down.count; ++t) {
                const size_t g = static_cast<size_t>(down.first + t);
                sum += down.weight[t] * rowSum[g];
                // Weights are combined like the values, so the quotient below equals the full
                // two-axis average.
                weight += down.weight[t] * rowWeight[g];
            }
            out[c] = sum / (1e-30f + weight) * n + 0.5f;
        }
    }
    return height;
}

namespace {

struct Rgb {
    float r, g, b;
};

Rgb Fractions(const IColor& colour) {
    const IColor c = colour.Clamped();
    return {c.R / 255.0f, c.G / 255.0f, c.B / 255.0f};
}

} // namespace

std::vector<uint8_t> RenderRelief(const LandGrid& land, IColor low, IColor high, IColor contour,
                                  float contours) {
    const float n = ReliefContourCount(contours);
    const int size = kReliefSize;
    const std::vector<float> h = ReliefHeights(land, n);
    const Rgb bg = Fractions(low), top = Fractions(high), line = Fractions(contour);

    // Filled with 255 so that alpha is already set; only R, G and B are written below.
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4, 255);
    auto at = [&](int r, int c) {
        // Beyond the border the edge pixel itself is read, which adds no slope.
        r = std::clamp(r, 0, size - 1);
        c = std::clamp(c, 0, size - 1);
        return h[static_cast<size_t>(r) * size + static_cast<size_t>(c)];
    };
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            const float v = at(r, c);
            const float gx = std::fabs(at(r, c - 1) - v) + std::fabs(at(r, c + 1) - v);
            const float gy = std::fabs(at(r - 1, c) - v) + std::fabs(at(r + 1, c) - v);
            // About the height change per pixel, as gx and gy each add two one-sided steps. The
            // small term prevents division by zero on flat land.
            const float hw = 0.5f * std::sqrt(gx * gx + gy * gy) + 1e-9f;
            // Full line within half a pixel of a whole number, fading to none at 1.5 pixels: with
            // hw = 0.1 and v = 2.1 it is 0.5.
            const float onLine =
                std::clamp((1.5f * hw - std::fabs(v - std::floor(v + 0.5f))) / hw, 0.0f, 1.0f);
            // With n = 5, land 0.5 gives v = 3 and level 0.6. The clamp matters for a fractional
            // n: 2.5 with land 1 would give 1.2.
            const float level = std::clamp(std::floor(v) / n, 0.0f, 1.0f);
            auto shade = [&](float lowPart, float highPart, float linePart) {
                const float base = lowPart + (highPart - lowPart) * level;
                return ColorFractionByte(base + (linePart - base) * onLine);
            };
            uint8_t* px = &pixels[(static_cast<size_t>(r) * size + static_cast<size_t>(c)) * 4];
            px[0] = shade(bg.r, top.r, line.r);
            px[1] = shade(bg.g, top.g, line.g);
            px[2] = shade(bg.b, top.b, line.b);
        }
    }
    return pixels;
}
