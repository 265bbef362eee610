// The layer fade on premultiplied pixel memory: every channel rounds down
// exactly, and only the rectangle's pixels change.

#include "platform/graphics/PixelFade.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using iplug::igraphics::FadePixelsRoundingDown;

// The ramp i / 4 takes each channel through all 256 values, and the 67 added per channel keeps the
// four bytes of a pixel apart: pixel 200 holds 200, 11, 78 and 145.
TEST(PixelFade, EveryChannelOfEveryValueRoundsDownForEveryKeep) {
    // One row holding every byte value in every channel position.
    std::vector<std::uint8_t> row(256 * 4);
    for (int keep = 0; keep <= 255; ++keep) {
        // The fade works in place, so the row is filled afresh for each keep.
        for (size_t i = 0; i < row.size(); ++i) row[i] = std::uint8_t((i / 4 + (i % 4) * 67) % 256);
        FadePixelsRoundingDown(row.data(), int(row.size()), 0, 0, 256, 1, keep);
        for (size_t i = 0; i < row.size(); ++i) {
            const unsigned c = unsigned((i / 4 + (i % 4) * 67) % 256);
            // Integer division gives the exact floor: 200 at keep 128 is 25600 / 255 and must come
            // out as 100.
            ASSERT_EQ(row[i], c * unsigned(keep) / 255u) << c << " × " << keep;
        }
    }
}

TEST(PixelFade, OnlyTheRectangleChanges) {
    struct Case {
        int left, top, right, bottom, keep;
    } cases[] = {
        {2, 1, 5, 3, 128}, {0, 0, 7, 4, 0}, {3, 0, 4, 4, 200}, {1, 1, 6, 3, 255}, {4, 2, 4, 3, 9},
    };
    // The stride counts bytes, so 32 of them hold seven pixels of picture and the padding.
    const int w = 7, h = 4, stride = 8 * 4; // one pixel of padding per row
    for (const Case& k : cases) {
        std::vector<std::uint32_t> pixels(size_t(stride / 4 * h), 0xc8a06432u);
        FadePixelsRoundingDown(reinterpret_cast<std::uint8_t*>(pixels.data()), stride, k.left,
                               k.top, k.right, k.bottom, k.keep);
        for (int y = 0; y < h; ++y) {
            // Runs over the padding column too, so a fade that strays past the right edge is
            // caught.
            for (int x = 0; x < stride / 4; ++x) {
                const bool inside = x >= k.left && x < k.right && y >= k.top && y < k.bottom;
                auto down = [&k](std::uint32_t c) { return c * std::uint32_t(k.keep) / 255u; };
                // At keep 128 an inside pixel becomes 0x64503219.
                const std::uint32_t want =
                    inside ? down(0xc8u) << 24 | down(0xa0u) << 16 | down(0x64u) << 8 | down(0x32u)
                           : 0xc8a06432u;
                EXPECT_EQ(pixels[size_t(y * stride / 4 + x)], want)
                    << x << "," << y << " of w " << w;
            }
        }
    }
}

} // namespace
