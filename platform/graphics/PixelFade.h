#pragma once
// A fade of premultiplied 32-bit pixels toward transparent, for drawing
// engines that expose a layer's pixel memory: every channel of every pixel in
// the rectangle becomes floor(channel × keep / 255), so each non-zero channel
// loses at least a unit whenever keep < 255 and a repeated fade empties the
// pixels instead of stalling at a faint haze. One pass over the memory.

#include <cstdint>

namespace iplug::igraphics {

// Rows top … bottom − 1 and columns left … right − 1 of the pixels at data,
// stride bytes apart; keep in 0 … 255. The caller keeps the rectangle inside
// the pixels.
void FadePixelsRoundingDown(std::uint8_t* data, int stride, int left, int top, int right,
                            int bottom, int keep);

} // namespace iplug::igraphics
