/*
 * Lays out a grid of controls from the size of the graphics context and attaches them in paint
 * order, the background first because later controls draw over earlier ones. Each control keeps
 * the values given at construction and paints from them on every frame. The box and knob labels
 * ask for "mainFont", so a caller loads a font under that name before it draws a frame, as the
 * scene test does. StyledBox mixes direct NanoVG calls with IGraphics calls on the same context,
 * so the order of its steps matters.
 */
#pragma once
// A scene of themed boxes like the editor's: drop shadow, fill, border, a shine
// along the top and a label, plus a knob arc and an icon. Shared by the scene
// test (which writes it as PNG) and the drawing benchmark.

#include "platform/graphics/IGraphics.h"
#include "platform/graphics/NanoVGSurface.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace orvat::test {

using namespace iplug::igraphics;

// The path names no fill, so the colour on screen is the one that the drawing call overrides it
// with. Size and view box agree: one path unit is one pixel at 16 x 16.
inline const char* kSceneArrowSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
    "<path d=\"M4.98595 9.11864L11.0139 15.0796L12.1451 13.961L6.11717 8L12.1451 2.03911L11.0139 "
    "0.920468L3.85474 8L3.85481 8.00006L4.98595 9.11864Z\"/></svg>";

class StyledBox : public IControl {
public:
    // The control's rectangle is the box plus the room its shadow needs. With the defaults that is
    // 3 on each side and 2 more below, which is as far as the shadow rectangle in Draw reaches.
    StyledBox(const IRECT& box, std::string label, const IColor& fill, float shadowOffset = 2,
              float shadowBlur = 6)
        : IControl(box.GetPadded(shadowBlur * 0.5f).GetPadded(0, 0, 0, shadowOffset)), mBox(box),
          mLabel(std::move(label)), mFill(fill), mOffset(shadowOffset), mBlur(shadowBlur) {}

    // Changes only the box that Draw paints; the control's rectangle stays as the constructor made
    // it.
    void SetBox(const IRECT& box) { mBox = box; }

    void Draw(IGraphics& g) override {
        const float corner = 6;
        NVGcontext* vg = static_cast<NVGcontext*>(g.GetDrawContext());
        const float h = mBlur / 2;
        // The gradient fades over mBlur, centred on the box's edge, so it reaches zero half a blur
        // outside. The rectangle filled below ends exactly there.
        NVGpaint shadow = nvgBoxGradient(vg, mBox.L, mBox.T + mOffset, mBox.W(), mBox.H(), corner,
                                         mBlur, nvgRGBA(0, 0, 0, 110), nvgRGBA(0, 0, 0, 0));
        nvgBeginPath(vg);
        nvgRect(vg, mBox.L - h, mBox.T + mOffset - h, mBox.W() + mBlur, mBox.H() + mBlur);
        nvgFillPaint(vg, shadow);
        nvgGlobalCompositeOperation(vg, NVG_SOURCE_OVER);
        nvgFill(vg);
        // NanoVG keeps a path after filling it; this drops the shadow's rectangle before the next
        // shapes.
        nvgBeginPath(vg);

        g.FillRoundRect(mFill, mBox, corner);
        // A one-pixel stroke is centred on its path, so the half-pixel inset keeps the whole
        // border inside the box.
        g.DrawRoundRect(IColor(255, 90, 96, 110), mBox.GetPadded(-0.5f), corner, nullptr, 1);
        const IPattern shine = IPattern::CreateLinearGradient(
            0, mBox.T + 1, 0, mBox.T + corner + 1,
            {IColorStop(IColor(90, 255, 255, 255), 0), IColorStop(IColor(0, 255, 255, 255), 1)});
        // Strokes the border's outline again with the gradient, which is clear from 7 below the
        // top downwards, so only the upper edge lights up.
        g.PathClear();
        g.PathRoundRect(mBox.GetPadded(-0.5f), corner);
        g.PathStroke(shine, 1, IStrokeOptions());
        // Clips before the label, so that a long text cannot run out of the box.
        g.PathClipRegion(mBox);
        g.DrawText(IText(14, IColor(255, 230, 232, 236), "mainFont", EAlign::Center),
                   mLabel.c_str(), mBox);
    }

private:
    IRECT mBox;
    std::string mLabel;
    IColor mFill;
    float mOffset, mBlur;
};

class KnobArc : public IControl {
public:
    KnobArc(const IRECT& r, double value) : IControl(r) { SetValue(value); }
    void Draw(IGraphics& g) override {
        // The 4 taken off the radius leaves room for the glow at r + 3. A 42-wide knob gets r = 17
        // and a glow radius of 20, one short of its edge.
        const float cx = mRECT.MW(), cy = mRECT.MH(), r = mRECT.W() * 0.5f - 4;
        g.PathClear();
        g.PathCircle(cx, cy, r + 3);
        g.PathFill(IPattern::CreateRadialGradient(
            cx, cy + 2, r + 3,
            {IColorStop(IColor(120, 0, 0, 0), 0.5f), IColorStop(IColor(0, 0, 0, 0), 1)}));
        g.FillCircle(IColor(255, 52, 56, 66), cx, cy, r - 2);
        g.DrawArc(IColor(255, 70, 74, 84), cx, cy, r, -135, 135, nullptr, 1.5f);
        // The value runs from 0 to 1 over 270 degrees: 0.25 ends the arc at -67.5.
        g.DrawArc(IColor(255, 255, 170, 60), cx, cy, r, -135,
                  static_cast<float>(-135 + 270 * GetValue()), nullptr, 1.5f);
        char text[16];
        std::snprintf(text, sizeof text, "%.0f%%", GetValue() * 100);
        g.DrawText(IText(12, IColor(255, 220, 220, 220), "mainFont"), text, mRECT);
    }
};

class Icon : public IControl {
public:
    Icon(const IRECT& r, ISVG svg, IColor color) : IControl(r), mSvg(svg), mColor(color) {}
    // One colour overrides both stroke and fill.
    void Draw(IGraphics& g) override { g.DrawSVG(mSvg, mRECT, nullptr, &mColor, &mColor); }

private:
    ISVG mSvg;
    IColor mColor;
};

class Background : public IControl {
public:
    using IControl::IControl;
    // The scene test expects exactly this colour at pixel 2, 2.
    void Draw(IGraphics& g) override { g.FillRect(IColor(255, 30, 32, 38), mRECT); }
};

// Fills a w x h context with a background and rows x cols labelled boxes; with
// extras, a knob row and icons too.
inline void BuildStyledBoxScene(IGraphics& g, int rows, int cols, bool extras) {
    const float w = static_cast<float>(g.Width()), h = static_cast<float>(g.Height());
    g.AttachControl(new Background(IRECT(0, 0, w, h)));
    // The extras end at y = 50, so the boxes start at 60 when they are there.
    const float top = extras ? 60.f : 8.f;
    // Each cell holds a box and the 8-pixel gap after it. At 644 wide with 5 columns a cell is
    // 127.2, and the last box ends at 636.
    const float cellW = (w - 8) / cols, cellH = (h - top - 8) / rows;
    static const char* kNames[] = {"Drive",   "Bias",    "Fold",    "Presence", "Mix",
                                   "0.00 dB", "1234 Hz", "Low Cut", "Speaker",  "Äquator"};
    int n = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c, ++n) {
            const IRECT box(8 + c * cellW, top + r * cellH, 8 + (c + 1) * cellW - 8,
                            top + (r + 1) * cellH - 8);
            // 7 and 24 share no factor, so 24 boxes in a row get different shades, from 44 to 67:
            // the first are 44, 51, 58, 65 and 48.
            const int shade = 44 + (n * 7) % 24;
            g.AttachControl(
                new StyledBox(box, kNames[n % 10], IColor(255, shade, shade + 4, shade + 12)));
        }
    }
    if (!extras) return;
    for (int i = 0; i < 5; ++i)
        g.AttachControl(new KnobArc(IRECT(10 + i * 48.f, 8, 52 + i * 48.f, 50), i / 4.0));
    const ISVG arrow =
        g.LoadSVG("arrowLeft", kSceneArrowSvg, static_cast<int>(std::strlen(kSceneArrowSvg)));
    g.AttachControl(new Icon(IRECT(260, 14, 292, 46), arrow, IColor(255, 255, 170, 60)));
    g.AttachControl(new Icon(IRECT(300, 22, 316, 38), arrow, IColor(255, 200, 200, 200)));
}

} // namespace orvat::test
