/*
 * Paints engraved guide lines as pairs of dark and light bands. AddLine collects the lines and
 * widens mRECT around them; Draw takes its limit for band depths from that rectangle, so the lines
 * have to be added first. It walks both lists twice, dark side first, so light bands lie on top
 * where lines cross.
 */
#include "ui/toolkit/GridUI.h"

#include "plugin/theme/StyleOwner.h"
#include "ui/toolkit/ThemeMath.h"

#include <algorithm>
#include <cmath>

// The edges move outwards only: a horizontal line at (10, 20) of length 100 needs 8 to 112 across
// and 18 to 22 down.
void GridUI::AddLine(const GridLine& line, bool vertical) {
    (vertical ? mVertical : mHorizontal).push_back(line);
    mRECT.L = std::min(mRECT.L, line.x - 2);
    mRECT.T = std::min(mRECT.T, line.y - 2);
    mRECT.R = std::max(mRECT.R, line.x + 2 + (vertical ? 0 : line.length));
    mRECT.B = std::max(mRECT.B, line.y + 2 + (vertical ? line.length : 0));
}

void GridUI::Draw(IGraphics& g) {
    const StyleOwner& theme = ThemeOf(g);
    // Bands deeper than the grid's own size look the same within its bounds.
    const float reach = mRECT.W() + mRECT.H();
    const float width = UsableWidth(theme.GetValueOr(mStyleKey + "_width", 1.f), reach);
    const float bulbValue = theme.GetValue(mStyleKey + "_bulb_x");
    // A negative depth throws the glow to the opposite side of the line; UsableWidth gets the
    // magnitude and the sign is put back.
    const float bulb =
        bulbValue < 0.f ? -UsableWidth(-bulbValue, reach) : UsableWidth(bulbValue, reach);
    struct Pass {
        float side;
        int rgb, edgeAlpha, glowAlpha;
    };
    const Pass passes[2] = {
        {-1, 0, UnitToByte(theme.GetValue(mStyleKey + "_dark")),
         UnitToByte(theme.GetValue(mStyleKey + "_shadow"))},
        {+1, 255, UnitToByte(theme.GetValue(mStyleKey + "_light")),
         UnitToByte(theme.GetValue(mStyleKey + "_shine"))},
    };
    for (const Pass& p : passes) {
        const IColor edge(p.edgeAlpha, p.rgb, p.rgb, p.rgb);
        // The clear end keeps the glow's grey value, so the fade changes opacity without shifting
        // the colour.
        const IColor glow(p.glowAlpha, p.rgb, p.rgb, p.rgb), clear(0, p.rgb, p.rgb, p.rgb);
        for (const bool vertical : {false, true}) {
            for (const GridLine& l : vertical ? mVertical : mHorizontal) {
                // Bands reach from the line to the pass's side.
                auto bandTo = [&](float depth) {
                    // On the dark side d is negative and the rectangle comes out reversed, which
                    // GetNormalized mends: x 10 with depth 2 covers 8 to 10.
                    const float d = p.side * depth;
                    return (vertical ? IRECT(l.x, l.y, l.x + d, l.y + l.length)
                                     : IRECT(l.x, l.y, l.x + l.length, l.y + d))
                        .GetNormalized()
                        .GetRounded();
                };
                g.FillRect(edge, bandTo(width));
                if (bulb == 0.f || p.glowAlpha <= 0) continue;
                const float d = p.side * bulb;
                const IPattern fade =
                    vertical ? IPattern::CreateLinearGradient(
                                   l.x, 0, l.x + d, 0, {IColorStop(glow, 0), IColorStop(clear, 1)})
                             : IPattern::CreateLinearGradient(
                                   0, l.y, 0, l.y + d, {IColorStop(glow, 0), IColorStop(clear, 1)});
                g.PathClear();
                g.PathRect(bandTo(bulb));
                g.PathFill(fade, IFillOptions());
            }
        }
    }
}
