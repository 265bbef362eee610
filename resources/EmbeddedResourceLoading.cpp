#include "resources/EmbeddedResourceLoading.h"

#include <algorithm>
#include <memory>

bool LoadEmbeddedFont(iplug::igraphics::IGraphics& g, const char* fontID,
                      const EmbeddedResource& r) {
    // A heap copy keeps the table's bytes out of the context's hands; the
    // context copies them again, so the buffer goes right after.
    const size_t size = static_cast<size_t>(r.size);
    auto buffer = std::make_unique<uint8_t[]>(size);
    std::copy(r.data, r.data + size, buffer.get());
    return g.LoadFont(fontID, buffer.get(), static_cast<int>(size));
}

iplug::igraphics::ISVG LoadEmbeddedSVG(iplug::igraphics::IGraphics& g, const EmbeddedResource& r) {
    return g.LoadSVG(r.name, r.data, static_cast<int>(r.size), "px", 72.f);
}
