#pragma once
// A 64-bit FNV-1a hash of a window image's visible bytes (the stride's padding
// is not part of the picture), folded into a running hash, for tests that
// compare whole runs of frames with a stored value.

#include "platform/graphics/IGraphics.h"

#include <cstddef>
#include <cstdint>

namespace testsupport {

constexpr std::uint64_t kImageHashStart = 0xcbf29ce484222325ull;

inline std::uint64_t FoldImage(std::uint64_t h, const iplug::igraphics::IGraphicsImage& image) {
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.data + std::ptrdiff_t(y) * image.stride;
        for (int i = 0; i < image.width * 4; ++i) h = (h ^ row[i]) * 0x100000001b3ull;
    }
    return h;
}

} // namespace testsupport
