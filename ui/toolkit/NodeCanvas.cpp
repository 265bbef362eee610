/*
 * Moves a marker over a pannable map of points once per frame and paints the result. UpdateFrame
 * calls Animate, which turns the pointer or a travel target into a view shift, a snapped point and
 * a marker step, then has FindTriangle supply the blend nodes and weights. The mouse handlers feed
 * it through mPointer and mTravel. Draw paints from the same fields and leaves a snapshot in
 * mShown, which the next Animate compares with the current state to decide on a repaint.
 */
#include "ui/toolkit/NodeCanvas.h"

#include "core/util/ByteBuffer.h"
#include "core/util/Clock.h"
#include "plugin/theme/StyleOwner.h"
#include "ui/toolkit/designmap/ReliefPicture.h"

#include <algorithm>
#include <cmath>

namespace {

float Length(IVec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float Sign(float v) {
    return v > 0.f ? 1.f : (v < 0.f ? -1.f : 0.f);
}

// Within 0..1; a coordinate that is not finite goes to the middle.
float Unit(float v) {
    return std::isfinite(v) ? std::max(std::min(v, 1.f), 0.f) : 0.5f;
}

} // namespace

NodeCanvas::NodeCanvas(const IRECT& bounds) : Widget(bounds, nullptr) {
    mStyleKey = "map";
    // Centres the map: at 600 pixels wide and scale 1000 the left edge is 0.5 - 0.3 = 0.2, so 0.2
    // to 0.8 is visible. The view must be set before PixelOf is used below.
    mView = IVec2(0.5f - mRECT.W() / 2.f / mScale, 0.5f - mRECT.H() / 2.f / mScale);
    mPointer = mPrevPointer = PixelOf(mMarker);
}

NodeCanvas::~NodeCanvas() {
    // Controls go before their context, so the context is still there.
    if (IGraphics* g = GetUI()) mImage.Release(*g);
}

IVec2 NodeCanvas::PixelOf(IVec2 m) const {
    return (m - mView) * mScale + IVec2(mRECT.L, mRECT.T);
}

IVec2 NodeCanvas::MapPointOf(IVec2 p) const {
    return (p - IVec2(mRECT.L, mRECT.T)) * (1.f / mScale) + mView;
}

bool NodeCanvas::ValidPoint(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < mPoints.size();
}

void NodeCanvas::SetNodes(const std::vector<DevicePresetEntry>& entries) {
    if (!BuildLayout(entries)) return;
    // Makes the next Current() differ from mShown, so new points are repainted even if the marker
    // and view are unchanged.
    ++mLayoutVersion;
    mScale = 1200.f;
    mView = IVec2(0.5f - mRECT.W() / 2.f / mScale, 0.5f - mRECT.H() / 2.f / mScale);
    // The old indices may point past the new lists.
    mSnapNode = mTargetNode = mTriangle = -1;
    for (int k = 0; k < 3; ++k) {
        mBlendNodes[k] = -1;
        mBlendWeights[k] = 0.f;
    }
    // The failure flag keeps Draw from trying again at every repaint; clearing it here allows one
    // more attempt, and mReliefRetried prevents a third.
    if (mReliefFailed && !mReliefRetried) {
        mReliefFailed = false;
        mReliefRetried = true;
    }
}

void NodeCanvas::SelectNode(int32_t index, bool immediate) {
    if (!ValidPoint(index)) return;
    const IVec2 p = mPoints[static_cast<size_t>(index)];
    if (immediate) {
        const IVec2 extent(mRECT.W() / mScale, mRECT.H() / mScale);
        // With a visible extent of 0.5, a point at 0.9 would put the left edge at 0.65; the limit
        // 1 - 0.5 holds it at 0.5, so the view ends at the map's edge.
        mView.x = std::min(std::max(p.x - extent.x / 2.f, 0.f), 1.f - extent.x);
        mView.y = std::min(std::max(p.y - extent.y / 2.f, 0.f), 1.f - extent.y);
    }
    mMarker = p;
    // A last frame this far back gives Animate a huge time step, so the marker takes a full step
    // instead of gliding.
    mLastTime = -100.0;
    // Needs the view set above. Equal pointers mean no movement, so this jump adds no push to the
    // panning.
    mPointer = mPrevPointer = PixelOf(p);
    Animate();
}

void NodeCanvas::Animate() {
    const double now = SecondsSinceLoad();
    // A clock set back by a test counts as no time passed.
    const float dt = static_cast<float>(std::max(now - mLastTime, 0.0));
    mLastTime = now;

    if (mTargetNode >= 0 && !ValidPoint(mTargetNode)) mTargetNode = -1;
    if (mTargetNode >= 0) {
        const IVec2 d = mPoints[static_cast<size_t>(mTargetNode)] - mMarker;
        // The pointer is placed part of the way to the target: at 60 frames per second a is about
        // 0.17, and after a tenth of a second or more it is 1. The marker then follows that
        // pointer as it would a dragged one.
        const float a = std::min(10.f * dt, 1.f);
        mPointer = PixelOf(mMarker + d * a);
        // Panning below runs only while mTravel is above 0, so travelling has to raise it.
        mTravel = std::max(mTravel, 1.f);
        // 1 / mScale is the length of one pixel in map units. Travel ends only once the panning
        // has also slowed down, since clearing mTravel stops the view at once.
        if (Length(d) < 1.f / mScale) {
            mSnapNode = mTargetNode;
            if (mPanVelocity.x * mPanVelocity.x + mPanVelocity.y * mPanVelocity.y < 0.1f) {
                mTargetNode = -1;
                mTravel = 0.f;
            }
        } else {
            mSnapNode = -1;
        }
    }

    if (mTravel > 0.f) {
        auto pan = [&](float pointer, float prev, float origin, float size, float& velocity,
                       float& view) {
            if (!(size > 0.f)) return;
            const float dx = pointer - prev;
            // The push is 0 at the widget's middle and 3 at its edges, and only for movement away
            // from the middle. At 90 % of the width, moving right gives 0.4 * 6 = 2.4; moving left
            // gives 0.
            const float push = std::max(0.f, Sign(dx) * ((pointer - origin) / size - 0.5f) * 6.f);
            // The first term adds the push scaled to the frame time, the second lets the earlier
            // speed decay: at 60 frames per second it is divided by about 1.083 each frame.
            velocity = (push * dx / mScale) * dt / (dt + 0.1f) + velocity / (5.f * dt + 1.f);
            view = std::min(std::max(view + velocity, 0.f), 1.f - size / mScale);
        };
        pan(mPointer.x, mPrevPointer.x, mRECT.L, mRECT.W(), mPanVelocity.x, mView.x);
        pan(mPointer.y, mPrevPointer.y, mRECT.T, mRECT.H(), mPanVelocity.y, mView.y);
    }

    // Converted after panning, so a pointer held still over a moving view leads to a new map
    // point.
    const IVec2 mp = MapPointOf(mPointer);
    if (mTargetNode < 0) {
        mSnapNode = -1;
        // Squared distances spare the square root. At scale 1200 the reach is 15 / 1200 = 0.0125
        // map units; the strict comparison lets the first of equally near points win.
        float nearest = (15.f / mScale) * (15.f / mScale);
        for (size_t i = 0; i < mPoints.size(); ++i) {
            const IVec2 d = mPoints[i] - mp;
            const float d2 = d.x * d.x + d.y * d.y;
            if (d2 < nearest) {
                nearest = d2;
                mSnapNode = static_cast<int32_t>(i);
            }
        }
    }

    const IVec2 attraction = ValidPoint(mSnapNode) ? mPoints[static_cast<size_t>(mSnapNode)] : mp;
    const IVec2 d = attraction - mMarker;
    const float rate = mTargetNode >= 0 ? 15.f : 5.f;
    // The 0.02 / |d| term makes the marker arrive in finite time; at |d| = 0
    // with no time passed the product is NaN, which counts as a full step (of 0).
    const float k = (0.02f / Length(d) + 1.f) * rate * dt;
    // At 60 frames per second, rate 5 and a distance of 0.1, k is (0.2 + 1) * 5 / 60 = 0.1; at
    // 0.001 it is 1.75 and becomes a full step. The comparison is written so that NaN selects 1,
    // which std::min(k, 1.f) would not do.
    mMarker = mMarker + d * (k < 1.f ? k : 1.f);
    mPrevPointer = mPointer;
    // Limited before the triangle search, so FindTriangle always gets finite coordinates within
    // the map.
    mMarker = IVec2(Unit(mMarker.x), Unit(mMarker.y));

    mTriangle = FindTriangle(mMarker, mBlendNodes, mBlendWeights);
    ++mBlendCounter;
    // Current() leaves styleKey empty and operator== ignores it, so the key needs its own
    // comparison.
    if (!mDrawn || !(Current() == mShown) || mStyleKey != mShown.styleKey) SetDirty(false);
}

void NodeCanvas::UpdateFrame() {
    Animate();
}

void NodeCanvas::OnMouseDown(float x, float y, const IMouseMod&) {
    // Setting both pointers keeps the jump to the pressed spot from counting as movement that pans
    // the view.
    mPointer = mPrevPointer = IVec2(x, y);
    mTargetNode = -1;
    mTravel = 0.f;
}

void NodeCanvas::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod&) {
    mTravel += std::fabs(dX) + std::fabs(dY);
    mPointer = IVec2(x, y);
}

void NodeCanvas::OnMouseUp(float, float, const IMouseMod&) {
    // Stops panning, but mPointer stays where it was released, so later frames still bring the
    // marker there.
    mTravel = -1.f;
    SetDirty(true);
}

void NodeCanvas::OnMouseOut() {
    SetDirty(false);
}

float NodeCanvas::DotOpacity(float y) const {
    const float span = mFadeEndY - mFadeStartY;
    if (span == 0.f || !std::isfinite(span)) return 1.f;
    // Dividing by the signed span also works when the end row lies above the start row. For rows
    // 100 to 200, alpha 0.2 and y = 150, fade is 0.5 and the opacity 1 - 0.8 * 0.5 = 0.6.
    const float fade = Clamp((y - mFadeStartY) / span, 0.f, 1.f);
    // A factor beyond 0..1 (a stray fade alpha) would only overflow the
    // colour arithmetic; NaN from arithmetic on it counts as no fade.
    const float o = 1.f + (mFadeAlpha - 1.f) * fade;
    return std::isfinite(o) ? std::clamp(o, 0.f, 1.f) : 1.f;
}

bool NodeCanvas::CreateReliefImage(IGraphics& g) {
    return mImage.Create(g, kReliefSize, kReliefSize);
}

void NodeCanvas::BuildRelief(IGraphics& g) {
    const StyleOwner& theme = ThemeOf(g);
    if (!CreateReliefImage(g)) {
        mReliefFailed = true;
        return;
    }
    const std::vector<uint8_t> pixels = RenderRelief(
        mLand, theme.GetColor(mStyleKey + "_bg"), theme.GetColor(mStyleKey + "_land"),
        theme.GetColor(mStyleKey + "_contour"), theme.GetValueOr(mStyleKey + "_numContours", 5.f));
    // Upload reads four bytes for each of kReliefSize * kReliefSize pixels, so RenderRelief must
    // return at least that many.
    mImage.Upload(g, pixels.data());
}

IRECT NodeCanvas::GetOpaqueRECT() const {
    if (!mImage.Valid()) return IRECT();
    const IVec2 p0 = PixelOf(IVec2(0.f, 0.f)), p1 = PixelOf(IVec2(1.f, 1.f));
    const IRECT square = IRECT(p0.x + 1.f, p0.y + 1.f, p1.x - 1.f, p1.y - 1.f).GetNormalized();
    return square.Intersect(mRECT);
}

void NodeCanvas::Draw(IGraphics& g) {
    const StyleOwner& theme = ThemeOf(g);
    const std::string& key = mStyleKey;
    const IColor bg = theme.GetColor(key + "_bg");
    const IColor grid = theme.GetColor(key + "_grid");
    const IColor node = theme.GetColor(key + "_node");
    const IColor text = theme.GetColor(key + "_text");
    const IColor marker = theme.GetColor(key + "_marker");
    const IColor connector = theme.GetColor(key + "_connector");
    // The map square usually reaches beyond the widget, so everything below has to be clipped.
    g.PathClipRegion(mRECT);

    if (mImage.width == 0 && !mReliefFailed) BuildRelief(g);
    const IVec2 p0 = PixelOf(IVec2(0.f, 0.f)), p1 = PixelOf(IVec2(1.f, 1.f));
    const IRECT square(p0.x, p0.y, p1.x, p1.y);
    if (mImage.Valid())
        mImage.Draw(g, square);
    else
        g.FillRect(bg, square);

    if (grid.A > 0) {
        const IBlend add(iplug::igraphics::EBlend::Add, 1.f);
        // Ten lines start at the near edge and stop at nine tenths; the far edge gets none.
        for (int i = 0; i < 10; ++i) {
            const float x = p0.x + static_cast<float>(i) * (p1.x - p0.x) / 10.f;
            g.DrawLine(grid, x, p0.y, x, p1.y, &add, 1.f);
        }
        for (int i = 0; i < 10; ++i) {
            const float y = p0.y + static_cast<float>(i) * (p1.y - p0.y) / 10.f;
            g.DrawLine(grid, p0.x, y, p1.x, y, &add, 1.f);
        }
    }

    const IVec2 m = PixelOf(mMarker);
    // All three indices are checked because they are used to index mPoints directly below.
    const bool inTriangle = mTriangle >= 0 && std::all_of(mBlendNodes, mBlendNodes + 3,
                                                          [&](int32_t i) { return ValidPoint(i); });
    if (inTriangle) {
        for (int k = 0; k < 3; ++k) {
            const IVec2 p = PixelOf(mPoints[static_cast<size_t>(mBlendNodes[k])]);
            const float w = mBlendWeights[k];
            // The tiny addition avoids 0 / 0 when a corner lies exactly under the marker.
            const float dist = Length(p - m) + 1e-9f;
            // Ends the line on the marker's ring of radius 16: at distance 40, f is 24 / 40 = 0.6,
            // so the line covers 24 pixels. Inside the ring f is 0 and the line has no length.
            const float f = std::max(dist - 16.f, 0.f) / dist;
            const IVec2 end = m * f + p * (1.f - f);
            // A weight of a third or more is fully opaque; a weight of 0.1 gives 30 % opacity and
            // a width of 1.
            g.DrawLine(ColorScaleAlpha(connector, std::min(3.f * w, 1.f)), p.x, p.y, end.x, end.y,
                       nullptr, 5.f * w + 0.5f);
        }
    }
    g.DrawCircle(marker, m.x, m.y, 16.f, nullptr, 3.f);

    auto drawPoint = [&](size_t i) {
        const IVec2 p = PixelOf(mPoints[i]);
        float w = 0.f;
        if (inTriangle)
            for (int k = 0; k < 3; ++k)
                if (mBlendNodes[k] == static_cast<int32_t>(i)) w = mBlendWeights[k];
        // The radius grows with the blend weight, from 3 without a share to 10 at full weight.
        const float radius = 7.f * w + 3.f;
        const float o = DotOpacity(p.y);
        g.FillCircle(ColorScaleAlpha(node, o), p.x, p.y, radius);
        if (i >= mNames.size()) return;
        const IText style(14.f, ColorScaleAlpha(text, o), "mainFont", EAlign::Center,
                          EVAlign::Middle);
        const char* name = mNames[i].c_str();
        IRECT measured(p.x, p.y, p.x, p.y);
        const float width = g.MeasureText(style, name, measured);
        const IRECT box(p.x + radius + 2.f, p.y - 9.f, p.x + radius + 2.f + width + 8.f, p.y + 9.f);
        g.FillRoundRect(ColorScaleAlpha(bg, o * 0.5f), box, 3.f);
        g.DrawText(style, name, box.GetReducedFromLeft(2.f));
    };
    for (size_t i = 0; i < mPoints.size(); ++i)
        if (static_cast<int32_t>(i) != mSnapNode) drawPoint(i);
    // Drawn last, so the snapped point and its label lie over their neighbours.
    if (ValidPoint(mSnapNode)) drawPoint(static_cast<size_t>(mSnapNode));

    mShown = Current();
    mShown.styleKey = mStyleKey;
    mDrawn = true;
}

NodeCanvas::Shown NodeCanvas::Current() const {
    Shown s;
    s.rect = mRECT;
    s.view = mView;
    s.marker = mMarker;
    s.scale = mScale;
    s.triangle = mTriangle;
    s.snap = mSnapNode;
    for (int k = 0; k < 3; ++k) {
        s.nodes[k] = mBlendNodes[k];
        s.weights[k] = mBlendWeights[k];
    }
    s.fadeStartY = mFadeStartY;
    s.fadeEndY = mFadeEndY;
    s.fadeAlpha = mFadeAlpha;
    s.layout = mLayoutVersion;
    return s;
}

// A new field that affects the picture must be added to Shown, Current and this comparison, or
// changing it alone will not repaint.
bool NodeCanvas::Shown::operator==(const Shown& o) const {
    return rect == o.rect && view == o.view && marker == o.marker && scale == o.scale &&
           triangle == o.triangle && snap == o.snap && std::equal(nodes, nodes + 3, o.nodes) &&
           std::equal(weights, weights + 3, o.weights) && fadeStartY == o.fadeStartY &&
           fadeEndY == o.fadeEndY && fadeAlpha == o.fadeAlpha && layout == o.layout;
}
