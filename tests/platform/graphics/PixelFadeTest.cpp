// The layer fade on premultiplied pixel memory: every channel rounds down
// exactly, and only the rectangle's pixels change.

#include "platform/graphics/PixelFade.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using iplug::igraphics::FadePixelRoundingDown;
using iplug::igraphics::FadePixelsRoundingDown;

TEST(PixelFade, EveryChannelOfEveryValueRoundsDownForEveryKeep) {
    for (std::uint32_t keep = 0; keep <= 255; ++keep) {
        for (std::uint32_t c = 0; c <= 255; ++c) {
            const std::uint32_t expected = c * keep / 255;
            // The value in each channel in turn, its neighbours at their extremes.
            for (int shift = 0; shift < 32; shift += 8) {
                const std::uint32_t others = 0xffffffffu & ~(0xffu << shift);
                const std::uint32_t out = FadePixelRoundingDown((c << shift) | others, keep);
                ASSERT_EQ((out >> shift) & 0xffu, expected) << c << " × " << keep;
                ASSERT_EQ(FadePixelRoundingDown(c << shift, keep), expected << shift);
            }
        }
    }
}

TEST(PixelFade, OnlyTheRectangleChanges) {
    struct Case {
        int left, top, right, bottom, keep;
    } cases[] = {
        {2, 1, 5, 3, 128}, {0, 0, 7, 4, 0}, {3, 0, 4, 4, 200}, {1, 1, 6, 3, 255}, {4, 2, 4, 3, 9},
    };
    const int w = 7, h = 4, stride = 8 * 4; // one pixel of padding per row
    for (const Case& k : cases) {
        std::vector<std::uint32_t> pixels(size_t(stride / 4 * h), 0xc8a06432u);
        FadePixelsRoundingDown(reinterpret_cast<std::uint8_t*>(pixels.data()), stride, k.left,
                               k.top, k.right, k.bottom, k.keep);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < stride / 4; ++x) {
                const bool inside = x >= k.left && x < k.right && y >= k.top && y < k.bottom;
                const std::uint32_t want =
                    inside ? FadePixelRoundingDown(0xc8a06432u, std::uint32_t(k.keep))
                           : 0xc8a06432u;
                EXPECT_EQ(pixels[size_t(y * stride / 4 + x)], want)
                    << x << "," << y << " of w " << w;
            }
        }
    }
}

} // namespace
