/*
 * Paints a box in layers, from the shadow through fill and border to the shine, with theme entries
 * deciding which layers appear. ShadowedBounds gives the area that box and shadow need, using the
 * same offset and blur geometry.
 */
#include "ui/toolkit/StyledBox.h"

#include "platform/graphics/NanoVGSurface.h"
#include "plugin/theme/StyleOwner.h"
#include "ui/toolkit/ThemeMath.h"

#include <algorithm>

void DrawStyledBox(const StyleOwner& theme, IGraphics& g, const std::string& key, const IRECT& box,
                   float defaultCorner, float shadowOffset, float shadowBlur) {
    const IColor fill = theme.GetColorOr(key + "_bg", IColor(0, 0, 0, 0));
    const float corner = UsableCorner(theme.GetValueOr(key + "_corner", defaultCorner), box);
    const float shadow = theme.GetValueOr(key + "_shadow", 0.f);
    // A border as wide as half the shorter side already covers the box.
    const float border =
        UsableWidth(theme.GetValueOr(key + "_border", 0.f), 0.5f * std::min(box.W(), box.H()));
    const int shineAlpha = UnitToByte(theme.GetValueOr(key + "_shine", 0.f));

    if (shadow > 0.f) {
        // Resolved before use: an offset of 4 gives a blur of 8, which reaches 4 beyond the
        // shifted box on each side.
        if (shadowBlur == -1.f) shadowBlur = 2.f * shadowOffset;
        auto* vg = static_cast<NVGcontext*>(g.GetDrawContext());
        const float h = shadowBlur / 2.f;
        const NVGpaint paint =
            nvgBoxGradient(vg, box.L, box.T + shadowOffset, box.W(), box.H(), corner, shadowBlur,
                           nvgRGBAf(0, 0, 0, std::min(shadow, 1.f)), nvgRGBAf(0, 0, 0, 0));
        nvgBeginPath(vg);
        // The gradient fades across the box's edge, so the filled rectangle must be larger than
        // the box by half the blur all round.
        nvgRect(vg, box.L - h, box.T + shadowOffset - h, box.W() + shadowBlur,
                box.H() + shadowBlur);
        nvgFillPaint(vg, paint);
        nvgGlobalCompositeOperation(vg, NVG_SOURCE_OVER);
        nvgFill(vg);
        // Starts an empty path, so the shadow's rectangle is not part of what is drawn next.
        nvgBeginPath(vg);
    }

    if (fill.A > 0) g.FillRoundRect(fill, box, corner);

    // The stroke lies inside the box: inset by half its width.
    if (border > 0.f)
        g.DrawRoundRect(theme.GetColor(key + "_border"), box.GetPadded(-border / 2.f), corner,
                        nullptr, border);

    if (shineAlpha > 0) {
        // Only the top of the outline shows: the gradient is transparent from
        // max(2, corner + 1) below the top edge on.
        const IPattern shine =
            IPattern::CreateLinearGradient(0, box.T + 1, 0, box.T + std::max(2.f, corner + 1),
                                           {IColorStop(IColor(shineAlpha, 255, 255, 255), 0),
                                            IColorStop(IColor(0, 255, 255, 255), 1)});
        g.PathClear();
        // Inset by half a pixel, so the one-pixel stroke lies within the box.
        g.PathRoundRect(box.GetPadded(-0.5f), corner);
        g.PathStroke(shine, 1, IStrokeOptions());
    }
}

IRECT ShadowedBounds(const IRECT& box, float shadowOffset, float shadowBlur) {
    const float h = shadowBlur / 2.f;
    // The top moves up only if the blur reaches higher than the offset pushes down: offset 2 and
    // blur 8 give 2 - 4 = -2 at the top and 2 + 4 = 6 at the bottom; offset 6 leaves the top
    // unchanged.
    return IRECT(box.L - h, box.T + std::min(shadowOffset - h, 0.f), box.R + h,
                 box.B + shadowOffset + h);
}
