#include "platform/graphics/PixelFade.h"

#include <cstddef>
#include <cstring>

namespace iplug::igraphics {

void FadePixelsRoundingDown(std::uint8_t* data, int stride, int left, int top, int right,
                            int bottom, int keep) {
    if (keep >= 255 || left >= right) return;
    const std::uint32_t k = keep > 0 ? std::uint32_t(keep) : 0u;
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        if (k == 0) {
            std::memset(row + left, 0, std::size_t(right - left) * 4);
            continue;
        }
        for (int x = left; x < right; ++x) row[x] = FadePixelRoundingDown(row[x], k);
    }
}

} // namespace iplug::igraphics
