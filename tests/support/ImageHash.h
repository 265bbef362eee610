#pragma once
// A 64-bit FNV-1a hash of an image's visible bytes (four per pixel; the
// stride's padding is not part of the picture), folded into a running hash,
// for tests that compare whole runs of frames with a stored value.

#include <cstddef>
#include <cstdint>

namespace testsupport {

constexpr std::uint64_t kImageHashStart = 0xcbf29ce484222325ull;

inline std::uint64_t FoldImage(std::uint64_t h, const std::uint8_t* data, int width, int height,
                               int stride) {
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = data + std::ptrdiff_t(y) * stride;
        for (int i = 0; i < width * 4; ++i) h = (h ^ row[i]) * 0x100000001b3ull;
    }
    return h;
}

// The same for any image with data, width, height and stride.
template <class Image> std::uint64_t FoldImage(std::uint64_t h, const Image& image) {
    return FoldImage(h, image.data, image.width, image.height, image.stride);
}

} // namespace testsupport
