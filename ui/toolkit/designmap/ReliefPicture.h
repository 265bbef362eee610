#pragma once
// The relief picture of a design map: the land grid, sampled smoothly over
// kReliefSize x kReliefSize pixels, shown as N + 1 flat levels (the land
// value rounded to the nearest multiple of 1 / N) from the lowest level's
// colour at 0 to the highest level's colour at 1, with anti-aliased contour
// lines about three pixels wide where the level changes. Pixel column c shows
// the grid's x index c * rows / kReliefSize and pixel row r its y index.

#include "platform/graphics/types/IGraphicsTypes.h"
#include "ui/toolkit/designmap/LandGrid.h"

#include <cstdint>
#include <vector>

constexpr int kReliefSize = 1024;

// The number of contour steps a theme number asks for, limited to 1..64; a
// number that is not finite gives the default 5.
float ReliefContourCount(float themeNumber);

// A colour fraction (0..1) as a byte, trunc(fraction x 255.5) saturated to
// 0..255; NaN gives 0.
uint8_t ColorFractionByte(float fraction);

// The height field under the picture, row by row: the grid sampled at every
// pixel (SampleGrid at (r x s, c x s), s = rows / kReliefSize) times the
// contour count, plus 0.5; all 0.5 for a grid without rows.
std::vector<float> ReliefHeights(const LandGrid& land, float contours);

// The picture's pixels, row by row, 4 bytes each (R, G, B, A = 255). The
// colours are limited to 0..255 first; `contours` goes through
// ReliefContourCount. A grid without rows gives a flat `low` picture.
std::vector<uint8_t> RenderRelief(const LandGrid& land, iplug::igraphics::IColor low,
                                  iplug::igraphics::IColor high, iplug::igraphics::IColor contour,
                                  float contours);
