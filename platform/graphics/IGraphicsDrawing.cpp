// Drawing of IGraphics on the engine's canvases: shapes, the current path,
// clips, text and layers. User space is the unscaled editor space; the matrix of every
// target maps it to pixels (draw scale, and the layer's origin inside a layer).

#include "platform/graphics/GraphicsImpl.h"
#include "platform/graphics/PixelFade.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace iplug::igraphics {

namespace {
// Draws shapes, text and layers by turning them into paths, sources and operators on the current
// canvas, the main one or that of the innermost open layer. The shape calls clear the path, append
// to it and pass it to PathFill or PathStroke, which set the source, operator and options before
// painting. DrawControls clears the redrawn region, then gives each visible control a saved state,
// base matrix and base clip before its Draw. StartLayer and ResumeLayer redirect drawing into a
// layer until EndLayer hands it back; DrawLayer composites it. Coordinates are checked for
// finiteness and limited before they reach the path.
constexpr double kPi = 3.14159265358979323846;

// Degrees with 0 up and clockwise to Cairo's radians (0 right, clockwise in y-down).
double ToRadians(float degrees) {
    // Turning back by 90 moves zero from the right to the top: 0 gives -pi/2 (up), 90 gives 0
    // (right) and 180 gives pi/2 (down, as y grows downwards).
    return (degrees - 90.0) * kPi / 180.0;
}

// Appends to the current path without clearing it. A non-finite rectangle or NaN radius adds
// nothing.
void AppendRoundRect(engine::Canvas* cr, const IRECT& rect, float radius) {
    if (!Finite(rect) || std::isnan(radius)) return;
    const IRECT r = Limited(rect); // then the radius is limited by the sides
    // A radius above half the shorter side would make the corner arcs overlap. For a 40 by 10
    // rectangle a radius of 8 becomes 5, which gives semicircular ends.
    const double rad = std::min<double>(radius, 0.5 * std::min(r.W(), r.H()));
    if (!(rad > 0.0)) {
        cr->Rectangle(r.L, r.T, r.W(), r.H());
        return;
    }
    // The corners run clockwise from the top right, and the arcs' implied joining lines form the
    // straight sides. The new subpath stops Cairo from drawing a line from the previous current
    // point to the first arc.
    cr->NewSubPath();
    cr->Arc(r.R - rad, r.T + rad, rad, -0.5 * kPi, 0.0);
    cr->Arc(r.R - rad, r.B - rad, rad, 0.0, 0.5 * kPi);
    cr->Arc(r.L + rad, r.B - rad, rad, 0.5 * kPi, kPi);
    cr->Arc(r.L + rad, r.T + rad, rad, kPi, 1.5 * kPi);
    cr->ClosePath();
}

// A path kept across a call that would consume or replace it.
class KeptPath {
public:
    // The pop happens in the destructor, so the path comes back on early returns too. The canvas
    // is borrowed and must outlive this object.
    explicit KeptPath(engine::Canvas* cr) : mCr(cr) { cr->PushPath(); }
    ~KeptPath() { mCr->PopPath(); }
    KeptPath(const KeptPath&) = delete;
    KeptPath& operator=(const KeptPath&) = delete;

private:
    engine::Canvas* mCr;
};

// Saves the state and narrows the clip to r, keeping the current path.
void ClipKeepingPath(engine::Canvas* cr, const IRECT& r) {
    // The caller must call Restore to drop the clip. The path is not part of Cairo's saved state,
    // hence the separate KeptPath, which puts it back when this function returns, before the
    // caller fills or strokes.
    cr->Save();
    KeptPath kept(cr);
    cr->NewPath();
    cr->Rectangle(r.L, r.T, r.W(), r.H());
    cr->Clip();
}

// A clip rectangle in user space.
struct ClipRect {
    double x, y, width, height;
};

// Offsets are checked for solid patterns too, but the coordinates just for gradients, since a
// solid colour does not use them.
bool FinitePattern(const IPattern& p) {
    for (const IColorStop& s : p.mStops)
        if (!std::isfinite(s.mOffset)) return false;
    return p.mType == EPatternType::Solid ||
           Finite({p.mX1, p.mY1, p.mX2, p.mY2, p.mCX, p.mCY, p.mRadius});
}

// Rejects stroke options that could put the Cairo context into an error state. An empty dash list
// is valid and means a solid line; {0, 4} passes, while {0, 0} and {4, -1} do not.
bool FiniteStroke(const IStrokeOptions& o) {
    if (!Finite({o.mMiterLimit, o.mDashOffset})) return false;
    double total = 0;
    for (float d : o.mDash) {
        if (!std::isfinite(d) || d < 0.f) return false;
        total += d;
    }
    return o.mDash.empty() || total > 0; // Cairo rejects an all-zero dash
}

// Makes the pattern the canvas's source, with weight multiplied into the alpha. A pattern without
// stops paints black, even when its type is a gradient. Callers check the numbers with
// FinitePattern first.
void SetSourcePattern(engine::Canvas* cr, const IPattern& pattern, float weight) {
    if (pattern.mType == EPatternType::Solid || pattern.mStops.empty()) {
        SetSourceColor(cr, pattern.mStops.empty() ? COLOR_BLACK : pattern.mStops[0].mColor, weight);
        return;
    }
    static thread_local engine::Gradient g; // kept: a warm frame allocates nothing
    // The gradient object is shared by the calls on this thread, so stops of the previous pattern
    // must go first. Clearing keeps the vector's capacity.
    g.stops.clear();
    if (pattern.mType == EPatternType::Linear) {
        g.kind = engine::Gradient::Kind::Linear;
        g.x1 = pattern.mX1, g.y1 = pattern.mY1, g.x2 = pattern.mX2, g.y2 = pattern.mY2;
    } else {
        g.kind = engine::Gradient::Kind::Radial;
        // The floor keeps a zero or negative radius from giving a degenerate gradient.
        g.cx = pattern.mCX, g.cy = pattern.mCY, g.radius = std::max(pattern.mRadius, 1e-3f);
    }
    for (const IColorStop& s : pattern.mStops) {
        const IColor c = s.mColor.Clamped();
        g.stops.push_back({std::clamp(s.mOffset, 0.f, 1.f), c.R / 255.0, c.G / 255.0, c.B / 255.0,
                           c.A / 255.0 * weight});
    }
    cr->SetSource(g);
}

// Where a transparent source changes nothing.
bool TransparentIsNoOp(engine::Operator op) {
    switch (op) {
    case engine::Operator::Over:
    case engine::Operator::Atop:
    case engine::Operator::DestOver:
    case engine::Operator::DestOut:
    case engine::Operator::Xor:
    case engine::Operator::Add:
        return true;
    default:
        return false;
    }
}

// An axis-aligned linear gradient that fades to transparent at an end paints
// nothing beyond it; clipping there keeps the compositing to the visible band
// (a shine along a box's top edge would otherwise cost the whole box).
// Returns false when there is nothing to limit.
bool VisibleGradientBand(const IPattern& p, engine::Operator op, IRECT& band) {
    if (p.mType != EPatternType::Linear || p.mStops.size() < 2 || !TransparentIsNoOp(op))
        return false;
    const bool vertical = p.mX1 == p.mX2, horizontal = p.mY1 == p.mY2;
    // Both are true when the end points coincide, and both false for a slanted gradient; neither
    // case has an axis-aligned band.
    if (vertical == horizontal) return false;
    const IColorStop* first = &p.mStops.front();
    const IColorStop* last = &p.mStops.front();
    for (const IColorStop& st : p.mStops) {
        if (st.mOffset < first->mOffset) first = &st;
        // Stops need not be sorted, so the ends are searched for. With equal offsets the earliest
        // stop counts as the first and the latest as the last, matching the colours that pad
        // outwards.
        if (st.mOffset >= last->mOffset) last = &st;
    }
    // An end that is not transparent pads its colour outwards, so its side gets a huge parameter
    // meaning no limit. If neither end is transparent there is nothing to cut.
    const float t0 = first->mColor.A <= 0 ? std::clamp(first->mOffset, 0.f, 1.f) : -1e6f;
    const float t1 = last->mColor.A <= 0 ? std::clamp(last->mOffset, 0.f, 1.f) : 1e6f;
    if (t0 < -1e5f && t1 > 1e5f) return false;
    const float a = vertical ? p.mY1 : p.mX1, b = vertical ? p.mY2 : p.mX2;
    // For a vertical gradient from y 10 to 110 with an opaque first stop and a transparent last
    // stop at 0.5, e1 is 60 and e0 falls far below -1e6. The band then runs from -1e6 to 60.
    // Taking the minimum and maximum also covers gradients that run backwards.
    const float e0 = a + (b - a) * t0, e1 = a + (b - a) * t1;
    const float lo = std::max(std::min(e0, e1), -1e6f), hi = std::min(std::max(e0, e1), 1e6f);
    band = vertical ? IRECT(-1e6f, lo, 1e6f, hi) : IRECT(lo, -1e6f, hi, 1e6f);
    return true;
}

// Destination-out of a solid colour over a pixel-aligned rectangle, rounded
// down: every channel becomes floor(c·(255 − α)/255), so each non-zero one
// loses at least a unit. Cairo rounds to nearest, which stalls a repeated
// small erase (a persistence fade) at a faint haze that never goes. False
// (and nothing done) when the target, the transform or the clip is not the
// plain case; Cairo then draws it.
bool EraseRectRoundingDown(engine::Canvas* cr, const IRECT& rect, const IColor& color,
                           float weight) {
    const IRECT r = Limited(rect); // its pixels then fit an int
    engine::Surface& target = cr->Target();
    if (target.GetFormat() != engine::Surface::Format::ARGB32) return false;
    const engine::Matrix m = cr->GetMatrix();
    // Rotation, skew, mirroring or a collapsed axis would not map the rectangle to an upright
    // pixel rectangle with its corners in the same order.
    if (m.xy != 0.0 || m.yx != 0.0 || m.xx <= 0.0 || m.yy <= 0.0) return false;
    // Accepts a coordinate within a thousandth of a pixel of an integer, which absorbs rounding in
    // the matrix product. At scale 1.5 an edge at 4 lands on 6 and passes; an edge at 3 lands on
    // 4.5 and leaves the work to Cairo.
    auto whole = [](double v, double& out) {
        out = std::round(v);
        return std::isfinite(v) && std::fabs(v - out) < 1e-3;
    };
    double x0, y0, x1, y1;
    if (!whole(m.xx * r.L + m.x0, x0) || !whole(m.yy * r.T + m.y0, y0) ||
        !whole(m.xx * r.R + m.x0, x1) || !whole(m.yy * r.B + m.y0, y1))
        return false;
    // The clip must be whole-pixel rectangles; then the fill is their union with r.
    static thread_local std::vector<double> clips; // kept: a warm frame allocates nothing
    bool plain = cr->ClipRectangles(clips);
    // The cast cuts the fraction off: alpha 51 at weight 0.5 is 25.5, so alpha is 25 and keep is
    // 230. At channel value 3 that keeps 2.7, which goes down to 2, where rounding to nearest
    // would stay at 3.
    const int alpha = static_cast<int>(std::clamp(color.Clamped().A * weight, 0.f, 255.f));
    const int keep = 255 - alpha;
    const int w = target.Width(), h = target.Height();
    // The list holds four numbers per rectangle, in user space, so they go through the matrix as
    // well. This pass only checks; no pixel is touched until the whole list has passed, because
    // after a false return Cairo draws the complete shape.
    for (size_t i = 0; plain && i + 3 < clips.size(); i += 4) {
        const ClipRect c{clips[i], clips[i + 1], clips[i + 2], clips[i + 3]};
        double cl, ct, cr_, cb;
        plain = whole(m.xx * c.x + m.x0, cl) && whole(m.yy * c.y + m.y0, ct) &&
                whole(m.xx * (c.x + c.width) + m.x0, cr_) &&
                whole(m.yy * (c.y + c.height) + m.y0, cb);
    }
    if (!plain) return false;
    unsigned char* data = target.Data();
    const int stride = target.Stride();
    for (size_t i = 0; i + 3 < clips.size(); i += 4) {
        const ClipRect c{clips[i], clips[i + 1], clips[i + 2], clips[i + 3]};
        // Pixels are written directly, without Cairo's own clipping, so the bounds are the overlap
        // of the rectangle, this clip piece and the surface itself.
        const int l = std::max({int(x0), int(std::round(m.xx * c.x + m.x0)), 0});
        const int t = std::max({int(y0), int(std::round(m.yy * c.y + m.y0)), 0});
        const int rr = std::min({int(x1), int(std::round(m.xx * (c.x + c.width) + m.x0)), w});
        const int b = std::min({int(y1), int(std::round(m.yy * (c.y + c.height) + m.y0)), h});
        FadePixelsRoundingDown(data, stride, l, t, rr, b, keep);
    }
    // Cairo has to be told that the pixels changed behind its back, or it may go on using cached
    // contents.
    target.MarkDirty();
    return true;
}

engine::LineCap ToEngine(ELineCap cap) {
    switch (cap) {
    case ELineCap::Round:
        return engine::LineCap::Round;
    case ELineCap::Square:
        return engine::LineCap::Square;
    default:
        return engine::LineCap::Butt;
    }
}

engine::LineJoin ToEngine(ELineJoin join) {
    switch (join) {
    case ELineJoin::Round:
        return engine::LineJoin::Round;
    case ELineJoin::Bevel:
        return engine::LineJoin::Bevel;
    default:
        return engine::LineJoin::Miter;
    }
}
} // namespace

// A null blend, SrcOver and values without a case of their own give Over.
engine::Operator ToOperator(const IBlend* blend) {
    if (!blend) return engine::Operator::Over;
    switch (blend->mMethod) {
    case EBlend::SrcIn:
        return engine::Operator::In;
    case EBlend::SrcOut:
        return engine::Operator::Out;
    case EBlend::SrcAtop:
        return engine::Operator::Atop;
    case EBlend::DstOver:
        return engine::Operator::DestOver;
    case EBlend::DstIn:
        return engine::Operator::DestIn;
    case EBlend::DstOut:
        return engine::Operator::DestOut;
    case EBlend::DstAtop:
        return engine::Operator::DestAtop;
    case EBlend::Add:
        return engine::Operator::Add;
    case EBlend::XOR:
        return engine::Operator::Xor;
    default:
        return engine::Operator::Over;
    }
}

// A non-finite weight becomes 0, which makes the source transparent instead of passing a NaN on to
// Cairo.
float BlendWeight(const IBlend* blend) {
    if (!blend) return 1.f;
    return std::isfinite(blend->mWeight) ? std::clamp(blend->mWeight, 0.f, 1.f) : 0.f;
}

void SetSourceColor(engine::Canvas* cr, const IColor& color, float weight) {
    const IColor c = color.Clamped();
    cr->SetSourceRGBA(c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A / 255.0 * weight);
}

// Packs alpha, red, green and blue from the high byte down, with colours multiplied by alpha. Red
// 0.5 at alpha 0.5 gives 0x80400000: 127.5 rounds to 128 and 63.75 to 64. Since colour inputs are
// capped at 1, a colour byte cannot exceed the alpha byte, as premultiplied pixels require.
unsigned PremultipliedARGB(float r, float g, float b, float a) {
    a = std::clamp(a, 0.f, 1.f);
    auto ch = [a](float v) {
        return static_cast<unsigned>(std::clamp(v, 0.f, 1.f) * a * 255.f + 0.5f);
    };
    return (static_cast<unsigned>(a * 255.f + 0.5f) << 24) | (ch(r) << 16) | (ch(g) << 8) | ch(b);
}

// ---- Impl ----

IGraphics::Impl::Impl() = default;

IGraphics::Impl::~Impl() {
    DestroyOpenLayers();
}

// The old canvas is released before the surface it draws on is replaced. Open layers are deleted
// as well, so pointers to them and to the former canvas are invalid afterwards.
void IGraphics::Impl::CreateSurface(int w, int h) {
    DestroyOpenLayers();
    mainCr.reset();
    surface =
        engine::Surface::Create(engine::Surface::Format::ARGB32, std::max(w, 1), std::max(h, 1));
    if (!surface) // more pixels than can be had: a window of one pixel, never a null
        surface = engine::Surface::Create(engine::Surface::Format::ARGB32, 1, 1);
    mainCr = std::make_unique<engine::Canvas>(*surface);
    cr = mainCr.get();
}

// Makes the layer the drawing target. Layers nest, and the back of the list is the current one.
// The layer stays owned through openLayers; the target just refers to it.
void IGraphics::Impl::PushLayerTarget(ILayer* layer) {
    engine::Surface& s = *layer->mSurface->surface;
    Target t;
    // Canvases of ended layers are reused here, so a layer redrawn in each frame need not
    // construct a new one.
    if (spareCanvases.empty()) {
        t.cr = std::make_unique<engine::Canvas>(s);
    } else {
        t.cr = std::move(spareCanvases.back());
        spareCanvases.pop_back();
        t.cr->Retarget(s);
    }
    t.layer = layer;
    cr = t.cr.get();
    layers.push_back(std::move(t));
    // Cairo applies the later call to a point first, so points are scaled and then shifted. With
    // scale 2 and origin 30, user x 50 goes to 100 and lands on layer pixel 70. Swapping the calls
    // would scale the origin too.
    cr->Translate(-layer->mSurface->originX, -layer->mSurface->originY);
    cr->Scale(layer->mScale, layer->mScale);
}

void IGraphics::Impl::DestroyOpenLayers() {
    // The canvases go first because they draw on surfaces that the layers own. Afterwards the
    // current canvas is the main one again.
    layers.clear();
    for (ILayer* l : openLayers) delete l;
    openLayers.clear();
    cr = mainCr.get();
}

void IGraphics::Impl::ApplyBaseClip() {
    const IRECT controlRect = Limited(this->controlRect);
    cr->NewPath();
    cr->ResetClip();
    // Inside a layer, or outside a control's Draw, there is no base clip: a layer's content must
    // be complete, whatever part of the window is being redrawn.
    if (!layers.empty() || !inControl) return;
    const engine::Matrix m = cr->GetMatrix();
    // The region is in window pixels, the control's rectangle in user space. The first is
    // therefore clipped under the identity matrix and the second under the restored one;
    // successive clips intersect.
    cr->Identity();
    if (region) {
        for (const IRECT& r : *region) cr->Rectangle(r.L, r.T, r.W(), r.H());
        cr->Clip();
    }
    cr->SetMatrix(m);
    cr->Rectangle(controlRect.L, controlRect.T, controlRect.W(), controlRect.H());
    cr->Clip();
}

void IGraphics::Impl::RecoverMainContext() {
    // A Cairo context that has met an error stays in it and ignores further drawing, so it must be
    // replaced. The surface is kept, and with it what was drawn so far.
    if (mainCr->Ok()) return;
    DestroyOpenLayers();
    mainCr = std::make_unique<engine::Canvas>(*surface);
    cr = mainCr.get();
}

void IGraphics::Impl::SetBaseMatrix(float scale) {
    cr->Identity();
    cr->Scale(scale, scale);
}

// ---- frame drawing ----

void IGraphics::MarkOccluded(const std::vector<IRECT>& region) {
    // The flags are parallel to mControls and start at 0, so with the skipping switched off
    // DrawControls draws everything that touches the region.
    mOccludedScratch.assign(mControls.size(), 0);
    if (!mOcclusionSkip) return;
    mOpaqueScratch.clear();
    // From the top down: a control is occluded when each piece of the redrawn
    // area (whole pixels) that it can touch (its rectangle grown to whole
    // pixels, as its antialiased clip reaches) lies inside one opaque area
    // above it. Opaque areas shrink to the pixels they cover wholly.
    for (size_t i = mControls.size(); i-- > 0;) {
        const IControl* c = mControls[i].get();
        if (c->mHide) continue;
        if (!mOpaqueScratch.empty()) {
            const IRECT w = ToWindow(c->mRECT);
            bool covered = true;
            for (const IRECT& r : region) {
                const IRECT piece = r.Intersect(w);
                if (piece.Empty()) continue;
                bool inside = false;
                // A piece covered jointly by two neighbouring opaque areas does not count as
                // covered. That costs a needless draw but cannot leave a hole.
                for (const IRECT& o : mOpaqueScratch) inside = inside || o.Contains(piece);
                if (!inside) {
                    covered = false;
                    break;
                }
            }
            mOccludedScratch[i] = covered ? 1 : 0;
        }
        // The claim is cut to the control's own rectangle, because the base clip stops drawing
        // outside it.
        const IRECT opaque = c->GetOpaqueRECT().Intersect(c->mRECT);
        if (opaque.Empty()) continue;
        const IRECT o = opaque.GetScaled(mScale); // ToWindow would grow it
        // Edges are rounded inwards: an opaque span from 1 to 5 at scale 1.5 is 1.5 to 7.5, of
        // which pixels 2 to 7 are wholly covered. Rounding outwards would hide controls that show
        // through the blended edge.
        const IRECT inner(std::ceil(o.L), std::ceil(o.T), std::floor(o.R), std::floor(o.B));
        if (!inner.Empty()) mOpaqueScratch.push_back(inner);
    }
}

void IGraphics::DrawControls(const std::vector<IRECT>& region) {
    Impl& d = *mImpl;
    engine::Canvas* cr = d.mainCr.get();
    cr->Save();
    for (const IRECT& r : region) cr->Rectangle(r.L, r.T, r.W(), r.H());
    // Clear empties the region's pixels to transparent, so the controls do not blend over the
    // previous frame.
    cr->SetOperator(engine::Operator::Clear);
    cr->Fill();
    cr->Restore();

    MarkOccluded(region);
    // Borrowed for the loop so that ApplyBaseClip can read it, also when PathClipRegion calls it
    // from a control's Draw. It is reset below because the caller owns the vector.
    d.region = &region;
    for (size_t i = 0; i < mControls.size(); ++i) {
        IControl* c = mControls[i].get();
        if (c->mHide) {
            c->mLastDrawnRECT = IRECT();
            continue;
        }
        const IRECT w = ToWindow(c->mRECT);
        bool touches = false;
        for (const IRECT& r : region) touches = touches || r.Intersects(w);
        if (!touches) continue;
        // The rectangle is recorded as for a drawn control, since the control counts as up to date
        // under what covers it.
        if (mOccludedScratch[i]) {
            c->mLastDrawnRECT = c->mRECT;
            continue;
        }
        // Pairs with the Restore after Draw, so matrix, clip and source settings of one control do
        // not leak into the next.
        cr->Save();
        d.cr = cr;
        d.SetBaseMatrix(mScale);
        d.inControl = true;
        d.controlRect = c->mRECT;
        d.ApplyBaseClip();
        d.nvg = NvgState();
        cr->NewPath();
        c->Draw(*this);
        d.DestroyOpenLayers(); // a Draw that forgot EndLayer
        if (!cr->Ok()) {
            // The new canvas has not seen the Save above, so Restore is skipped, and the local
            // pointer must follow the replacement for the remaining controls.
            d.RecoverMainContext(); // no state to restore in the new context
            cr = d.mainCr.get();
        } else {
            cr->NewPath();
            cr->Restore();
        }
        d.inControl = false;
        c->mLastDrawnRECT = c->mRECT;
    }
    d.region = nullptr;
}

// ---- shapes ----

void IGraphics::FillRect(const IColor& color, const IRECT& r, const IBlend* blend) {
    // Erasing takes the exact pixel route when it can. A false return means nothing was touched,
    // and the ordinary fill below does the work. Either way the path ends up empty.
    if (blend && blend->mMethod == EBlend::DstOut &&
        EraseRectRoundingDown(mImpl->cr, r, color, BlendWeight(blend))) {
        PathClear();
        return;
    }
    PathClear();
    PathRect(r);
    PathFill(IPattern(color), IFillOptions(), blend);
}

void IGraphics::DrawRect(const IColor& color, const IRECT& r, const IBlend* blend,
                         float thickness) {
    PathClear();
    PathRect(r);
    PathStroke(IPattern(color), thickness, IStrokeOptions(), blend);
}

void IGraphics::FillRoundRect(const IColor& color, const IRECT& r, float cornerRadius,
                              const IBlend* blend) {
    PathClear();
    PathRoundRect(r, cornerRadius);
    PathFill(IPattern(color), IFillOptions(), blend);
}

void IGraphics::DrawRoundRect(const IColor& color, const IRECT& r, float cornerRadius,
                              const IBlend* blend, float thickness) {
    PathClear();
    PathRoundRect(r, cornerRadius);
    PathStroke(IPattern(color), thickness, IStrokeOptions(), blend);
}

void IGraphics::FillCircle(const IColor& color, float cx, float cy, float r, const IBlend* blend) {
    PathClear();
    PathCircle(cx, cy, r);
    PathFill(IPattern(color), IFillOptions(), blend);
}

void IGraphics::DrawCircle(const IColor& color, float cx, float cy, float r, const IBlend* blend,
                           float thickness) {
    PathClear();
    PathCircle(cx, cy, r);
    PathStroke(IPattern(color), thickness, IStrokeOptions(), blend);
}

void IGraphics::DrawLine(const IColor& color, float x1, float y1, float x2, float y2,
                         const IBlend* blend, float thickness) {
    PathClear();
    PathMoveTo(x1, y1);
    PathLineTo(x2, y2);
    PathStroke(IPattern(color), thickness, IStrokeOptions(), blend);
}

void IGraphics::DrawArc(const IColor& color, float cx, float cy, float r, float a1, float a2,
                        const IBlend* blend, float thickness) {
    PathClear();
    PathArc(cx, cy, r, a1, a2);
    PathStroke(IPattern(color), thickness, IStrokeOptions(), blend);
}

void IGraphics::FillArc(const IColor& color, float cx, float cy, float r, float a1, float a2,
                        const IBlend* blend) {
    PathClear();
    // Starting at the centre makes the arc add a line to its first point, and closing returns to
    // the centre, which gives a pie slice.
    PathMoveTo(cx, cy);
    PathArc(cx, cy, r, a1, a2);
    PathClose();
    PathFill(IPattern(color), IFillOptions(), blend);
}

// ---- path ----

void IGraphics::PathClear() {
    mImpl->cr->NewPath();
}
void IGraphics::PathMoveTo(float x, float y) {
    // A non-finite point is dropped and the path stays as it was, so the next valid segment
    // continues from the earlier point.
    if (!Finite({x, y})) return;
    mImpl->cr->MoveTo(Limited(x), Limited(y));
}

void IGraphics::PathLineTo(float fx, float fy) {
    if (!Finite({fx, fy})) return;
    const double x = Limited(fx), y = Limited(fy);
    engine::Canvas* cr = mImpl->cr;
    if (!cr->HasCurrentPoint())
        cr->MoveTo(x, y);
    else
        cr->LineTo(x, y);
}

void IGraphics::PathCubicBezierTo(float fc1x, float fc1y, float fc2x, float fc2y, float fx2,
                                  float fy2) {
    if (!Finite({fc1x, fc1y, fc2x, fc2y, fx2, fy2})) return;
    const double c1x = Limited(fc1x), c1y = Limited(fc1y), c2x = Limited(fc2x), c2y = Limited(fc2y),
                 x2 = Limited(fx2), y2 = Limited(fy2);
    engine::Canvas* cr = mImpl->cr;
    // Without a current point the curve starts at its first control point.
    if (!cr->HasCurrentPoint()) cr->MoveTo(c1x, c1y);
    cr->CurveTo(c1x, c1y, c2x, c2y, x2, y2);
}

void IGraphics::PathQuadraticBezierTo(float fcx, float fcy, float fx2, float fy2) {
    if (!Finite({fcx, fcy, fx2, fy2})) return;
    const double cx = Limited(fcx), cy = Limited(fcy), x2 = Limited(fx2), y2 = Limited(fy2);
    engine::Canvas* cr = mImpl->cr;
    double x0 = cx, y0 = cy;
    if (cr->HasCurrentPoint())
        cr->GetCurrentPoint(x0, y0);
    else
        cr->MoveTo(cx, cy);
    // Raises the quadratic curve to an equivalent cubic by moving two thirds of the way from each
    // end to the control point. With x from 0 to 60 and control 30, the cubic controls are at 20
    // and 40.
    cr->CurveTo(x0 + 2.0 / 3.0 * (cx - x0), y0 + 2.0 / 3.0 * (cy - y0), x2 + 2.0 / 3.0 * (cx - x2),
                y2 + 2.0 / 3.0 * (cy - y2), x2, y2);
}

void IGraphics::PathClose() {
    mImpl->cr->ClosePath();
}

void IGraphics::PathRect(const IRECT& rect) {
    if (!Finite(rect)) return;
    const IRECT r = Limited(rect);
    mImpl->cr->Rectangle(r.L, r.T, r.W(), r.H());
}

void IGraphics::PathRoundRect(const IRECT& r, float cornerRadius) {
    AppendRoundRect(mImpl->cr, r, cornerRadius);
}

void IGraphics::PathCircle(float cx, float cy, float r) {
    if (!Finite({cx, cy, r}) || r > kMaxArcRadius) return;
    engine::Canvas* cr = mImpl->cr;
    // Keeps the circle from being joined by a line to the current point. PathArc omits this on
    // purpose of its joining line, which FillArc relies on.
    cr->NewSubPath();
    cr->Arc(Limited(cx), Limited(cy), std::max(r, 0.f), 0.0, 2.0 * kPi);
    cr->ClosePath();
}

void IGraphics::PathArc(float cx, float cy, float r, float a1, float a2) {
    if (!Finite({cx, cy, r, a1, a2}) || r > kMaxArcRadius) return;
    engine::Canvas* cr = mImpl->cr;
    // More than one turn draws the same circle; Cairo would walk every turn.
    a2 = std::clamp(a2, a1 - 360.f, a1 + 360.f);
    const double x = Limited(cx), y = Limited(cy);
    if (a2 >= a1)
        cr->Arc(x, y, std::max(r, 0.f), ToRadians(a1), ToRadians(a2));
    else
        cr->ArcNegative(x, y, std::max(r, 0.f), ToRadians(a1), ToRadians(a2));
}

void IGraphics::PathFill(const IPattern& pattern, const IFillOptions& options,
                         const IBlend* blend) {
    engine::Canvas* cr = mImpl->cr;
    if (!FinitePattern(pattern)) {
        // A skipped fill still consumes the path unless it is to be preserved, so the next shape
        // does not pick up leftovers.
        if (!options.mPreserve) cr->NewPath();
        return;
    }
    SetSourcePattern(cr, pattern, BlendWeight(blend));
    cr->SetOperator(ToOperator(blend));
    cr->SetFillRule(options.mFillRule == EFillRule::EvenOdd ? engine::FillRule::EvenOdd
                                                            : engine::FillRule::Winding);
    IRECT band;
    const bool limit = VisibleGradientBand(pattern, ToOperator(blend), band);
    if (limit) ClipKeepingPath(cr, band);
    if (options.mPreserve)
        cr->FillPreserve();
    else
        cr->Fill();
    // Removes the band clip. The path is outside the saved state, so a preserved one survives
    // this. The operator set above comes back with the state, and is therefore reset to Over
    // afterwards.
    if (limit) cr->Restore();
    cr->SetOperator(engine::Operator::Over);
}

void IGraphics::PathStroke(const IPattern& pattern, float thickness, const IStrokeOptions& options,
                           const IBlend* blend) {
    engine::Canvas* cr = mImpl->cr;
    if (!FinitePattern(pattern) || !FiniteStroke(options) || !std::isfinite(thickness)) {
        if (!options.mPreserve) cr->NewPath();
        return;
    }
    SetSourcePattern(cr, pattern, BlendWeight(blend));
    cr->SetOperator(ToOperator(blend));
    cr->SetLineWidth(std::clamp(thickness, 0.f, kMaxStrokeWidth));
    cr->SetLineCap(ToEngine(options.mCapOption));
    cr->SetLineJoin(ToEngine(options.mJoinOption));
    cr->SetMiterLimit(options.mMiterLimit);
    // Canvas state lasts between strokes, so a solid line must clear the dash that an earlier
    // stroke may have set.
    if (options.mDash.empty()) {
        cr->SetDash({}, 0.0);
    } else {
        std::vector<double> dash(options.mDash.begin(), options.mDash.end());
        cr->SetDash(dash, options.mDashOffset);
    }
    IRECT band;
    const bool limit = VisibleGradientBand(pattern, ToOperator(blend), band);
    if (limit) ClipKeepingPath(cr, band);
    const bool fast = options.mAntialias == EAntialias::Fast;
    if (fast) cr->SetFastAntialias(true);
    if (options.mPreserve)
        cr->StrokePreserve();
    else
        cr->Stroke();
    if (fast) cr->SetFastAntialias(false);
    if (limit) cr->Restore();
    cr->SetOperator(engine::Operator::Over);
}

// Replaces the previous clip region instead of narrowing it, since ApplyBaseClip resets the clip
// first. Within a control the result cannot reach beyond the control and the redrawn region. The
// current path is kept.
void IGraphics::PathClipRegion(const IRECT& rect) {
    const IRECT r = Limited(rect);
    Impl& d = *mImpl;
    KeptPath kept(d.cr);
    d.cr->NewPath();
    d.ApplyBaseClip();
    if (r.Empty() || !Finite(r)) {
        // Nothing may show: clip to an empty path.
        d.cr->NewPath();
        d.cr->Clip();
    } else {
        d.cr->Rectangle(r.L, r.T, r.W(), r.H());
        d.cr->Clip();
    }
}

// ---- text ----

namespace {
struct TextPlacement {
    float x, top, width;
};

// Font size as drawn.
float DrawnSize(const IText& text) {
    return std::min(text.mSize, kMaxFontSize);
}

// Places a single line by its advance width and size. In a box from x 100 to 200, a width of 40
// starts at 130 when centred and at 160 when aligned far. Text larger than the box is not shrunk
// and sticks out.
TextPlacement PlaceText(Font& font, const IText& text, const char* str, const IRECT& box) {
    const IRECT bounds = Limited(box);
    const float size = DrawnSize(text);
    const float width = font.MeasureWidth(str, size);
    TextPlacement p{bounds.L, bounds.T, width};
    switch (text.mAlign) {
    case EAlign::Center:
        p.x = bounds.MW() - 0.5f * width;
        break;
    case EAlign::Far:
        p.x = bounds.R - width;
        break;
    default:
        break;
    }
    switch (text.mVAlign) {
    case EVAlign::Middle:
        p.top = bounds.MH() - 0.5f * size;
        break;
    case EVAlign::Bottom:
        p.top = bounds.B - size;
        break;
    default:
        break;
    }
    return p;
}
} // namespace

void IGraphics::DrawText(const IText& text, const char* str, const IRECT& bounds,
                         const IBlend* blend) {
    if (!str || !*str || !(text.mSize > 0.f) || !Finite(bounds) || !std::isfinite(text.mSize))
        return;
    Impl& d = *mImpl;
    Font& font = d.fonts.Get(text.mFont);
    const TextPlacement p = PlaceText(font, text, str, bounds);
    const float size = DrawnSize(text);
    // The font draws from the baseline, which lies one scaled ascent below the top of the text.
    const float baseline = p.top + static_cast<float>(font.Ascent()) * font.Scale(size);
    SetSourceColor(d.cr, text.mFGColor, BlendWeight(blend));
    d.cr->SetOperator(ToOperator(blend));
    if (!d.textRuns.Fill(d.cr, font, str, size, p.x, baseline)) {
        // When the text run cache does not draw the text, the glyph outlines are filled as a path.
        // The caller's path is set aside meanwhile, and the fill rule is set because an earlier
        // PathFill may have left even-odd.
        KeptPath kept(d.cr);
        d.cr->NewPath();
        font.AppendText(d.cr, str, size, p.x, baseline);
        d.cr->SetFillRule(engine::FillRule::Winding);
        d.cr->Fill();
    }
    d.cr->SetOperator(engine::Operator::Over);
}

// Takes the box to place the text in and overwrites it with the text's own rectangle. It shares
// PlaceText with DrawText, so both agree on position; a null string measures as empty.
float IGraphics::MeasureText(const IText& text, const char* str, IRECT& bounds) const {
    Font& font = mImpl->fonts.Get(text.mFont);
    const TextPlacement p = PlaceText(font, text, str ? str : "", bounds);
    bounds = IRECT(p.x, p.top, p.x + p.width, p.top + DrawnSize(text));
    return p.width;
}

bool IGraphics::LoadFont(const char* fontID, const void* data, int size) {
    if (!fontID) return false;
    mImpl->textRuns.Clear(); // runs of a replaced font must not be reused
    return mImpl->fonts.Load(fontID, data, size);
}

// ---- layers ----

ILayer::ILayer(const IControl* owner, const IRECT& r, float scale, std::unique_ptr<Surface> s)
    : mOwner(owner), mRECT(r), mScale(scale), mSurface(std::move(s)) {}

ILayer::~ILayer() = default;

// Tells whether a cached layer can be drawn again as it is; on false the caller has to redraw it.
bool IGraphics::CheckLayer(const ILayerPtr& layer) const {
    if (!layer || layer->mInvalid || layer->mScale != mScale || !layer->mSurface) return false;
    // A larger window may show pixels that the layer left out.
    const ILayer::Surface& s = *layer->mSurface;
    // A window size is stored just for layers that StartLayer cut at the window's edges; others do
    // not depend on it.
    if (s.windowW > 0 && (s.windowW != WindowWidth() || s.windowH != WindowHeight())) return false;
    // The layer was made over its control's rectangle; a moved control needs a new one.
    if (layer->mOwner && GetControlIdx(layer->mOwner) >= 0 && layer->mOwner->mRECT != layer->mRECT)
        return false;
    return true;
}

void IGraphics::StartLayer(IControl* owner, const IRECT& r, bool) {
    Impl& d = *mImpl;
    auto s = std::make_unique<ILayer::Surface>();
    // Layer pixels land on the same window pixels when drawn, so those outside
    // the window never show: the surface keeps to the window (a huge rectangle
    // would ask for more memory than there is).
    const int windowW = WindowWidth(), windowH = WindowHeight();
    bool clipped = false;
    // Limits an edge to the window and notes whether that changed it. In a window 800 wide at
    // scale 2, a right edge of 450 gives 900 and is kept as 800, while a left edge of -10 becomes
    // 0.
    auto inWindow = [&clipped](double v, int size) {
        const int i = SaturatedInt(v), kept = std::clamp(i, 0, size);
        clipped = clipped || kept != i;
        return kept;
    };
    s->originX = inWindow(std::floor(r.L * mScale), windowW);
    s->originY = inWindow(std::floor(r.T * mScale), windowH);
    // Left edges round down and right edges up, so partly covered pixels are included. A rectangle
    // wholly outside the window would have no width, and the minimum of 1 keeps the surface valid.
    s->width = std::max(1, inWindow(std::ceil(r.R * mScale), windowW) - s->originX);
    s->height = std::max(1, inWindow(std::ceil(r.B * mScale), windowH) - s->originY);
    if (clipped) s->windowW = windowW, s->windowH = windowH;
    s->surface = engine::Surface::Create(engine::Surface::Format::ARGB32, s->width, s->height);
    auto* layer = new ILayer(owner, r, mScale, std::move(s));
    // The list owns the raw pointer until EndLayer returns it, or DestroyOpenLayers deletes it if
    // that does not happen.
    d.openLayers.push_back(layer);
    // Drawing continues in the layer until EndLayer.
    d.PushLayerTarget(layer);
}

void IGraphics::ResumeLayer(ILayerPtr& layer) {
    if (!layer || !layer->mSurface) return;
    Impl& d = *mImpl;
    // Ownership moves to the open list, so the caller's pointer is null until it stores the result
    // of EndLayer.
    ILayer* l = layer.release();
    d.openLayers.push_back(l);
    d.PushLayerTarget(l);
}

ILayerPtr IGraphics::EndLayer() {
    Impl& d = *mImpl;
    if (d.layers.empty()) return nullptr;
    ILayer* layer = d.layers.back().layer;
    // The canvas is moved out for reuse before its entry is popped, which would otherwise destroy
    // it.
    d.spareCanvases.push_back(std::move(d.layers.back().cr));
    d.layers.pop_back();
    d.openLayers.erase(std::remove(d.openLayers.begin(), d.openLayers.end(), layer),
                       d.openLayers.end());
    // Drawing goes back to the enclosing layer, or to the main canvas when none is left. Its
    // matrix and clip are as they were before the inner layer began.
    d.cr = d.layers.empty() ? d.mainCr.get() : d.layers.back().cr.get();
    return ILayerPtr(layer);
}

void IGraphics::DrawLayer(const ILayerPtr& layer, const IBlend* blend) {
    if (!layer || !layer->mSurface) return;
    Impl& d = *mImpl;
    engine::Canvas* cr = d.cr;
    // Pixel offset of the current target inside the window.
    double ox = 0, oy = 0;
    if (!d.layers.empty()) {
        ox = d.layers.back().layer->mSurface->originX;
        oy = d.layers.back().layer->mSurface->originY;
    }
    // Declared before Save so that its destructor runs after Restore: the path is put back under
    // the same matrix it was taken under.
    KeptPath kept(cr);
    cr->Save();
    cr->Identity();
    // Under the identity matrix layer pixels map one to one. A layer with origin 40 drawn inside
    // another with origin 30 goes to x 10 there, and to x 40 on the main canvas.
    cr->SetSourceSurface(*layer->mSurface->surface, layer->mSurface->originX - ox,
                         layer->mSurface->originY - oy);
    cr->SetOperator(ToOperator(blend));
    cr->Paint(BlendWeight(blend));
    cr->Restore();
}

} // namespace iplug::igraphics
