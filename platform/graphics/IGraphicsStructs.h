#pragma once
// Value types of the graphics layer: rectangles, points, colours, text styles,
// blends, patterns and the fill and stroke options. Coordinates are floats in
// the unscaled editor space unless a function says otherwise.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace iplug {

constexpr int kNoParameter = -1; // a control linked to no host parameter
constexpr int kNoValIdx = -1;    // "every value" / "no particular value" of a control
constexpr int kNoTag = -1;       // a control attached without a tag

namespace igraphics {

class IControl;
using IActionFunction = std::function<void(IControl*)>;

// Axis-aligned rectangle, left/top inclusive, right/bottom exclusive.
struct IRECT {
    float L = 0.f, T = 0.f, R = 0.f, B = 0.f;

    IRECT() = default;
    IRECT(float l, float t, float r, float b) : L(l), T(t), R(r), B(b) {}

    float W() const { return R - L; }
    float H() const { return B - T; }
    float MW() const { return 0.5f * (L + R); }
    float MH() const { return 0.5f * (T + B); }
    float Area() const { return W() * H(); }

    // True when the rectangle covers no area (includes the all-zero rectangle).
    bool Empty() const { return !(R > L && B > T); }

    // Half-open test, so an all-zero rectangle contains nothing.
    bool Contains(float x, float y) const { return x >= L && x < R && y >= T && y < B; }
    bool Contains(const IRECT& r) const {
        return !r.Empty() && r.L >= L && r.R <= R && r.T >= T && r.B <= B;
    }
    bool Intersects(const IRECT& r) const {
        return !Empty() && !r.Empty() && r.L < R && r.R > L && r.T < B && r.B > T;
    }

    // Common area; an empty rectangle when they do not overlap.
    IRECT Intersect(const IRECT& r) const {
        if (!Intersects(r)) return IRECT();
        return IRECT(std::max(L, r.L), std::max(T, r.T), std::min(R, r.R), std::min(B, r.B));
    }
    // Smallest rectangle holding both; an empty operand is ignored.
    IRECT Union(const IRECT& r) const { return Union(*this, r); }
    static IRECT Union(const IRECT& a, const IRECT& b) {
        if (a.Empty()) return b;
        if (b.Empty()) return a;
        return IRECT(std::min(a.L, b.L), std::min(a.T, b.T), std::max(a.R, b.R),
                     std::max(a.B, b.B));
    }

    bool operator==(const IRECT& r) const { return L == r.L && T == r.T && R == r.R && B == r.B; }
    bool operator!=(const IRECT& r) const { return !(*this == r); }

    // Positive padding grows the rectangle, negative padding shrinks it.
    IRECT GetPadded(float p) const { return IRECT(L - p, T - p, R + p, B + p); }
    IRECT GetPadded(float l, float t, float r, float b) const {
        return IRECT(L + l, T + t, R + r, B + b);
    }
    IRECT GetTranslated(float x, float y) const { return IRECT(L + x, T + y, R + x, B + y); }
    IRECT GetScaled(float s) const { return IRECT(L * s, T * s, R * s, B * s); }
    IRECT GetFromTop(float h) const { return IRECT(L, T, R, T + h); }
    IRECT GetFromBottom(float h) const { return IRECT(L, B - h, R, B); }
    IRECT GetFromLeft(float w) const { return IRECT(L, T, L + w, B); }
    IRECT GetFromRight(float w) const { return IRECT(R - w, T, R, B); }
    IRECT GetReducedFromTop(float h) const { return IRECT(L, T + h, R, B); }
    IRECT GetReducedFromBottom(float h) const { return IRECT(L, T, R, B - h); }
    IRECT GetReducedFromLeft(float w) const { return IRECT(L + w, T, R, B); }
    IRECT GetReducedFromRight(float w) const { return IRECT(L, T, R - w, B); }
    IRECT GetCentredInside(float w, float h) const {
        const float x = MW() - 0.5f * w, y = MH() - 0.5f * h;
        return IRECT(x, y, x + w, y + h);
    }
    // Each edge to the nearest whole unit, floor(v + 0.5).
    IRECT GetRounded() const {
        return IRECT(std::floor(L + 0.5f), std::floor(T + 0.5f), std::floor(R + 0.5f),
                     std::floor(B + 0.5f));
    }
    // Grown outwards to whole units.
    IRECT GetPixelAligned() const {
        return IRECT(std::floor(L), std::floor(T), std::ceil(R), std::ceil(B));
    }
    // Edges swapped where needed so that L <= R and T <= B.
    IRECT GetNormalized() const {
        return IRECT(std::min(L, R), std::min(T, B), std::max(L, R), std::max(T, B));
    }
};

struct IVec2 {
    float x = 0.f, y = 0.f;
    IVec2() = default;
    IVec2(float x_, float y_) : x(x_), y(y_) {}
    IVec2 operator+(const IVec2& o) const { return {x + o.x, y + o.y}; }
    IVec2 operator-(const IVec2& o) const { return {x - o.x, y - o.y}; }
    IVec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const IVec2& o) const { return x == o.x && y == o.y; }
};

// Straight (not premultiplied) colour, each channel 0-255.
struct IColor {
    int A = 255, R = 0, G = 0, B = 0;
    IColor() = default;
    IColor(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}
    bool operator==(const IColor& o) const { return A == o.A && R == o.R && G == o.G && B == o.B; }
    bool operator!=(const IColor& o) const { return !(*this == o); }
    // Channels limited to 0-255, as the drawing code expects.
    IColor Clamped() const {
        auto c = [](int v) { return std::clamp(v, 0, 255); };
        return IColor(c(A), c(R), c(G), c(B));
    }
};

const IColor COLOR_TRANSPARENT(0, 0, 0, 0);
const IColor COLOR_BLACK(255, 0, 0, 0);
const IColor COLOR_WHITE(255, 255, 255, 255);
const IColor COLOR_GRAY(255, 128, 128, 128);
const IColor COLOR_RED(255, 255, 0, 0);
const IColor COLOR_GREEN(255, 0, 255, 0);
const IColor COLOR_BLUE(255, 0, 0, 255);

enum class EAlign { Near, Center, Far };
// The order matters: callers keep an anchor 0/1/2 in this order.
enum class EVAlign { Top, Middle, Bottom };

// Text style. The size is the pixel height from the font's ascent to its descent.
struct IText {
    float mSize = 14.f;
    IColor mFGColor = COLOR_BLACK;
    std::string mFont; // font ID given to LoadFont; empty = fallback
    EAlign mAlign = EAlign::Center;
    EVAlign mVAlign = EVAlign::Middle;
    float mAngle = 0.f;                     // only 0 is drawn
    IColor mTextEntryBGColor = COLOR_WHITE; // the text entry's default colours
    IColor mTextEntryFGColor = COLOR_BLACK;

    IText() = default;
    explicit IText(float size, const IColor& color = COLOR_BLACK, const char* font = nullptr,
                   EAlign align = EAlign::Center, EVAlign valign = EVAlign::Middle,
                   float angle = 0.f, const IColor& entryBG = COLOR_WHITE,
                   const IColor& entryFG = COLOR_BLACK)
        : mSize(size), mFGColor(color), mFont(font ? font : ""), mAlign(align), mVAlign(valign),
          mAngle(angle), mTextEntryBGColor(entryBG), mTextEntryFGColor(entryFG) {}
    IText(float size, EVAlign valign, const IColor& color = COLOR_BLACK)
        : mSize(size), mFGColor(color), mVAlign(valign) {}
    IText(float size, EAlign align, const IColor& color = COLOR_BLACK)
        : mSize(size), mFGColor(color), mAlign(align) {}
};

// Compositing operator of a drawing call. SrcOver is the plain "paint on top".
enum class EBlend {
    SrcOver,
    SrcIn,
    SrcOut,
    SrcAtop,
    DstOver,
    DstIn,
    DstOut,
    DstAtop,
    Add,
    XOR,
    Default = SrcOver
};

// Operator and weight (0-1, multiplies the source's alpha). A null IBlend* means
// source-over at weight 1.
struct IBlend {
    EBlend mMethod = EBlend::SrcOver;
    float mWeight = 1.f;
    IBlend() = default;
    IBlend(EBlend method, float weight = 1.f) : mMethod(method), mWeight(weight) {}
};

struct IColorStop {
    IColor mColor;
    float mOffset = 0.f; // 0-1 along the gradient
    IColorStop() = default;
    IColorStop(const IColor& color, float offset) : mColor(color), mOffset(offset) {}
};

enum class EPatternType { Solid, Linear, Radial };

// The colour stops of a pattern, held inline (no heap block per drawing
// call): up to kMaxStops; stops added beyond that are dropped.
class IColorStops {
public:
    static constexpr int kMaxStops = 4;
    IColorStops() = default;
    IColorStops(std::initializer_list<IColorStop> stops) { assign(stops.begin(), stops.end()); }

    template <typename It> void assign(It first, It last) {
        mCount = 0;
        for (; first != last; ++first) push_back(*first);
    }
    void push_back(const IColorStop& stop) {
        if (mCount < kMaxStops) mStops[mCount++] = stop;
    }
    void clear() { mCount = 0; }
    size_t size() const { return size_t(mCount); }
    bool empty() const { return mCount == 0; }
    const IColorStop& operator[](size_t i) const { return mStops[i]; }
    IColorStop& operator[](size_t i) { return mStops[i]; }
    const IColorStop& front() const { return mStops[0]; }
    const IColorStop& back() const { return mStops[mCount - 1]; }
    const IColorStop* begin() const { return mStops; }
    const IColorStop* end() const { return mStops + mCount; }

private:
    IColorStop mStops[kMaxStops];
    int mCount = 0;
};

// A solid colour or a gradient; gradients pad beyond their ends.
struct IPattern {
    EPatternType mType = EPatternType::Solid;
    IColorStops mStops;                               // one stop for a solid colour
    float mX1 = 0.f, mY1 = 0.f, mX2 = 0.f, mY2 = 0.f; // linear: start and end points
    float mCX = 0.f, mCY = 0.f, mRadius = 0.f;        // radial: centre and outer radius

    IPattern() : mStops{IColorStop(COLOR_BLACK, 0.f)} {}
    IPattern(const IColor& color) : mStops{IColorStop(color, 0.f)} {}

    static IPattern CreateLinearGradient(float x1, float y1, float x2, float y2,
                                         std::initializer_list<IColorStop> stops) {
        IPattern p;
        p.mType = EPatternType::Linear;
        p.mStops.assign(stops.begin(), stops.end());
        p.mX1 = x1, p.mY1 = y1, p.mX2 = x2, p.mY2 = y2;
        return p;
    }
    static IPattern CreateLinearGradient(const IRECT& r, bool vertical,
                                         std::initializer_list<IColorStop> stops) {
        return vertical ? CreateLinearGradient(r.L, r.T, r.L, r.B, stops)
                        : CreateLinearGradient(r.L, r.T, r.R, r.T, stops);
    }
    // Offsets run from the centre (0) to the radius (1).
    static IPattern CreateRadialGradient(float cx, float cy, float r,
                                         std::initializer_list<IColorStop> stops) {
        IPattern p;
        p.mType = EPatternType::Radial;
        p.mStops.assign(stops.begin(), stops.end());
        p.mCX = cx, p.mCY = cy, p.mRadius = r;
        return p;
    }
    IColor GetStopColor(int i) const { return mStops[static_cast<size_t>(i)].mColor; }
    int NStops() const { return static_cast<int>(mStops.size()); }
};

enum class EFillRule { Winding, EvenOdd };
enum class ELineCap { Butt, Round, Square };
enum class ELineJoin { Miter, Round, Bevel };

struct IFillOptions {
    EFillRule mFillRule = EFillRule::Winding;
    bool mPreserve = false; // keep the path for another fill or stroke
    IFillOptions() = default;
    explicit IFillOptions(bool preserve, EFillRule rule = EFillRule::Winding)
        : mFillRule(rule), mPreserve(preserve) {}
};

struct IStrokeOptions {
    ELineJoin mJoinOption = ELineJoin::Miter;
    ELineCap mCapOption = ELineCap::Butt;
    float mMiterLimit = 10.f;
    bool mPreserve = false;
    std::vector<float> mDash; // lengths of on and off runs; empty = solid
    float mDashOffset = 0.f;
    IStrokeOptions() = default;
    explicit IStrokeOptions(bool preserve) : mPreserve(preserve) {}
};

// Modifier keys and buttons of a mouse event.
struct IMouseMod {
    bool L = false, R = false, S = false, C = false, A = false;
    IMouseMod() = default;
    IMouseMod(bool l, bool r = false, bool s = false, bool c = false, bool a = false)
        : L(l), R(r), S(s), C(c), A(a) {}
};

enum class EFileAction { Open, Save };
enum class EMsgBoxType { OK, OKCancel, YesNo, YesNoCancel };
enum class EMsgBoxResult { Cancel, OK, Yes, No };

} // namespace igraphics
} // namespace iplug
