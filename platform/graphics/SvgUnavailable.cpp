// SVG documents on an engine without an SVG renderer: every document is
// refused (an empty ISVG), so icons are left undrawn rather than drawn wrong.

#include "platform/graphics/GraphicsImpl.h"

namespace iplug::igraphics {

struct ISVG::Document {};

float ISVG::W() const {
    return 0.f;
}
float ISVG::H() const {
    return 0.f;
}

ISVG IGraphics::LoadSVG(const char* name, const void*, int, const char*, float) {
    const std::string key = name ? name : "";
    return mImpl->svgs.emplace(key, ISVG()).first->second;
}

void IGraphics::DrawSVG(const ISVG&, const IRECT&, const IBlend*, const IColor*, const IColor*) {}

} // namespace iplug::igraphics
