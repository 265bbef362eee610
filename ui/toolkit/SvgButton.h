#pragma once
// SvgButton: a button that shows an SVG icon, either on a themed rounded box
// whose colours follow the control value (look 0: K_bg_on/_off, K_icon_on/_off,
// K_border_on/_off, number K_corner) or as a bare icon in colour K (look 1).
// While pressed, fill and icon are drawn at 70 % brightness. It fires its
// action on the press. An icon that did not parse leaves the box without one.
// [ui thread]

#include "ui/toolkit/Widget.h"

#include <string>

class SvgButton : public Widget {
public:
    SvgButton(const IRECT& bounds, const ISVG& icon, std::string styleKey,
              std::function<void(IControl*)> actionFunc);

    // Fits the icon, keeping its aspect, at scale times the largest size that
    // fits mRECT, centred in it.
    void SetIconScale(float scale);

    void OnMouseDown(float x, float y, const IMouseMod& mod) override;
    void OnMouseUp(float x, float y, const IMouseMod& mod) override;
    void Draw(IGraphics& g) override;
    // Repaints when the control value differs from the one last drawn.
    void UpdateFrame() override;

    int mLook = 0; // 0 themed box with icon, 1 bare icon
    bool mPressed = false;
    int mLastValue = -1; // control value at the last draw, truncated
    ISVG mIcon;
    IRECT mIconRECT;
    IRECT mBoxRECT;

private:
    double mDrawnValue = -1; // the exact value of the last draw
};
