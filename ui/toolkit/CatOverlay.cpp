/*
 * Looks its colour and corner up in the theme at each draw, fitting the corner to the bounds.
 */
#include "ui/toolkit/CatOverlay.h"

#include "plugin/theme/StyleOwner.h"
#include "ui/toolkit/ThemeMath.h"

void CatOverlay::Draw(IGraphics& g) {
    const StyleOwner& theme = ThemeOf(g);
    g.FillRoundRect(theme.GetColor(mStyleKey), mRECT,
                    UsableCorner(theme.GetValue("device_corner"), mRECT));
}

bool CatOverlay::IsHit(float, float) const {
    return false;
}
