/*
 * Scales each byte of a pixel rectangle by keep / 255 in integer arithmetic, changing the memory
 * in place.
 */
#include "platform/graphics/PixelFade.h"

#include <cstddef>
#include <cstring>

namespace iplug::igraphics {

void FadePixelsRoundingDown(std::uint8_t* data, int stride, int left, int top, int right,
                            int bottom, int keep) {
    if (keep >= 255 || left >= right) return;
    // A negative keep counts as 0, which clears the rows.
    const std::uint32_t k = keep > 0 ? std::uint32_t(keep) : 0u;
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        if (k == 0) {
            std::memset(row + left, 0, std::size_t(right - left) * 4);
            continue;
        }
        // Channel by channel in 16 bits, which vectorises on any x86-64.
        auto* bytes = reinterpret_cast<std::uint8_t*>(row + left);
        const std::size_t n = std::size_t(right - left) * 4;
        const std::uint16_t k16 = std::uint16_t(k);
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint16_t x = std::uint16_t(bytes[i] * k16);
            // Exact floor(x / 255) without a division: channel 255 at keep 128 gives x = 32640,
            // and (32640 + 1 + 127) >> 8 = 128.
            bytes[i] = std::uint8_t((x + 1u + (x >> 8)) >> 8);
        }
    }
}

} // namespace iplug::igraphics
