/*
 * Wraps one NanoVG image in a plain record whose id and size change together, so Valid can guard
 * uploading and drawing.
 */
#include "ui/toolkit/RgbaImage.h"

#include "platform/graphics/NanoVGSurface.h"

#include <vector>

namespace {

NVGcontext* ContextOf(IGraphics& g) {
    return static_cast<NVGcontext*>(g.GetDrawContext());
}

} // namespace

bool RgbaImage::Create(IGraphics& g, int32_t w, int32_t h) {
    // Frees any earlier image first; its id would otherwise be overwritten and the image leaked.
    Release(g);
    const std::vector<unsigned char> zeros(static_cast<size_t>(w > 0 ? w : 0) *
                                           static_cast<size_t>(h > 0 ? h : 0) * 4);
    image = nvgCreateImageRGBA(ContextOf(g), w, h, 0, zeros.empty() ? nullptr : zeros.data());
    if (image <= 0) {
        image = 0;
        return false;
    }
    width = w;
    height = h;
    return true;
}

void RgbaImage::Upload(IGraphics& g, const uint8_t* pixels) {
    // NanoVG takes no length here: the buffer must hold width * height * 4 bytes.
    if (Valid() && pixels != nullptr) nvgUpdateImage(ContextOf(g), image, pixels);
}

void RgbaImage::Draw(IGraphics& g, const IRECT& r) const {
    if (!Valid()) return;
    NVGcontext* vg = ContextOf(g);
    nvgBeginPath(vg);
    nvgRect(vg, r.L, r.T, r.W(), r.H());
    // The pattern has the rectangle's origin and size, so the picture fills it exactly once.
    nvgFillPaint(vg, nvgImagePattern(vg, r.L, r.T, r.W(), r.H(), 0.0f, image, 1.0f));
    nvgFill(vg);
}

void RgbaImage::Release(IGraphics& g) {
    if (image > 0) nvgDeleteImage(ContextOf(g), image);
    *this = RgbaImage();
}
