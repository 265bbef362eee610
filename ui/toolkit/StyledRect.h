#pragma once
// StyledRect: a themed rectangle (the window background, the screen area, the
// section panels), painted by DrawStyledBox under its style key. It is a plain
// IControl, not a Widget, and takes no mouse input: clicks go to whatever
// lies under it. [ui thread]

#include "ui/toolkit/Widget.h"

#include <string>

class StyledRect : public IControl {
public:
    // mBoxRECT = bounds. With a shadow (offset or blur above 0) the draw
    // rectangle grows to hold it; the mouse rectangle stays the bounds.
    StyledRect(const IRECT& bounds, std::string styleKey, float shadowOffset, float shadowBlur);

    void Draw(IGraphics& g) override;
    bool IsHit(float x, float y) const override;

    std::string mStyleKey;
    float mDefaultCorner = -1.f; // radius when the theme has no K_corner; <= 0 square
    float mShadowOffset;
    float mShadowBlur;
    IRECT mBoxRECT;
};
