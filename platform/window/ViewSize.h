#pragma once
// The size handshake of an editor view with its host, the same for every
// window system's view (it holds no window code and needs no graphics layer:
// the view tells it how its editor and its window take a new size).
//
// The host owns the window the view lives in, so the editor's size changes
// only once the host agrees to it. The editor asks (IGraphics::Resize with a
// platform resize, through the presenter, to Request here), the view asks the
// host with IPlugFrame::resizeView, and the new size and scale come into force
// when the host answers with onSize for that size, or, from a host that resizes
// at once and never calls back, when resizeView returns success. Until then
// getSize answers the size the host last agreed to (the editor's own, which
// has not changed), so a host that compares it with the request sees the
// change. A host that refuses leaves the editor as it was.
//
// Everything here is [ui thread].

#include "platform/graphics/IGraphicsPresenter.h"
#include "platform/vst3/abi/PlugView.h"

#include <functional>
#include <optional>

namespace platform::window {

// The longest side a view's window may have: what an X window can hold, and
// far beyond any screen.
constexpr int kMaxViewSide = 32767;

// The width and height of r, computed without overflow whatever its corners;
// false when they are no size a window can have (empty, negative, or longer
// than kMaxViewSide).
bool ViewSizeOf(const vst3::ViewRect& r, int& width, int& height);

// checkSizeConstraint of a view of fixed size: rect keeps its top-left corner
// and takes the size width x height. kResultFalse (rect unchanged) when the
// corner it gives would put the rectangle beyond what 32 bits hold.
vst3::tresult ConstrainToFixedSize(vst3::ViewRect* rect, int width, int height);

class ViewSizeHandshake {
public:
    // How the view's two sides take a new size.
    struct Sides {
        // The editor takes the request's base size and scale (IGraphics::Resize
        // without a platform resize). May be empty when there is no editor.
        std::function<void(const iplug::igraphics::IResizeRequest&)> editor;
        // The view's own window takes this size in pixels.
        std::function<void(int width, int height)> window;
    };

    // The editor asks for request: true once it is in force. frame may be null
    // (no host to ask: refused).
    bool Request(vst3::IPlugFrame* frame, vst3::IPlugView& view,
                 const iplug::igraphics::IResizeRequest& request, const Sides& sides);

    // IPlugView::onSize. The size of the request being asked for brings the
    // editor its new size and scale; any other size only resizes the window.
    // Rectangles that are no window size are refused.
    vst3::tresult OnSize(const vst3::ViewRect* newSize, const Sides& sides);

private:
    std::optional<iplug::igraphics::IResizeRequest> mAsking;
    bool mAgreed = false; // onSize came for mAsking
};

} // namespace platform::window
