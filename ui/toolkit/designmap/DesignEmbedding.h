#pragma once
// Places designs in the map square so that designs with similar values lie
// close together: a kernel affinity per pair of designs, each design's kernel
// width calibrated to a common spread, and a 2-D embedding that matches the
// map's affinities 1 / (1 + d^2) to them by gradient descent with adaptive
// gains. Deterministic: equal input gives equal output.

#include "platform/graphics/types/IGraphicsTypes.h"

#include <cstddef>
#include <vector>

// Values of one design per row, all rows of one length, every value finite.
using DesignRows = std::vector<std::vector<float>>;

// The spread of kernel weights w = 1 / (lambda d + 1) over the distances d:
// ln S + T / S with S the sum of w and T the sum of w ln w. For a row that
// holds its own 0 it is ln(count) as lambda nears 0, falls to a negative
// minimum and rises back towards 0 for large lambda.
float KernelSpread(const std::vector<float>& distances, float lambda);

// The kernel parameter lambda whose spread is within `tolerance` of `target`,
// by a safeguarded secant search on ln lambda in -20..20. A row whose
// distances add up to 0 (a design equal to every other) or a search that
// meets a value that is not finite gives 1, so lambda is always finite.
float CalibrateBandwidth(const std::vector<float>& distances, float target, float tolerance);

// For every row the index of the first row with equal values (its own index
// when none before it is equal).
std::vector<size_t> FirstEqualRows(const DesignRows& rows);

// Map positions of the designs, normalised to fill 0.15..0.85 on both axes.
// One design, or an axis on which every position is equal or the extent is
// not finite, gives 0.5 on that axis; a position that comes out non-finite is
// put at the centre. Rows that are equal get exactly equal positions.
// With `costs` given, the cost of every step of the descent is appended to
// it (what the step sizes followed).
std::vector<iplug::igraphics::IVec2> EmbedDesigns(const DesignRows& rows,
                                                  std::vector<double>* costs = nullptr);
