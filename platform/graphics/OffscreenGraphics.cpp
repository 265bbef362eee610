/*
 * Drives an IGraphics without a window, with a scripted presenter and a clock that moves on
 * request. Mouse positions arrive unscaled, are multiplied by the draw scale and remembered in
 * window pixels, so that a drag can report its distance from the previous event.
 */
#include "platform/graphics/OffscreenGraphics.h"

namespace iplug::igraphics {

OffscreenGraphics::OffscreenGraphics(int width, int height, float scale, IEditorDelegate* delegate,
                                     int fps)
    : mGraphics(std::make_unique<IGraphics>(delegate, width, height, fps, scale)) {
    auto presenter = std::make_unique<ScriptedPresenter>();
    // The raw pointer is taken before ownership moves to the graphics object.
    mPresenter = presenter.get();
    mGraphics->SetPresenter(std::move(presenter));
    // The lambda captures this, so the object must stay at its address.
    mGraphics->SetTimeSource([this] { return mTime; });
}

void OffscreenGraphics::MouseDown(float x, float y, const IMouseMod& mod) {
    const float s = mGraphics->GetDrawScale();
    mLastX = x * s;
    mLastY = y * s;
    mGraphics->OnMouseDown(mLastX, mLastY, mod);
}

void OffscreenGraphics::MouseDrag(float x, float y, const IMouseMod& mod) {
    const float s = mGraphics->GetDrawScale();
    const float wx = x * s, wy = y * s;
    // After a press at x = 10 and at scale 2, a drag to 15 reports 30 with a delta of 10. The last
    // position is updated only afterwards.
    mGraphics->OnMouseDrag(wx, wy, wx - mLastX, wy - mLastY, mod);
    mLastX = wx;
    mLastY = wy;
}

void OffscreenGraphics::MouseUp(float x, float y, const IMouseMod& mod) {
    const float s = mGraphics->GetDrawScale();
    mLastX = x * s;
    mLastY = y * s;
    mGraphics->OnMouseUp(mLastX, mLastY, mod);
}

void OffscreenGraphics::MouseMove(float x, float y) {
    const float s = mGraphics->GetDrawScale();
    mLastX = x * s;
    mLastY = y * s;
    mGraphics->OnMouseOver(mLastX, mLastY, IMouseMod());
}

void OffscreenGraphics::Click(float x, float y) {
    MouseDown(x, y);
    MouseUp(x, y);
}

} // namespace iplug::igraphics
