#pragma once
// IControl: one element of the editor. It draws itself into its mRECT, takes the
// mouse inside mTargetRECT, and may be linked to one host parameter. Controls are
// owned by the IGraphics context they are attached to and live as long as it.
// Every call happens on the user-interface thread.

#include "platform/graphics/IGraphicsStructs.h"
#include "platform/plug/IEditorDelegate.h"

#include <vector>

namespace iplug::igraphics {

class IGraphics;
class IPopupMenu;

class IControl {
public:
    IControl(const IRECT& bounds, int paramIdx = kNoParameter,
             IActionFunction actionFunc = nullptr);
    virtual ~IControl();
    IControl(const IControl&) = delete;
    IControl& operator=(const IControl&) = delete;

    // Input, in unscaled coordinates. The defaults do nothing, except the
    // mouse-over pair (sets/clears mMouseIsOver and redraws) and OnDropMultiple
    // (passes the first path to OnDrop).
    virtual void OnMouseDown(float x, float y, const IMouseMod& mod);
    virtual void OnMouseUp(float x, float y, const IMouseMod& mod);
    virtual void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod);
    virtual void OnMouseDblClick(float x, float y, const IMouseMod& mod);
    virtual void OnMouseOver(float x, float y, const IMouseMod& mod);
    virtual void OnMouseOut();
    virtual void OnMouseWheel(float x, float y, const IMouseMod& mod, float d);
    virtual void OnTextEntryCompletion(const char* str, int valIdx);
    virtual void OnPopupMenuSelection(IPopupMenu* selectedMenu, int valIdx);
    virtual void OnDrop(const char* str);
    virtual void OnDropMultiple(const std::vector<const char*>& paths);

    // Called after mRECT changed through SetRECT (and by code that moves a control).
    virtual void OnResize();
    // Called once the control is in the context's list; GetUI() is valid here.
    virtual void OnAttached();

    // Draws the control; the clip is mRECT within the area being redrawn.
    virtual void Draw(IGraphics& g) = 0;
    // The part of mRECT that Draw paints fully opaque, whatever lies below
    // (an empty rectangle, the default: none). Controls wholly under such an
    // area of a later control are not drawn, so Draw must not keep state.
    virtual IRECT GetOpaqueRECT() const { return IRECT(); }

    // Default: mTargetRECT contains the point (half-open).
    virtual bool IsHit(float x, float y) const;

    // Marks the control for redrawing. With triggerAction, a linked control first
    // sends its value to the host, the other controls linked to the same
    // parameter take the value and redraw, then the action function runs.
    virtual void SetDirty(bool triggerAction = true, int valIdx = kNoValIdx);
    bool IsDirty() const { return mDirty; }

    // Hiding redraws the area the control covered. Hidden controls neither draw
    // nor take the mouse.
    virtual void Hide(bool hide);
    bool IsHidden() const { return mHide; }

    void SetIgnoreMouse(bool ignore) { mIgnoreMouse = ignore; }
    bool GetIgnoreMouse() const { return mIgnoreMouse; }

    // Normalised value (0-1). Controls here carry one value; valIdx is accepted
    // for the familiar signatures and kNoValIdx means that value.
    virtual void SetValue(double value, int valIdx = 0);
    double GetValue(int valIdx = 0) const;
    void SetParamIdx(int paramIdx, int valIdx = 0);
    int GetParamIdx(int valIdx = 0) const;
    bool IsLinkedToParam() const { return mParamIdx > kNoParameter; }

    // A value the user typed or chose outside a drag: sets it and, through
    // SetDirty with action, sends it. A linked control tells the host inside
    // a begin/end gesture of its own, unless a press on the same parameter has
    // its gesture open. Only a change is sent: the caller calls it only for one.
    void SetValueFromUserInput(double value, int valIdx = kNoValIdx);

    void SetActionFunction(IActionFunction func) { mActionFunc = std::move(func); }
    IActionFunction GetActionFunction() const { return mActionFunc; }

    const IRECT& GetRECT() const { return mRECT; }
    const IRECT& GetTargetRECT() const { return mTargetRECT; }
    // mRECT = r, mouse-over cleared, OnResize.
    void SetRECT(const IRECT& r);
    // mTargetRECT = r, mouse-over cleared.
    void SetTargetRECT(const IRECT& r);
    void SetTargetAndDrawRECTs(const IRECT& r);

    int GetTag() const { return mTag; }
    const char* GetGroup() const { return mGroup.c_str(); }
    // Null until attached; a control may live without a delegate.
    IGraphics* GetUI() const { return mGraphics; }
    IEditorDelegate* GetDelegate() const { return mDelegate; }

    IRECT mRECT;
    IRECT mTargetRECT;
    bool mMouseIsOver = false;
    bool mDblAsSingleClick = false; // a quick second press is a press, not a double click

private:
    friend class IGraphics;

    IActionFunction mActionFunc;
    IGraphics* mGraphics = nullptr;
    IEditorDelegate* mDelegate = nullptr;
    std::string mGroup;
    int mTag = kNoTag;
    int mParamIdx = kNoParameter;
    double mValue = 0.0;
    bool mDirty = true;
    bool mHide = false;
    bool mIgnoreMouse = false;
    IRECT mLastDrawnRECT; // where the last frame painted it, so moves leave no trace
};

} // namespace iplug::igraphics
