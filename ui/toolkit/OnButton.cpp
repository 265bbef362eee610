/*
 * Toggles a parameter on a press and paints a disc with a darker ring from its state. Draw reads
 * the parameter itself, not the control's own value, so both are updated on a press.
 */
#include "ui/toolkit/OnButton.h"

#include "core/params/Param.h"
#include "plugin/theme/StyleOwner.h"

namespace SynthWidget {

OnButton::OnButton(const IRECT& bounds, Param* param, std::string styleKey)
    : Widget(bounds, nullptr), mParam(param), mOnKey(std::move(styleKey)) {
    mDblAsSingleClick = true;
    // A negative host index means no link; the press handler then skips the host as well.
    if (mParam && mParam->hostIndex >= 0) SetParamIdx(mParam->hostIndex, 0);
}

void OnButton::OnMouseDown(float, float, const IMouseMod&) {
    if (!mParam) return;
    mParam->SetValue(mParam->value == 0.f ? 1.f : 0.f);
    // Read back after SetValue, so the control and host get the value the parameter actually
    // holds.
    const float normalized = mParam->ToNormalized(mParam->value);
    SetValue(normalized, 0);
    if (mParam->hostIndex >= 0)
        if (iplug::IEditorDelegate* d = GetDelegate())
            d->SendParameterValueFromUI(mParam->hostIndex, normalized);
    SetDirty(false);
}

void OnButton::Draw(IGraphics& g) {
    const float w = mRECT.W();
    // Written negated so that a NaN size also returns.
    if (!(w * mRECT.H() >= 0.1f)) return;
    const bool on = mParam && mParam->ToNormalized(mParam->value) > 0.5f;
    const StyleOwner& theme = ThemeOf(g);
    const IColor c = theme.GetColor(on ? mOnKey : std::string("powerButton_off"));
    const float t = 0.05f * w + 1.f;
    // For width 40, t is 3 and r 17.9: the ring spans 16.4 to 19.4, just inside the bounds, and
    // the disc fills up to 16.4.
    const float r = w / 2.f - 0.7f * t;
    const float cx = mRECT.MW(), cy = mRECT.MH();
    if (r - t / 2.f > 0.f) g.FillCircle(c, cx, cy, r - t / 2.f);
    if (r > 0.f) g.DrawCircle(ColorScaleRGB(c, 0.75f), cx, cy, r, nullptr, t);
}

std::string OnButton::GetHelpKey() const {
    if (!mHelpKey.empty()) return mHelpKey;
    return mParam && mParam->name ? mParam->name : "";
}

} // namespace SynthWidget
