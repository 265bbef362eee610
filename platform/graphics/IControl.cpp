/*
 * Supplies a control's default behaviour: empty input handlers, one value, an optional parameter
 * link and a dirty flag. Hover and visibility changes call SetDirty without its action, so they
 * ask for a redraw but send nothing. SetValue only stores; the value travels when SetDirty runs
 * with its action, as SetValueFromUserInput does.
 */
#include "platform/graphics/IControl.h"

#include "platform/graphics/IGraphics.h"

namespace iplug::igraphics {

IControl::IControl(const IRECT& bounds, int paramIdx, IActionFunction actionFunc)
    : mRECT(bounds), mTargetRECT(bounds), mActionFunc(std::move(actionFunc)), mParamIdx(paramIdx) {}

IControl::~IControl() = default;

void IControl::OnMouseDown(float, float, const IMouseMod&) {}
void IControl::OnMouseUp(float, float, const IMouseMod&) {}
void IControl::OnMouseDrag(float, float, float, float, const IMouseMod&) {}
void IControl::OnMouseDblClick(float, float, const IMouseMod&) {}
void IControl::OnMouseWheel(float, float, const IMouseMod&, float) {}
void IControl::OnTextEntryCompletion(const char*, int) {}
void IControl::OnPopupMenuSelection(IPopupMenu*, int) {}
void IControl::OnDrop(const char*) {}
void IControl::OnResize() {}
void IControl::OnAttached() {}

void IControl::OnMouseOver(float, float, const IMouseMod&) {
    mMouseIsOver = true;
    SetDirty(false);
}

void IControl::OnMouseOut() {
    mMouseIsOver = false;
    SetDirty(false);
}

void IControl::OnDropMultiple(const std::vector<const char*>& paths) {
    if (!paths.empty()) OnDrop(paths.front());
}

bool IControl::IsHit(float x, float y) const {
    return mTargetRECT.Contains(x, y);
}

void IControl::SetDirty(bool triggerAction, int) {
    // Set before the early return, so a call without action still marks the control.
    mDirty = true;
    if (!triggerAction) return;
    if (IsLinkedToParam()) {
        if (mDelegate) mDelegate->SendParameterValueFromUI(mParamIdx, mValue);
        if (mGraphics) mGraphics->UpdatePeerControls(this, mParamIdx, mValue);
    }
    // Runs for unlinked controls too, after host and peers have the value.
    if (mActionFunc) mActionFunc(this);
}

void IControl::SetValueFromUserInput(double value, int valIdx) {
    // A typed value is an edit of its own: the host records it (touch and
    // latch automation) only between begin and end.
    const bool own =
        IsLinkedToParam() && mDelegate && !(mGraphics && mGraphics->GetGestureParam() == mParamIdx);
    // The choice is held in own, so a gesture opened here is closed below even if the calls
    // between change the graphics' gesture state.
    if (own) mDelegate->BeginInformHostOfParamChangeFromUI(mParamIdx);
    SetValue(value, valIdx);
    SetDirty(true, valIdx);
    if (own) mDelegate->EndInformHostOfParamChangeFromUI(mParamIdx);
}

void IControl::Hide(bool hide) {
    // Repeating the current state marks nothing dirty.
    if (mHide == hide) return;
    mHide = hide;
    SetDirty(false);
}

void IControl::SetValue(double value, int) {
    mValue = value;
}
double IControl::GetValue(int) const {
    return mValue;
}
void IControl::SetParamIdx(int paramIdx, int) {
    mParamIdx = paramIdx;
}
int IControl::GetParamIdx(int) const {
    return mParamIdx;
}

// mTargetRECT stays as it was, so the mouse area does not follow.
void IControl::SetRECT(const IRECT& r) {
    mRECT = r;
    mMouseIsOver = false;
    OnResize();
}

void IControl::SetTargetRECT(const IRECT& r) {
    mTargetRECT = r;
    mMouseIsOver = false;
}

void IControl::SetTargetAndDrawRECTs(const IRECT& r) {
    // OnResize runs in here, while mTargetRECT is still the old one; a target set by an override
    // is replaced by the next line.
    SetRECT(r);
    SetTargetRECT(r);
}

} // namespace iplug::igraphics
