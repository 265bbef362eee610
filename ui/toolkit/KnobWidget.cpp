/*
 * Shows one Param as a knob, a number box or a row and turns mouse and keyboard input into new
 * values for it. The Param holds the truth: an edit writes it first, then SetDirty copies its
 * normalised value into the control and sends it to the host. Clicks only schedule the text entry,
 * which UpdateFrame opens later. UpdateFrame also asks for repaints until Draw has moved
 * mDisplayValue up to the value, and Draw leaves behind the mValueRECT in which the entry opens.
 */
#include "ui/toolkit/KnobWidget.h"

#include "core/params/Param.h"
#include "core/params/ValueText.h"
#include "core/util/ByteBuffer.h"
#include "core/util/Clock.h"
#include "plugin/theme/StyleOwner.h"
#include "ui/toolkit/ThemeMath.h"
#include "ui/toolkit/ValueBox.h"

#include <algorithm>
#include <cmath>

using iplug::igraphics::IColor;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr double kClickSeconds = 0.2;      // a press released sooner is a click
constexpr double kEntryDelay = 0.3;        // the text entry opens this long after the click
constexpr double kEntryLockout = 0.5;      // no new entry this soon after the last one
constexpr double kChangeHighlight = 0.5;   // MarkChanged lasts this long
constexpr float kClickTravel = 10.f;       // pixels of travel still counted as a click
constexpr float kDetentHold = 0.05f;       // pull needed to leave a detent
constexpr float kDetentBreakaway = 0.001f; // how far past the detent it then starts
// Normalised difference that is worth a repaint; on the 270 degree travel it is about a quarter of
// a degree.
constexpr float kRepaintStep = 0.001f;

// Degrees of a normalised knob position: 0 lower left (-135), 1 lower right (+135).
float Angle(float t) {
    return 270.f * t - 135.f;
}

// A theme number as the brightness step of ColorAddBrightness, saturated.
int BrightnessStep(float v) {
    // The clamp has to precede the cast, because converting a float outside the range of int is
    // undefined. 0.5 gives 64, and 2 gives 255 instead of 256.
    return static_cast<int>(std::clamp(FiniteOr(v, 0.f) * 128.f, -255.f, 255.f));
}

} // namespace

KnobWidget::KnobWidget(const IRECT& bounds, Param* param, Type type, std::string styleKey,
                       std::function<void(IControl*)> actionFunc)
    : Widget(bounds, nullptr), mType(type), mParam(param) {
    SetActionFunction(std::move(actionFunc));
    mStyleKey = std::move(styleKey);
    if (mParam && mParam->hostIndex >= 0) {
        SetParamIdx(mParam->hostIndex);
        SetValue(Normalized());
    }
    // A two-state Param flips on every press, so a quick second press is a
    // second flip, not a double click.
    mDblAsSingleClick = IsTwoState();
    // False, so that building the editor sends no value to the host.
    SetDirty(false);
    switch (mType) {
    case NumBox:
        mShowLabel = false;
        mShowValue = true;
        // Draw puts the value in a strip of this height at the bottom, so the full height makes
        // the strip fill the box.
        mLabelHeight = static_cast<int32_t>(FiniteOr(bounds.H(), 0.f));
        break;
    case RowValueRight:
        mShowLabel = true;
        mShowValue = true;
        mLabelAlign = EAlign::Near;
        mValueAlign = EAlign::Far;
        break;
    default:
        break;
    }
}

float KnobWidget::Normalized() const {
    if (!mParam) return 0.f;
    const float n = mParam->ToNormalized(mParam->value);
    return std::isfinite(n) ? Clamp(n, 0.f, 1.f) : 0.f;
}

// A stepped Param with any other range, such as 0 to 3, is still dragged and typed. Where this is
// true, mParam is known not to be null.
bool KnobWidget::IsTwoState() const {
    return mParam && mParam->shape == ParamShape::kStepped && mParam->minValue == 0.f &&
           mParam->maxValue == 1.f;
}

void KnobWidget::SetLabel(std::string label) {
    mLabel = std::move(label);
    mHasLabel = true;
}

std::string KnobWidget::GetLabel() const {
    // The flag, not the text, decides: SetLabel with an empty string gives a blank label instead
    // of the Param's name.
    if (mHasLabel) return mLabel;
    return mParam && mParam->name ? mParam->name : "";
}

std::string KnobWidget::GetHelpKey() const {
    if (!mHelpKey.empty()) return mHelpKey;
    return mParam && mParam->name ? mParam->name : "";
}

void KnobWidget::MarkChanged() {
    mChangeTime = SecondsSinceLoad();
    SetDirty(false);
}

// The Param must already hold the new value when this is called with triggerAction, since whatever
// the control held before is overwritten from it.
void KnobWidget::SetDirty(bool triggerAction, int valIdx) {
    if (triggerAction && mParam) {
        const float n = Normalized();
        SetValue(n);
        if (mParam->hostIndex >= 0 && GetDelegate())
            GetDelegate()->SendParameterValueFromUI(mParam->hostIndex, n);
    }
    Widget::SetDirty(triggerAction, valIdx);
}

bool KnobWidget::IsHit(float x, float y) const {
    return mRECT.W() > 0.f && mRECT.Contains(x, y);
}

void KnobWidget::OnMouseOver(float, float, const IMouseMod&) {
    mMouseIsOver = true;
    SetDirty(false);
}

void KnobWidget::OnMouseOut() {
    mMouseIsOver = false;
    SetDirty(false);
}

// ---- gestures ----

void KnobWidget::OnMouseDown(float, float, const IMouseMod&) {
    if (!mParam) return;
    const double now = SecondsSinceLoad();
    mDragTravel = 0.f;
    mMouseDownTime = now;
    // A new press cancels an entry that an earlier click has scheduled.
    mTextEntryTime = -1.0;
    // A pull held at a detent in an earlier gesture must not move this one.
    mDetentResidual = 0.f;
    SetValue(Normalized());
    if (IsTwoState()) {
        mDblAsSingleClick = true;
        FlipTwoState();
        // Returning before mDragging is set makes OnMouseUp ignore the release, so a flip neither
        // hides the cursor nor schedules a text entry.
        return;
    }
    mDragging = true;
    mLastDragTime = now;
    if (IGraphics* ui = GetUI()) ui->HideMouseCursor(true, true);
    SetDirty(true);
}

// The caller must have checked mParam. Any value other than 0 flips to 0, and without a host the
// Param still flips.
void KnobWidget::FlipTwoState() {
    mParam->SetValue(mParam->value == 0.f ? 1.f : 0.f);
    const float n = Normalized();
    SetValue(n);
    // Only a repaint: the value is sent explicitly below, and passing true would send it here as
    // well.
    SetDirty(false);
    // The press's gesture is open for this Param; coupled ones get their own.
    iplug::IEditorDelegate* host = GetDelegate();
    if (!host) return;
    if (mParam->hostIndex >= 0) {
        host->SendParameterValueFromUI(mParam->hostIndex, n);
        if (IGraphics* ui = GetUI()) ui->UpdatePeerControls(this, mParam->hostIndex, n);
    }
    // These values are only read and reported here, so they have to be up to date once
    // mParam->SetValue has returned.
    for (Param* p : mCoupledParams) {
        if (!p || p->hostIndex < 0) continue;
        const float pn = Clamp(FiniteOr(p->ToNormalized(p->value), 0.f), 0.f, 1.f);
        host->BeginInformHostOfParamChangeFromUI(p->hostIndex);
        host->SendParameterValueFromUI(p->hostIndex, pn);
        host->EndInformHostOfParamChangeFromUI(p->hostIndex);
        if (IGraphics* ui = GetUI()) ui->UpdatePeerControls(this, p->hostIndex, pn);
    }
}

void KnobWidget::OnMouseDrag(float, float, float dX, float dY, const IMouseMod&) {
    // Counted before the checks and without sign, so moving 6 pixels out and 6 back makes 12 and
    // no longer passes for a click.
    mDragTravel += std::fabs(dX) + std::fabs(dY);
    if (!mParam || IsTwoState() || !mDragging) return;
    // Screen y grows downwards, so moving up raises the value; sideways movement counts half. 10
    // right and 5 up give 10.
    const float delta = 0.5f * dX - dY;
    if (delta == 0.f || !std::isfinite(delta)) return;
    ApplyDragDelta(delta);
}

// Needs a non-null mParam. The move becomes a step scaled by its speed, detents may pull the
// result back, and what the Param did not take up is carried to the next move in mDetentResidual.
void KnobWidget::ApplyDragDelta(float delta) {
    if (IsTwoState()) return;
    mChangeTime = -1.0;
    const float start = Normalized();
    const double now = SecondsSinceLoad();
    // The floor of 10 ms keeps two events with the same time stamp from dividing by zero.
    const float dt = static_cast<float>(std::max(now - mLastDragTime, 0.01));
    mLastDragTime = now;
    const float speed = std::fabs(delta) / dt;
    // The factor nears 1 for fast moves and is one half at 50 pixels a second. At a sensitivity of
    // 70, 7 pixels in 0.07 s are 100 pixels a second and give 0.1 * 100 / 150, about 0.067.
    const float step = (delta / mDragSensitivity) * speed / (speed + 50.f);
    const float target = start + step;
    float c = Clamp(target + mDetentResidual, 0.f, 1.f);

    // The clamp limits the index to the first eight detents, whatever detentCount says.
    for (int i = 0; i < std::clamp(mParam->detentCount, 0, 8); ++i) {
        const float d = mParam->ToNormalized(mParam->detents[i]);
        // From 0.40 to 0.46 with a detent at 0.50, the distances are 0.06 and 0.04, so the value
        // snaps to 0.50.
        if (std::fabs(c - start) > std::fabs(c - d)) {
            c = d; // closer to the detent than to where it was: snap
        } else if (std::fabs(start - d) < 0.0001f) {
            // Resting on 0.50 with steps of 0.02, the pull grows to 0.02, 0.040 and 0.059 over
            // three held moves. The fourth finds it above 0.05, resets it to 0.001 and lands on
            // 0.521.
            if (std::fabs(mDetentResidual) < kDetentHold) {
                c = d; // held
            } else {
                mDetentResidual = std::copysign(kDetentBreakaway, mDetentResidual);
                c = Clamp(target + mDetentResidual, 0.f, 1.f); // breaks free
            }
        }
    }
    mParam->SetNormalized(c);
    // Read back rather than taken from c, so the remainder below is measured against the value the
    // Param really holds.
    const float result = Normalized();
    // The part not taken up accumulates, so small moves can add up to a change, while 0.99 lets
    // old pull fade. Clamping target stops pull from building up at the ends: at 1, a target of
    // 1.1 adds nothing.
    mDetentResidual = Clamp(target, 0.f, 1.f) - result + 0.99f * mDetentResidual;
    if (!std::isfinite(mDetentResidual)) mDetentResidual = 0.f;
    // A move that leaves the value where it was sends nothing to the host.
    if (result != start) {
        if (mParam->hostIndex >= 0) SetValue(result);
        SetDirty(true);
    }
}

void KnobWidget::OnMouseUp(float, float, const IMouseMod&) {
    if (!mDragging) return;
    mDragging = false;
    if (IGraphics* ui = GetUI()) ui->HideMouseCursor(false, true);
    const double now = SecondsSinceLoad();
    // The entry waits so that a double click can still cancel it. The lockout counts from the last
    // completion, accepted or not.
    if (mDragTravel < kClickTravel && now - mMouseDownTime < kClickSeconds &&
        now - mLastTextEntryTime > kEntryLockout)
        mTextEntryTime = now + kEntryDelay;
    SetDirty(true);
}

void KnobWidget::OnMouseDblClick(float, float, const IMouseMod&) {
    // Drops the entry that the first click of the pair has scheduled; one already open is removed
    // below.
    mTextEntryTime = -1.0;
    mMouseDownTime = -1.0;
    if (IGraphics* ui = GetUI()) ui->RemoveTextEntryControl();
    if (!mParam) return;
    mParam->SetValue(mParam->defaultValue);
    if (mParam->hostIndex >= 0) SetValue(Normalized());
    SetDirty(true);
}

// ---- text entry ----

void KnobWidget::OpenTextEntry() {
    IGraphics* ui = GetUI();
    if (!ui || !mParam || IsTwoState()) return;
    char text[100];
    mParam->GetDisplayText(text, sizeof text);
    const IText style(mFontSize, iplug::igraphics::COLOR_BLACK, mValueFont.c_str(), EAlign::Near,
                      EVAlign::Middle);
    // mValueRECT is empty until the first draw, and the whole control serves instead when it is
    // too narrow.
    ui->CreateTextEntry(*this, style, mValueRECT.W() > 10.f ? mValueRECT : mRECT, text,
                        iplug::kNoValIdx);
}

void KnobWidget::OnTextEntryCompletion(const char* str, int) {
    float typed = 0.f;
    // A text that asks for no other value (refused, or the value's own text
    // confirmed with Enter) changes nothing and tells the host nothing.
    if (mParam && TypedValueChange(*mParam, str, typed)) {
        // The Param comes first because SetDirty sends the Param's value, not the control's.
        mParam->SetValue(typed);
        SetValueFromUserInput(Normalized());
    }
    mLastTextEntryTime = SecondsSinceLoad();
}

// ---- per frame ----

void KnobWidget::UpdateFrame() {
    const double now = SecondsSinceLoad();
    if (mChangeTime >= 0.0 && now - mChangeTime > kChangeHighlight) {
        mChangeTime = -1.0;
        SetDirty(false);
    }
    if (mTextEntryTime > 0.0 && now >= mTextEntryTime) {
        mTextEntryTime = -1.0;
        OpenTextEntry();
        return;
    }
    const float n = Normalized();
    // The first test keeps repaints coming while the pointer glides. The second compares with the
    // last value that caused a repaint, so a slow drift adds up until it shows.
    if (std::fabs(n - mDisplayValue) > kRepaintStep ||
        std::fabs(n - mLastSeenValue) > kRepaintStep) {
        mLastSeenValue = n;
        SetDirty(false);
    } else if (!IsHidden()) {
        // Without this, the first draw after an idle spell would count the whole spell as glide
        // time and the pointer would jump. Hidden knobs are left out, so one hidden for 0.2 s or
        // more goes straight to its value when shown.
        mLastDrawTime = now; // the next glide measures from this frame
    }
}

// ---- drawing ----

void KnobWidget::Draw(IGraphics& g) {
    // Written as negated comparisons so that a NaN size is rejected too.
    if (!mParam || !(mRECT.W() >= 0.1f) || !(mRECT.H() >= 0.1f)) return;
    const StyleOwner& theme = ThemeOf(g);
    const std::string& k = mStyleKey;
    const float labelHeight =
        std::trunc(mLabelHeight >= 0 ? static_cast<float>(mLabelHeight) : mFontSize + 2.f);
    const bool dragShowsValue = mDragging && mType == Knob && !mShowValue;
    const bool drawLabel = mShowLabel && mType != NumBox && !dragShowsValue;
    const bool drawValue = mShowValue || dragShowsValue;
    // With a label height of 16 the control must be taller than 40 pixels; below that only the box
    // and the texts are drawn.
    const bool bigKnob = mType == Knob && mRECT.H() > 2.5f * labelHeight;

    const float n = Normalized();
    const IColor transparent(0, 0, 0, 0);
    IColor bg = theme.GetColorOr(k + "_bg", transparent);
    IColor track = theme.GetColorOr(mAccentKey.empty() ? k + "_track_on" : mAccentKey, transparent);
    if (!mDragging) track = ColorScaleAlpha(track, 0.8f);
    const float corner = theme.GetValue(k + "_corner");

    const float tint = theme.GetValue(k + "_value_to_bg");
    if (tint != 0.f && !std::isnan(tint)) {
        // The sign picks white or black and the size its opacity; the background moves towards
        // that colour as the value rises, from plain at 0 to full tint at 1.
        const int c = tint > 0.f ? 255 : 0;
        bg = LerpColor(bg, IColor(UnitToByte(std::fabs(tint)), c, c, c), n);
    }
    const float border = theme.GetValue(k + "_border");
    DrawValueBox(g, theme, k, mRECT,
                 {bg, corner, border, border > 0.f ? theme.GetColor(k + "_border") : transparent});

    // The glide: the pointer follows the value at mGlideRate ranges a second.
    const double now = SecondsSinceLoad();
    const float dt = static_cast<float>(std::max(now - mLastDrawTime, 0.0));
    mLastDrawTime = now;
    const float reach = dt * mGlideRate;
    // At 5 ranges a second a frame of 16 ms allows 0.08, so a pointer at 0.2 heading for 0.8 is
    // drawn at 0.28. On the first draw mLastDrawTime is -100, which makes the reach so large that
    // the pointer starts on the value.
    mDisplayValue = std::isfinite(mDisplayValue) && std::isfinite(reach)
                        ? Clamp(n, mDisplayValue - reach, mDisplayValue + reach)
                        : n;

    const IRECT labelRect = mType == RowValueRight ? mRECT.GetFromLeft(0.5f * mRECT.W())
                                                   : mRECT.GetFromBottom(labelHeight);
    mValueRECT = mType == RowValueRight
                     ? mRECT.GetFromRight(0.5f * mRECT.W())
                     : IRECT(mRECT.L + 2.f, mRECT.B - labelHeight, mRECT.R - 2.f, mRECT.B);

    if (drawLabel) {
        const IText style(mFontSize, theme.GetColor(k + "_label"), mLabelFont.c_str(), mLabelAlign,
                          EVAlign::Middle);
        std::string label = GetLabel();
        if (theme.GetValue(k + "_uppercase") > 0.f) label = ToUpper(label);
        g.DrawText(style, label.c_str(), labelRect.GetPadded(-mInset));
    }
    if (drawValue) {
        char text[64];
        mParam->GetDisplayText(text, sizeof text);
        // The value gets its own backing when it covers just part of the control or when the box
        // behind it is transparent.
        if (mRECT.H() > mValueRECT.H() || bg.A <= 0)
            g.FillRoundRect(theme.GetColorOr(k + "_value_bg", transparent), mValueRECT, 2.f);
        const IText style(mFontSize, theme.GetColor(k + "_value"), mValueFont.c_str(), mValueAlign,
                          EVAlign::Middle);
        g.DrawText(style, text, mValueRECT.GetPadded(-mInset));
    }
    if (bigKnob) DrawKnob(g, theme, n, labelHeight, track);
}

// Paints from back to front: track, shadow, body, rim, notch. For a control of 100 by 116 with a
// label height of 16, the arc radius is 49 and the body radius 45.
void KnobWidget::DrawKnob(IGraphics& g, const StyleOwner& theme, float n, float labelHeight,
                          const IColor& track) {
    const std::string& k = mStyleKey;
    const float outer = 0.5f * (std::min(mRECT.W(), mRECT.H() - labelHeight) - 2.f);
    const float body = outer - 4.f;
    if (!(body > 0.f)) return;
    const float x = mRECT.L + 0.5f * mRECT.W();
    const float y = mRECT.T + (mRECT.H() - labelHeight) * 0.54f;
    const IColor transparent(0, 0, 0, 0);

    float a0 = 0.f, a1 = n;
    if (mBipolarDisplay && mParam->IsBipolar()) {
        // Pins one end of the arc to the centre: 0.8 gives 0.5 to 0.81 and 0.3 gives 0.29 to 0.5.
        // The 0.01 keeps a short arc visible at exactly 0.5.
        a0 = Clamp(n - 0.01f, 0.f, 0.5f);
        a1 = Clamp(n + 0.01f, 0.5f, 1.f);
    }
    const IColor trackOff = theme.GetColorOr(k + "_track_off", transparent);
    if (trackOff.A > 0) g.DrawArc(trackOff, x, y, outer, -135.f, 135.f, nullptr, 1.5f);
    if (track.A > 0) {
        // A mark that is not finite is no mark; one beyond the range sits at its end.
        const bool marked = std::isfinite(mMark) && mMark >= 0.f;
        // With a mark, the full-strength arc ends there whatever the value is. Value 0.8 and mark
        // 0.5 draw a strong arc to 0.5 and a faint one on to 0.8.
        const float m = marked ? std::min(mMark, 1.f) : a1;
        g.DrawArc(track, x, y, outer, Angle(a0), Angle(m), nullptr, 1.5f);
        if (marked && a1 > m)
            g.DrawArc(ColorScaleAlpha(track, 0.25f), x, y, outer, Angle(m), Angle(a1), nullptr,
                      1.5f);
    }

    const float shadow = theme.GetValue(k + "_shadow");
    if (shadow > 0.f) {
        const IColor dark(UnitToByte(shadow), 0, 0, 0);
        const float cy = y + 0.6f * std::min(body, 15.f);
        g.PathClear();
        g.PathCircle(x, cy, 1.2f * body);
        g.PathFill(IPattern::CreateRadialGradient(
            x, cy, 1.2f * body,
            {IColorStop(dark, 0.f), IColorStop(dark, 0.5f), IColorStop(transparent, 1.f)}));
    }

    const IColor fill = theme.GetColorOr(k + "_fill", transparent);
    const float fade = theme.GetValue(k + "_fade");
    if (fill.A > 0) {
        // Offset of the 45 degree points on the rim; the gradient runs from lower left to upper
        // right.
        const float d = body * std::cos(0.25f * kPi);
        g.PathClear();
        g.PathCircle(x, y, body);
        g.PathFill(IPattern::CreateLinearGradient(
            x - d, y + d, x + d, y - d,
            {IColorStop(ColorAddBrightness(fill, BrightnessStep(-fade)), 0.f),
             IColorStop(ColorAddBrightness(fill, BrightnessStep(fade)), 1.f)}));
    }

    const float shine = theme.GetValue(k + "_shine");
    const IColor edge = theme.GetColorOr(k + "_edge", transparent);
    if ((shine != 0.f && !std::isnan(shine)) || edge.A > 0) {
        IColor top(UnitToByte(shine), 255, 255, 255), bottom(UnitToByte(shine), 0, 0, 0);
        // An edge colour replaces the translucent white and black with two shades of itself.
        if (edge.A > 0) {
            top = ColorAddBrightness(edge, BrightnessStep(shine));
            bottom = ColorAddBrightness(edge, BrightnessStep(-shine));
        }
        g.PathClear();
        // The inset exceeds half of the 0.7 stroke, so the rim stays inside the body.
        g.PathCircle(x, y, body - 0.49f);
        g.PathStroke(IPattern::CreateLinearGradient(
                         x, y - body, x, y + body, {IColorStop(top, 0.f), IColorStop(bottom, 1.f)}),
                     0.7f);
    }

    // Uses the gliding position while the arc uses the value itself, so during a glide the notch
    // trails the arc. 0 gives -135 degrees and 0.5 points straight up.
    const float theta = (0.75f * mDisplayValue - 0.375f) * 2.f * kPi;
    const float p = 0.95f * body - 1.f;
    const float sx = std::sin(theta), sy = -std::cos(theta);
    g.DrawLine(theme.GetColorOr(k + "_notch", transparent), x + 0.5f * p * sx, y + 0.5f * p * sy,
               x + p * sx, y + p * sy, nullptr, 1.2f);
}
