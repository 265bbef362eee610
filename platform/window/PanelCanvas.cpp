/*
 * Draws a window's content by wrapping the paint function in a single control that covers a
 * graphics context, then puts the context's image into the window. Redraw paints and presents;
 * Present alone sends the last image again.
 */
#include "platform/window/PanelCanvas.h"

#include "platform/window/X11Image.h"

#include <cmath>

namespace platform::window {

using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;

class PanelCanvas::Painter final : public iplug::igraphics::IControl {
public:
    Painter(const IRECT& r, PaintFunc paint) : IControl(r), mPaint(std::move(paint)) {}
    void Draw(IGraphics& g) override {
        if (mPaint) mPaint(g);
    }

private:
    PaintFunc mPaint;
};

PanelCanvas::PanelCanvas(X11Connection& connection, XId window, int width, int height, float scale,
                         PaintFunc paint) {
    const float s = scale > 0.f ? scale : 1.f;
    // Rounded up so that the scaled context covers the window; the 1e-3 keeps a rounding error,
    // such as 200.0001 for 200, from adding a unit.
    const int w = static_cast<int>(std::ceil(width / s - 1e-3f));
    const int h = static_cast<int>(std::ceil(height / s - 1e-3f));
    mGraphics = std::make_unique<IGraphics>(nullptr, w, h, 60, s);
    mPainter = new Painter(IRECT(0.f, 0.f, static_cast<float>(w), static_cast<float>(h)),
                           std::move(paint));
    mGraphics->AttachControl(mPainter);
    mImage = std::make_unique<X11Image>(connection, window, width, height);
}

// Defined here because unique_ptr needs the complete X11Image to delete it.
PanelCanvas::~PanelCanvas() = default;

void PanelCanvas::Redraw() {
    mPainter->SetDirty(false);
    mGraphics->RunFrame();
    Present();
}

void PanelCanvas::Present() {
    const auto img = mGraphics->GetImage();
    mImage->PutAll(ArgbPixels{img.data, img.width, img.height, img.stride});
}

} // namespace platform::window
