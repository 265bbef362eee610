#pragma once
// Private to platform/graphics: the drawing state behind IGraphics, on the
// engine seam (Canvas.h). Never include this from outside the folder.

#include "platform/graphics/Canvas.h"
#include "platform/graphics/IGraphics.h"
#include "platform/graphics/TextRenderer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace iplug::igraphics {

struct ILayer::Surface {
    std::unique_ptr<engine::Surface> surface;
    int originX = 0, originY = 0; // window pixel of the surface's top-left corner
    int width = 0, height = 0;
    int windowW = 0, windowH = 0; // window pixels it was cut to (0: not cut)
};

// Precomputed shadow pictures of the box gradient, reused across frames.
class BoxShadowCache {
public:
    struct Key {
        int width, height;        // picture size in pixels
        int cx, cy, ex, ey, r, f; // box centre, half extents, radius, feather; 1/64 pixel
        unsigned inner, outer;    // premultiplied ARGB
        bool operator<(const Key& o) const;
    };
    // Owned by the cache; null when the picture cannot be made.
    const engine::Surface* Get(const Key& key);

private:
    std::list<std::pair<Key, std::unique_ptr<engine::Surface>>> mEntries; // most recent first
};

// State of the NanoVG-style calls.
struct NvgState {
    int compositeOp = 0;
    bool hasPaint = false;
    float xform[6] = {1, 0, 0, 1, 0, 0};
    float extent[2] = {0, 0};
    float radius = 0, feather = 1;
    float inner[4] = {0, 0, 0, 1}, outer[4] = {0, 0, 0, 1};
    int image = 0;
};

struct IGraphics::Impl {
    struct Target {
        std::unique_ptr<engine::Canvas> cr;
        ILayer* layer = nullptr; // owned by the stack entry while open
    };

    std::unique_ptr<engine::Surface> surface; // the window image
    std::unique_ptr<engine::Canvas> mainCr;
    engine::Canvas* cr = nullptr; // where drawing goes now
    std::vector<Target> layers;   // layers being drawn, innermost last
    std::vector<std::unique_ptr<engine::Canvas>> spareCanvases; // of layers drawn before
    std::vector<ILayer*> openLayers;                            // owned while open

    // Base clip of the control being drawn: the dirty region and its mRECT.
    const std::vector<IRECT>* region = nullptr;
    IRECT controlRect;
    bool inControl = false;

    FontCache fonts;
    TextRunCache textRuns;
    std::map<std::string, ISVG> svgs;
    BoxShadowCache shadows;
    NvgState nvg;
    std::map<int, std::unique_ptr<engine::Surface>> images; // nvgCreateImageRGBA
    int nextImage = 1;

    Impl();
    ~Impl();
    void CreateSurface(int w, int h);
    // The clip that PathClipRegion starts from.
    void ApplyBaseClip();
    void SetBaseMatrix(float scale);
    void DestroyOpenLayers();
    // Opens a layer's surface for drawing and makes it the target.
    void PushLayerTarget(ILayer* layer);
    // A fresh main context when a Draw left the current one in an error state
    // (an engine's errors can be sticky: nothing would draw again).
    void RecoverMainContext();
};

// The layer's one guard against numbers that Cairo cannot take. A NaN angle
// aborts inside Cairo, an infinite angle or a huge radius never returns, and
// some invalid values leave the context in an error state that would blank
// every later frame. So every drawing call and path piece checks its numbers
// here: one with a non-finite coordinate, size, angle or width adds and draws
// nothing.
inline bool Finite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}
inline bool Finite(const IRECT& r) {
    return Finite({r.L, r.T, r.R, r.B});
}
// Radii beyond this (in editor units) draw nothing: Cairo splits an arc into
// segments by its size on screen, so a radius of 1e30 takes forever.
constexpr double kMaxArcRadius = 1e6;
// Stroke widths are limited to this (in editor units): wider strokes look the
// same on any window, and Cairo's fixed-point rasteriser overflows on much
// wider ones (nothing drawn, or a crash inside pixman).
constexpr float kMaxStrokeWidth = 1e5f;
// Finite numbers can still be far too big: Cairo keeps paths in 24.8 fixed
// point device pixels (about ±8.4e6), so a coordinate beyond that wraps round
// and the shape lands anywhere or vanishes. Coordinates are limited to this
// (in editor units) before they reach Cairo; nothing further out shows on any
// window, and with the radius and stroke width limits a shape stays in the
// fixed-point range up to draw scale 4. Numbers in range pass unchanged.
constexpr double kMaxCoordinate = 1e6;
inline double Limited(double v) {
    return std::clamp(v, -kMaxCoordinate, kMaxCoordinate);
}
inline IRECT Limited(const IRECT& r) {
    const float k = static_cast<float>(kMaxCoordinate);
    return IRECT(std::clamp(r.L, -k, k), std::clamp(r.T, -k, k), std::clamp(r.R, -k, k),
                 std::clamp(r.B, -k, k));
}
// Font sizes are limited to this (in editor units): larger text shows no more
// of itself, and its glyphs would leave the coordinate range.
constexpr float kMaxFontSize = 1e4f;
// A pixel position as an int, saturating: casting a double beyond the range of
// int is undefined behaviour.
inline int SaturatedInt(double v) {
    if (!(v > INT_MIN / 2)) return INT_MIN / 2; // NaN too; half the range leaves room to add
    if (v >= INT_MAX / 2) return INT_MAX / 2;
    return static_cast<int>(v);
}

// The operator for a blend.
engine::Operator ToOperator(const IBlend* blend);
float BlendWeight(const IBlend* blend);
void SetSourceColor(engine::Canvas* cr, const IColor& c, float weight);
unsigned PremultipliedARGB(float r, float g, float b, float a); // straight 0-1 channels

} // namespace iplug::igraphics
