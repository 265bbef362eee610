/*
 * Shows an icon, bare or on a themed box, that darkens while held and follows the control value.
 * Presses and releases set mPressed and request a repaint; Draw picks the colours and records the
 * value it used. UpdateFrame compares that record with the current value, so a change made
 * elsewhere also reaches the screen.
 */
#include "ui/toolkit/SvgButton.h"

#include "plugin/theme/StyleOwner.h"
#include "ui/toolkit/ThemeMath.h"

SvgButton::SvgButton(const IRECT& bounds, const ISVG& icon, std::string styleKey,
                     std::function<void(IControl*)> actionFunc)
    : Widget(bounds, std::move(actionFunc)), mIcon(icon), mBoxRECT(bounds) {
    mStyleKey = std::move(styleKey);
    SetIconScale(0.8f);
}

void SvgButton::SetIconScale(float scale) {
    const float sw = mIcon.W(), sh = mIcon.H();
    // The negated comparisons also catch NaN sizes, which would otherwise spoil the divisions
    // below.
    if (!mIcon.IsValid() || !(sw > 0.f) || !(sh > 0.f)) {
        mIconRECT = mRECT;
        return;
    }
    const float w = mRECT.W(), h = mRECT.H();
    // A 20 x 20 icon in a 100 x 50 rectangle at scale 0.8 gets s = min(5, 2.5) * 0.8 = 2, so it is
    // drawn 40 x 40 with margins of 30 and 5.
    const float s = std::min(w / sw, h / sh) * scale;
    const float mx = (w - sw * s) / 2.f, my = (h - sh * s) / 2.f;
    mIconRECT = IRECT(mRECT.L + mx, mRECT.T + my, mRECT.R - mx, mRECT.B - my);
}

void SvgButton::OnMouseDown(float, float, const IMouseMod&) {
    mPressed = true;
    SetDirty(true);
}

void SvgButton::OnMouseUp(float, float, const IMouseMod&) {
    mPressed = false;
    SetDirty(false);
}

void SvgButton::UpdateFrame() {
    // The exact value, not the truncated one: a value between steps (0.5, say)
    // is drawn once, not on every frame.
    if (GetValue() != mDrawnValue) SetDirty(false);
}

void SvgButton::Draw(IGraphics& g) {
    if (!(mRECT.W() * mRECT.H() >= 0.1f)) return;
    const double value = GetValue();
    // Recorded before the looks part ways: if the bare icon returned without it, UpdateFrame would
    // ask for a repaint on every frame.
    mDrawnValue = value;
    mLastValue = static_cast<int>(value);
    const StyleOwner& theme = ThemeOf(g);
    if (mLook == 1) {
        IColor c = theme.GetColor(mStyleKey);
        if (mPressed) c = ColorScaleRGB(c, 0.7f);
        if (mIcon.IsValid()) g.DrawSVG(mIcon, mIconRECT, nullptr, &c, &c);
        return;
    }
    const std::string s = value > 0 ? "_on" : "_off";
    IColor fill = theme.GetColor(mStyleKey + "_bg" + s);
    IColor icon = theme.GetColor(mStyleKey + "_icon" + s);
    const IColor border = theme.GetColor(mStyleKey + "_border" + s);
    const float corner = UsableCorner(theme.GetValue(mStyleKey + "_corner"), mBoxRECT);
    if (mPressed) {
        fill = ColorScaleRGB(fill, 0.7f);
        icon = ColorScaleRGB(icon, 0.7f);
    }
    g.FillRoundRect(fill, mBoxRECT, corner);
    // Half the stroke width inwards, so the 1 px border's outer edge meets the box edge.
    g.DrawRoundRect(border, mBoxRECT.GetPadded(-0.5f), corner, nullptr, 1.f);
    if (mIcon.IsValid()) g.DrawSVG(mIcon, mIconRECT, nullptr, &icon, &icon);
}
