#pragma once
// Variable-slope cut filter: up to four second-order sections of 12 dB per
// octave each, Butterworth-spaced Q values from `kSlopeQTable` blended for
// fractional orders, and a resonant peak at the corner. Order = slope in dB
// per octave / 12 (0 to 4). Frequencies are normalised (cycles per sample).

#include "core/dsp/FilterSection.h"

#include <array>

inline constexpr int kMaxCutSections = 4;

struct CutCascade {
    FilterSection sections[kMaxCutSections];
};

// Row n−1 holds, in dB, the Q values of the n sections of a Butterworth
// filter of order 2n, highest first, padded with the value for Q = 0.5.
extern const std::array<std::array<float, 8>, 8> kSlopeQTable;

// Shape 2 is a low cut (high-pass), shape 0 a high cut (low-pass); `peakDb`
// is the level at the corner (−3 dB for a plain Butterworth response).
// Sections from ceil(order) to maxSections − 1 become flat.
void DesignCutCascade(float f, float peakDb, float shape, float order, CutCascade& cascade,
                      int maxSections, bool jump) noexcept;

// DesignCutCascade up to its matched designs: sets the flat sections and
// writes the designs of the others (ceil(order), at least one, at most
// kMaxCutSections) into `designs`, returning their number; running them
// (FilterSection::DesignMatchedInLanes, with `jump`) completes the cascade.
int PlanCutCascade(float f, float peakDb, float shape, float order, CutCascade& cascade,
                   int maxSections, bool jump, FilterSection::Matched* designs) noexcept;

// Magnitude squared at F of the analog prototypes of the first ceil(order) sections.
float CascadeGainAt(const CutCascade& cascade, float order, float F) noexcept;

// Number of sections the processing runs for an order: max(1, int(order + 0.999)).
inline int CutSectionsToRun(float order) noexcept {
    const int n = static_cast<int>(order + 0.999f);
    return n < 1 ? 1 : n;
}
