#pragma once
// What every editor window does on a display tick, whatever the window
// system: run the editor's frame, then put on the window either everything
// (the first frame, a new size, an uncovered window) or the bounds of what
// the frame redrew, or nothing at all when it redrew nothing.
//
// [ui thread]

#include "platform/graphics/IGraphicsStructs.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::window {

// A rectangle of whole window pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// The whole pixels that cover every rectangle of region, within a
// width x height window (empty for an empty region).
inline PixelRect BoundsOfRegion(const std::vector<iplug::igraphics::IRECT>& region, int width,
                                int height) {
    if (region.empty()) return {};
    float l = region[0].L, t = region[0].T, r = region[0].R, b = region[0].B;
    for (const auto& rect : region) {
        l = std::min(l, rect.L);
        t = std::min(t, rect.T);
        r = std::max(r, rect.R);
        b = std::max(b, rect.B);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(l)));
    const int y0 = std::max(0, static_cast<int>(std::floor(t)));
    const int x1 = std::min(width, static_cast<int>(std::ceil(r)));
    const int y1 = std::min(height, static_cast<int>(std::ceil(b)));
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// A display frame's pixels for the window: none, all, or one rectangle.
struct FrameUpdate {
    bool all = false;
    PixelRect rect;
    bool Any() const { return all || !rect.Empty(); }
};

// When a display frame is due: fps frames a second on average from a timer
// that ticks at least as often, whatever its grain (a Windows timer ticks in
// steps of about 15.6 ms, so a 16 ms timer alone would give 32 frames a
// second). Each due time follows the last one, so the rate holds; after a
// stall (a modal menu, say) the frames start again from now instead of
// catching up in a burst.
class FramePacer {
public:
    explicit FramePacer(int fps) : mPeriod(1.0 / std::max(fps, 1)) {}
    // A timer interval in milliseconds that is fine enough for the pacing.
    int TimerIntervalMs() const { return std::max(1, static_cast<int>(mPeriod * 500.0)); }
    // now: seconds on a steady clock.
    bool Due(double now) {
        if (mNext < 0.0 || now >= mNext + mPeriod) {
            mNext = now + mPeriod;
            return true;
        }
        if (now < mNext) return false;
        mNext += mPeriod;
        return true;
    }

private:
    double mPeriod;
    double mNext = -1.0;
};

// Runs graphics' frame (a context with RunFrame, GetDirtyRegion and
// GetImage, IGraphics in the editor). needFull: the window wants every pixel
// once; it is cleared here.
template <class Graphics> FrameUpdate RunDisplayFrame(Graphics& graphics, bool& needFull) {
    const bool drew = graphics.RunFrame();
    FrameUpdate update;
    const auto image = graphics.GetImage();
    if (needFull) {
        needFull = false;
        update.all = true;
        update.rect = {0, 0, image.width, image.height};
    } else if (drew) {
        update.rect = BoundsOfRegion(graphics.GetDirtyRegion(), image.width, image.height);
    }
    return update;
}

} // namespace platform::window
