#pragma once
// The drawing surface of our own small windows (menus, the text entry field,
// dialogs): a graphics context of the window's size that one paint function
// fills, put into the window whenever it is redrawn. Drawing through the
// graphics layer gives these windows the editor's text and shapes.
//
// [ui thread]

#include "platform/graphics/IGraphics.h"
#include "platform/window/X11Connection.h"

#include <functional>
#include <memory>

namespace platform::window {

class X11Image;

class PanelCanvas {
public:
    using PaintFunc = std::function<void(iplug::igraphics::IGraphics&)>;

    // window: width x height pixels; paint draws in unscaled units of scale.
    PanelCanvas(X11Connection& connection, XId window, int width, int height, float scale,
                PaintFunc paint);
    ~PanelCanvas();
    PanelCanvas(const PanelCanvas&) = delete;
    PanelCanvas& operator=(const PanelCanvas&) = delete;

    // Paints everything again and puts it into the window.
    void Redraw();
    // Puts the last painting into the window (after an expose).
    void Present();
    iplug::igraphics::IGraphics& Graphics() { return *mGraphics; }

private:
    std::unique_ptr<iplug::igraphics::IGraphics> mGraphics;
    std::unique_ptr<X11Image> mImage;
    class Painter;
    Painter* mPainter;
};

} // namespace platform::window
