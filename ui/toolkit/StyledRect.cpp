/*
 * Paints a themed box whose shadow may reach past its bounds: the constructor widens the draw
 * rectangle, while Draw still places the box at mBoxRECT.
 */
#include "ui/toolkit/StyledRect.h"

#include "ui/toolkit/StyledBox.h"

StyledRect::StyledRect(const IRECT& bounds, std::string styleKey, float shadowOffset,
                       float shadowBlur)
    : IControl(bounds, iplug::kNoParameter, nullptr), mStyleKey(std::move(styleKey)),
      mShadowOffset(shadowOffset), mShadowBlur(shadowBlur), mBoxRECT(bounds) {
    if (shadowOffset > 0 || shadowBlur > 0) {
        // Here a blur of -1 is just a (meaningless) negative blur.
        const float h = shadowBlur / 2;
        // Bounds (0, 0, 100, 50) with offset 4 and blur 10 give the shadow (-5, -1, 105, 59), and
        // the union is that same rectangle.
        const IRECT shadow(bounds.L - h, bounds.T + shadowOffset - h, bounds.R + h,
                           bounds.B + shadowOffset + h);
        SetRECT(IRECT::Union(bounds, shadow));
    }
}

void StyledRect::Draw(IGraphics& g) {
    DrawStyledBox(ThemeOf(g), g, mStyleKey, mBoxRECT, mDefaultCorner, mShadowOffset, mShadowBlur);
}

bool StyledRect::IsHit(float, float) const {
    return false;
}
