/*
 * Checks view rectangles and carries a resize request from the editor to the host and back.
 * Request stores what it asks in mAsking and calls the host, which may call OnSize before
 * resizeView returns; OnSize then applies the new size and notes the match in mAgreed. Request
 * reads that flag afterwards to tell whether it still has to apply the size itself.
 */
#include "platform/window/ViewSize.h"

#include <cstdint>
#include <limits>

namespace platform::window {

using iplug::igraphics::IResizeRequest;

bool ViewSizeOf(const vst3::ViewRect& r, int& width, int& height) {
    // A host's rectangle may hold any corners: int32 differences overflow.
    const std::int64_t w = std::int64_t{r.right} - r.left;
    const std::int64_t h = std::int64_t{r.bottom} - r.top;
    // Corners of -2147483648 and 2147483647 give a width of 4294967295, which is refused here
    // before the narrowing to int. On false, width and height keep their old values.
    if (w <= 0 || h <= 0 || w > kMaxViewSide || h > kMaxViewSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

vst3::tresult ConstrainToFixedSize(vst3::ViewRect* rect, int width, int height) {
    if (!rect) return vst3::kInvalidArgument;
    const std::int64_t right = std::int64_t{rect->left} + width;
    const std::int64_t bottom = std::int64_t{rect->top} + height;
    // Only the upper limit needs a check while width and height are not negative, since the sums
    // then cannot fall below left and top.
    if (right > std::numeric_limits<vst3::int32>::max() ||
        bottom > std::numeric_limits<vst3::int32>::max())
        return vst3::kResultFalse;
    rect->right = static_cast<vst3::int32>(right);
    rect->bottom = static_cast<vst3::int32>(bottom);
    return vst3::kResultTrue;
}

bool ViewSizeHandshake::Request(vst3::IPlugFrame* frame, vst3::IPlugView& view,
                                const IResizeRequest& request, const Sides& sides) {
    if (!frame || mAsking) return false; // no host to agree, or a request inside a request
    // Set before the host is called, because an OnSize from inside resizeView compares against it.
    mAsking = request;
    mAgreed = false;
    vst3::ViewRect rect{0, 0, request.windowWidth, request.windowHeight};
    const bool accepted = frame->resizeView(&view, &rect) == vst3::kResultOk;
    const bool agreed = mAgreed;
    mAsking.reset();
    mAgreed = false;
    // Comes before the test of accepted: once OnSize has applied the size, the request counts as
    // done whatever resizeView returned.
    if (agreed) return true;
    if (!accepted) return false;
    // Success without onSize: this host has resized its window and expects
    // the view to follow by itself.
    if (sides.editor) sides.editor(request);
    if (sides.window) sides.window(request.windowWidth, request.windowHeight);
    return true;
}

vst3::tresult ViewSizeHandshake::OnSize(const vst3::ViewRect* newSize, const Sides& sides) {
    if (!newSize) return vst3::kInvalidArgument;
    int width = 0, height = 0;
    if (!ViewSizeOf(*newSize, width, height)) return vst3::kResultFalse;
    // While 800 x 600 is being asked for, an answer of 700 x 500 skips this block, so the editor
    // keeps its scale and only the window is resized.
    if (mAsking && width == mAsking->windowWidth && height == mAsking->windowHeight) {
        if (sides.editor) sides.editor(*mAsking);
        mAgreed = true;
    }
    if (sides.window) sides.window(width, height);
    return vst3::kResultTrue;
}

} // namespace platform::window
