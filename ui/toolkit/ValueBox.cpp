/*
 * Paints a value box in layers, each over the one before: fill, shade, border, shine. The caller's
 * style sets the geometry and main colours, while the theme supplies just the strengths of the two
 * gradients.
 */
#include "ui/toolkit/ValueBox.h"

#include "plugin/theme/StyleOwner.h"
#include "ui/toolkit/ThemeMath.h"

using iplug::igraphics::IColor;

void DrawValueBox(IGraphics& g, const StyleOwner& theme, const std::string& key, const IRECT& r,
                  const ValueBoxStyle& style) {
    if (style.fill.A > 0) g.FillRoundRect(style.fill, r, style.corner);

    // A strength of 0.5 becomes alpha 127; NaN, negative or tiny values become 0 and skip the
    // layer.
    const int shade = UnitToByte(theme.GetValue(key + "_bg_shadow"));
    if (shade > 0) {
        g.PathClear();
        g.PathRoundRect(r, style.corner);
        g.PathFill(IPattern::CreateLinearGradient(
            r.L, r.T, r.L, r.T + 8.f,
            {IColorStop(IColor(shade, 0, 0, 0), 0.f), IColorStop(IColor(0, 0, 0, 0), 1.f)}));
    }

    if (style.border > 0.f)
        g.DrawRoundRect(style.borderColor, r.GetPadded(-0.5f * style.border), style.corner, nullptr,
                        style.border);

    const int shine = UnitToByte(theme.GetValue(key + "_bg_shine"));
    if (shine > 0) {
        g.PathClear();
        g.PathRoundRect(r, style.corner);
        // The gradient runs upwards from the bottom edge: with a corner of 6 it has faded out 8 px
        // above it.
        g.PathStroke(IPattern::CreateLinearGradient(r.L, r.B, r.L, r.B - (style.corner + 2.f),
                                                    {IColorStop(IColor(shine, 255, 255, 255), 0.f),
                                                     IColorStop(IColor(0, 255, 255, 255), 1.f)}),
                     style.border);
    }
}
