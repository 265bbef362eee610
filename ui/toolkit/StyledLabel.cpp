/*
 * Paints text over a themed box and, when marked clickable, turns a press into an action, while
 * the release merely repaints. Drawing and measuring both take font, size and alignment from
 * Style, so a change there reaches the two alike. SetText swaps the string and repaints without
 * running the action.
 */
#include "ui/toolkit/StyledLabel.h"

#include "plugin/theme/StyleOwner.h"
#include "ui/toolkit/StyledBox.h"

StyledLabel::StyledLabel(const IRECT& bounds, std::string text, std::string styleKey,
                         float fontSize, EAlign align, EVAlign valign, float inset,
                         std::string font)
    : Widget(bounds, nullptr), mText(std::move(text)),
      mFont(font.empty() ? std::string("mainFont") : std::move(font)), mFontSize(fontSize),
      mInset(inset), mAlign(align), mVAlign(valign) {
    mStyleKey = std::move(styleKey);
}

void StyledLabel::OnMouseDown(float, float, const IMouseMod&) {
    SetDirty(true);
}

void StyledLabel::OnMouseUp(float, float, const IMouseMod&) {
    SetDirty(false);
}

bool StyledLabel::IsHit(float x, float y) const {
    return mClickable && mTargetRECT.Contains(x, y);
}

IText StyledLabel::Style(const IColor& color) const {
    // A label 20 high with mFontSize 0 gets size 16; the height is read on each call, so the text
    // follows a resized label.
    const float size = mFontSize > 0 ? mFontSize : 0.8f * (mRECT.B - mRECT.T);
    return IText(size, color, mFont.c_str(), mAlign, mVAlign, 0);
}

void StyledLabel::Draw(IGraphics& g) {
    const StyleOwner& theme = ThemeOf(g);
    DrawStyledBox(theme, g, mStyleKey, mRECT, 0, 0, -1);
    if (mText.empty()) return;
    // The fallback is fully transparent, so a theme without this entry ends at the next test with
    // only the box painted.
    const IColor color = theme.GetColorOr(mStyleKey + "_text", IColor(0, 0, 0, 0));
    if (color.A <= 0) return;
    g.PathClipRegion(mRECT);
    g.DrawText(Style(color), mText.c_str(), mRECT.GetPadded(-mInset));
}

IRECT StyledLabel::MeasureText() const {
    IRECT r(mRECT.L + mInset, mRECT.T, mRECT.R - mInset, mRECT.B);
    if (IGraphics* g = GetUI()) {
        g->MeasureText(Style(IColor(255, 0, 0, 0)), mText.c_str(), r);
        return r;
    }
    return IRECT(r.L, r.T, r.L, r.B);
}

void StyledLabel::SetText(std::string text) {
    mText = std::move(text);
    SetDirty(false);
}
