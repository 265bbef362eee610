#pragma once
// A fade of premultiplied 32-bit pixels toward transparent, for drawing
// engines that expose a layer's pixel memory: every channel of every pixel in
// the rectangle becomes floor(channel × keep / 255), so each non-zero channel
// loses at least a unit whenever keep < 255 and a repeated fade empties the
// pixels instead of stalling at a faint haze. One pass over the memory, four
// channels at a time in one integer.

#include <cstdint>

namespace iplug::igraphics {

// Rows top … bottom − 1 and columns left … right − 1 of the pixels at data,
// stride bytes apart; keep in 0 … 255. The caller keeps the rectangle inside
// the pixels.
void FadePixelsRoundingDown(std::uint8_t* data, int stride, int left, int top, int right,
                            int bottom, int keep);

// One pixel's fade, as FadePixelsRoundingDown does it.
inline std::uint32_t FadePixelRoundingDown(std::uint32_t v, std::uint32_t keep) {
    // Two channels per half, 16 bits apart: a product is at most 255 × 255,
    // and floor(x / 255) = (x + 1 + floor(x / 256)) / 256 for those, with no
    // carry into the next channel.
    std::uint32_t lo = (v & 0x00ff00ffu) * keep, hi = ((v >> 8) & 0x00ff00ffu) * keep;
    lo = ((lo + 0x00010001u + ((lo >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    hi = ((hi + 0x00010001u + ((hi >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    return lo | (hi << 8);
}

} // namespace iplug::igraphics
