#pragma once
// Value types of the graphics layer: text styles, blends, patterns, the fill
// and stroke options, and the input records. Rectangles, points and colours
// are in types/IGraphicsTypes.h, below the graphics layer.

#include "platform/graphics/types/IGraphicsTypes.h"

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
// Edge smoothing of a stroke. Fast samples coverage on a coarser grid: several
// times cheaper for long, dense polylines (a busy oscilloscope trace), and to
// the eye the same on lines a pixel or two wide.
enum class EAntialias { Default, Fast };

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
    EAntialias mAntialias = EAntialias::Default;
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
