/*
 * Draws the card in layers from back to front: fill, border, shine, title, arrow. Draw turns the
 * current height into t through Openness once and blends the layers by it, so a resize alone
 * changes the look. A press only marks the card dirty, which runs the action set on the widget.
 */
#include "ui/toolkit/DesignCard.h"

#include "plugin/theme/StyleOwner.h"
#include "ui/toolkit/ThemeMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

DesignCard::DesignCard(const IRECT& bounds, std::string title, std::string styleKey)
    : Widget(bounds, nullptr), mTitle(std::move(title)) {
    mStyleKey = std::move(styleKey);
}

void DesignCard::OnMouseDown(float, float, const IMouseMod&) {
    SetDirty(true);
}

bool DesignCard::IsHit(float x, float y) const {
    return mRECT.Contains(x, y);
}

// Height 50 gives (50 − 20) / 60 = 0.5, half open.
float DesignCard::Openness(float h) {
    const float t = (h - 20.f) / 60.f;
    return t > 0.f ? std::min(t, 1.f) : 0.f; // NaN counts as closed
}

void DesignCard::Draw(IGraphics& g) {
    const StyleOwner& theme = ThemeOf(g);
    const IRECT& r = mRECT;
    const float h = r.B - r.T;
    const float t = Openness(h);
    const IColor highlight = theme.GetColor(mStyleKey);
    const float corner = UsableCorner(theme.GetValue("designCard_corner"), r);

    // A theme without these colours gives transparent black, and the alpha test below then skips
    // the fill unless the highlight is mixed in.
    IColor fill = LerpColor(theme.GetColorOr("designCard_bg_off", IColor(0, 0, 0, 0)),
                            theme.GetColorOr("designCard_bg_on", IColor(0, 0, 0, 0)), t);
    const float fillMix = theme.GetValue("designCard_bg_highlight_mix") * t;
    if (fillMix > 0.f) fill = LerpColor(fill, highlight, fillMix);
    if (fill.A > 0) g.FillRoundRect(fill, r, corner);

    // At most half the shorter side, so that the inset below cannot turn the rectangle inside out.
    const float border =
        UsableWidth(theme.GetValue("designCard_border"), 0.5f * std::min(r.W(), r.H()));
    if (border > 0.f) {
        const IColor c = LerpColor(theme.GetColor("designCard_border"), highlight,
                                   theme.GetValue("designCard_border_highlight_mix") * t);
        // The stroke is centred on its path; the inset of half its width keeps it inside the card.
        g.DrawRoundRect(c, r.GetPadded(-border / 2.f), corner, nullptr, border);
    }

    const int shine = UnitToByte(
        Lerp(theme.GetValue("designCard_shine_off"), theme.GetValue("designCard_shine_on"), t));
    if (shine > 0) {
        // The gradient fades out 6 px below the top edge, so the stroke lights only the upper rim.
        const IPattern p = IPattern::CreateLinearGradient(
            0, r.T, 0, r.T + 6,
            {IColorStop(IColor(shine, 255, 255, 255), 0), IColorStop(IColor(0, 255, 255, 255), 1)});
        g.PathClear();
        g.PathRoundRect(r.GetPadded(-0.5f), corner);
        g.PathStroke(p, 1, IStrokeOptions());
    }

    // The title drops by up to 4 px as the card opens.
    const IColor titleColor =
        LerpColor(theme.GetColor("designCard_title_off"), theme.GetColor("designCard_title_on"), t);
    const IText style(15, titleColor, "bigFont", EAlign::Near, EVAlign::Middle, 0);
    const IRECT q =
        IRECT(r.L + 18, r.T + 4 * t, r.R + 18, r.T + 4 * t + std::min(24.f, h)).GetRounded();
    g.DrawText(style, mTitle.c_str(), q);

    // The disclosure arrow turns a quarter clockwise on screen as it opens.
    const float a = -t * 2.f * std::numbers::pi_v<float> / 4.f;
    // At t = 1, ca is 0 and sa is −1: the tip (0.4, 0) moves from 3.6 px right of the centre to
    // 3.6 px below it.
    const float ca = std::cos(a), sa = std::sin(a);
    const float cx = q.L - 6.3f, cy = (q.T + q.B) / 2.f;
    const float pts[3][2] = {{-0.35f, 0.45f}, {0.4f, 0.f}, {-0.35f, -0.45f}};
    auto arrowPath = [&] {
        g.PathClear();
        for (int i = 0; i < 3; ++i) {
            const float px = pts[i][0], py = pts[i][1];
            const float x = 9.f * (px * ca + py * sa) + cx;
            const float y = 9.f * (py * ca - px * sa) + cy;
            if (i == 0)
                g.PathMoveTo(x, y);
            else
                g.PathLineTo(x, y);
        }
        g.PathClose();
    };
    arrowPath();
    const float arrowMix = theme.GetValue("designCard_arrow_highlight_mix");
    if (arrowMix != 0.f) {
        g.PathFill(ColorScaleAlpha(highlight, arrowMix), IFillOptions());
        // Filling uses the path up, so the outline needs it built again.
        arrowPath();
    }
    g.PathStroke(ColorScaleAlpha(titleColor, 0.7f), 1, IStrokeOptions());
}
