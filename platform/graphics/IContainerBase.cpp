/*
 * Keeps a container's children in a list and hands each to the graphics context, or to a pending
 * list while there is none.
 */
#include "platform/graphics/IContainerBase.h"

#include "platform/graphics/IGraphics.h"

namespace iplug::igraphics {

IContainerBase::IContainerBase(const IRECT& bounds, int paramIdx, IActionFunction actionFunc)
    : IControl(bounds, paramIdx, std::move(actionFunc)) {}

IContainerBase::~IContainerBase() {
    // Children that never reached a context belong to nobody else.
    for (Pending& p : mPending) delete p.control;
}

IControl* IContainerBase::AddChildControl(IControl* child, int ctrlTag, const char* group) {
    if (!child) return nullptr;
    mChildren.push_back(child);
    if (IGraphics* ui = GetUI())
        ui->AttachControl(child, ctrlTag, group);
    else
        mPending.push_back({child, ctrlTag, group ? group : ""});
    // Only hiding is passed on: a child already hidden stays so in a visible container.
    if (IsHidden()) child->Hide(true);
    return child;
}

IControl* IContainerBase::GetChild(int index) const {
    if (index < 0 || index >= NChildren()) return nullptr;
    return mChildren[static_cast<size_t>(index)];
}

void IContainerBase::Hide(bool hide) {
    IControl::Hide(hide);
    // Children take the container's state, so showing it also reveals a child that was hidden on
    // its own.
    for (IControl* child : mChildren) child->Hide(hide);
}

void IContainerBase::Draw(IGraphics&) {}

} // namespace iplug::igraphics
