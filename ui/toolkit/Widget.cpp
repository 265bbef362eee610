/*
 * Gives the toolkit's controls their shared behaviour and their way to the theme.
 * UpdateWidgetFrames drives the per-frame hook, which does nothing unless a widget overrides it.
 * Drawing code asks ThemeOf for its entries and needs no null check, because a reference comes
 * back even without a theme.
 */
#include "ui/toolkit/Widget.h"

#include "plugin/shell/StyleOwnerLookup.h"
#include "plugin/theme/StyleOwner.h"

#include <cmath>

Widget::Widget(const IRECT& bounds, std::function<void(IControl*)> actionFunc)
    : IControl(bounds, iplug::kNoParameter, std::move(actionFunc)) {}

Widget::~Widget() = default;

void Widget::OnDrop(const char* str) {
    if (mDropFunc) mDropFunc(str);
}

void Widget::SetDirty(bool triggerAction, int valIdx) {
    IControl::SetDirty(triggerAction, valIdx);
}

void Widget::UpdateFrame() {}

std::string Widget::GetHelpKey() const {
    return mHelpKey;
}

void Widget::SetHelpKey(std::string key) {
    mHelpKey = std::move(key);
}

void Widget::StepAnimation(float t) {
    // std::lerp is exact at both ends: t = 1 lands on the target, t = 0 stays.
    auto step = [t](float from, float to) { return std::lerp(from, to, t); };
    // Each step starts from the current mRECT: an edge at 0 with target 100 and t = 0.25 goes to
    // 25, then 43.75, so the slide slows as it nears its target.
    const IRECT r(step(mRECT.L, mAnimTargetRECT.L), step(mRECT.T, mAnimTargetRECT.T),
                  step(mRECT.R, mAnimTargetRECT.R), step(mRECT.B, mAnimTargetRECT.B));
    SetRECT(r);
    SetTargetRECT(r);
    SetDirty(false, iplug::kNoValIdx);
}

void UpdateWidgetFrames(IGraphics& g) {
    // The count is read on every step: an update may attach or hide controls.
    for (int i = 0; i < g.NControls(); ++i) {
        IControl* c = g.GetControl(i);
        if (c->IsHidden()) continue;
        if (auto* w = dynamic_cast<Widget*>(c)) w->UpdateFrame();
    }
}

const StyleOwner& ThemeOf(IGraphics& g) {
    // Static, so the returned reference stays valid after the call.
    static const StyleOwner kEmpty;
    const StyleOwner* theme = GetStyleOwner(g);
    return theme ? *theme : kEmpty;
}
