#pragma once
// The design map's layout arithmetic as it was first written, pair by pair
// in the plain order of the sums: the reference that the faster layout must
// match exactly, bit for bit.

#include "ui/toolkit/designmap/DesignEmbedding.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace reference {

using iplug::igraphics::IVec2;

struct RefVec {
    double x = 0.0, y = 0.0;
};

// One axis of the positions mapped onto 0.15..0.85; 0.5 throughout when the
// axis has no finite, positive extent.
inline void ReferenceNormaliseAxis(const std::vector<RefVec>& y, double RefVec::*axis,
                                   float IVec2::*out, std::vector<IVec2>& points) {
    double lo = 1e9, hi = -1e9;
    for (const RefVec& v : y) {
        if (std::isnan(v.*axis)) continue;
        lo = std::min(lo, v.*axis);
        hi = std::max(hi, v.*axis);
    }
    const double extent = hi - lo;
    const bool spread = extent > 0.0 && std::isfinite(extent);
    for (size_t i = 0; i < y.size(); ++i)
        points[i].*out = spread ? float((y[i].*axis - lo) * 0.7 / extent + 0.15) : 0.5f;
}

inline std::vector<IVec2> ReferenceEmbedDesigns(const DesignRows& rows,
                                                std::vector<double>* costs = nullptr) {
    const size_t n = rows.size();
    if (n == 0) return {};
    if (n == 1) return {IVec2(0.5f, 0.5f)};
    const size_t dim = rows[0].size();

    // Squared distances between designs, also the rows for the calibration.
    std::vector<std::vector<float>> dist(n, std::vector<float>(n, 0.0f));
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < i; ++j) {
            double s = 0.0;
            for (size_t k = 0; k < dim; ++k) {
                const double d = double(rows[i][k]) - rows[j][k];
                s += d * d;
            }
            dist[i][j] = dist[j][i] = float(s);
        }
    }

    // Start: a ramp from +1 on the first value to -1 on the last across, the
    // sum of the values down, centred on their mean.
    std::vector<RefVec> y(n);
    RefVec mean;
    for (size_t i = 0; i < n; ++i) {
        for (size_t k = 0; k < dim; ++k) {
            const double ramp = dim > 1 ? 1.0 - 2.0 * double(k) / double(dim - 1) : 1.0;
            y[i].x += ramp * rows[i][k];
            y[i].y += rows[i][k];
        }
        mean.x += y[i].x / double(n);
        mean.y += y[i].y / double(n);
    }
    for (RefVec& v : y) {
        v.x -= mean.x;
        v.y -= mean.y;
    }

    const float target = float(std::min(std::log(double(n / 2)), 3.0));
    std::vector<double> lambda(n);
    for (size_t i = 0; i < n; ++i) lambda[i] = CalibrateBandwidth(dist[i], target, 0.001f);
    std::vector<std::vector<double>> affinity(n);
    for (size_t i = 0; i < n; ++i) {
        affinity[i].resize(i);
        for (size_t j = 0; j < i; ++j)
            affinity[i][j] = 1.0 / ((lambda[i] + lambda[j]) * dist[i][j] * 0.5 + 1.0);
    }

    std::vector<RefVec> grad(n), prevGrad(n), gain(n, RefVec{1.0, 1.0});
    double step = 0.01, prevCost = 0.0;
    auto adapt = [](double g, double prev, double& gainOnAxis) {
        const double t =
            (1.333 - std::fabs(prev - g) / (std::fabs(g) + std::fabs(prev))) * gainOnAxis;
        gainOnAxis = std::max(t < 10.0 ? t : 10.0, 0.1); // a NaN quotient also gives 10
    };
    for (int iteration = 0; iteration < 500; ++iteration) {
        double error = 0.0, penalty = 0.0;
        std::fill(grad.begin(), grad.end(), RefVec{});
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < i; ++j) {
                const double dx = y[i].x - y[j].x, dy = y[i].y - y[j].y;
                const double q = 1.0 / (dx * dx + dy * dy + 1.0);
                const double e = affinity[i][j] - q;
                const double c = 8.0 * q * q * e;
                grad[i].x += dx * c;
                grad[i].y += dy * c;
                grad[j].x -= dx * c;
                grad[j].y -= dy * c;
                error += e * e;
            }
            // A weak pull to the centre keeps the layout from drifting.
            const double rx = 0.001 * y[i].x, ry = 0.001 * y[i].y;
            grad[i].x += 2.0 * rx;
            grad[i].y += 2.0 * ry;
            penalty += rx * rx + ry * ry;
        }
        const double cost = penalty + error;
        if (iteration > 0) step = std::max(step * (prevCost >= cost ? 1.333 : 0.333), 0.00001);
        prevCost = cost;
        if (costs != nullptr) costs->push_back(cost);
        for (size_t i = 0; i < n; ++i) {
            adapt(grad[i].x, prevGrad[i].x, gain[i].x);
            adapt(grad[i].y, prevGrad[i].y, gain[i].y);
            y[i].x -= step * gain[i].x * grad[i].x;
            y[i].y -= step * gain[i].y * grad[i].y;
        }
        prevGrad = grad;
    }

    // Equal designs share one position exactly, whatever the rounding of
    // their separate sums did to them.
    const std::vector<size_t> first = FirstEqualRows(rows);
    for (size_t i = 0; i < n; ++i) y[i] = y[first[i]];

    std::vector<IVec2> points(n);
    ReferenceNormaliseAxis(y, &RefVec::x, &IVec2::x, points);
    ReferenceNormaliseAxis(y, &RefVec::y, &IVec2::y, points);
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(y[i].x) || !std::isfinite(y[i].y)) points[i] = IVec2(0.5f, 0.5f);
    return points;
}

} // namespace reference
