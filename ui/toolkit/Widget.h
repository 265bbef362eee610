#pragma once
// Widget: the base of the editor's own controls. On top of IControl it keeps a
// style key (every theme entry the widget reads is this key plus a suffix), a
// help key (its hover-help text), a handler for files dropped on it, the target
// of its slide animation, and a per-frame update hook that the editor's refresh
// runs on every visible widget.
//
// Widgets belong to the graphics context's control list and live as long as
// the editor window. [ui thread] only.

#include "platform/graphics/IControl.h"
#include "platform/graphics/IGraphics.h"

#include <functional>
#include <string>

// The toolkit draws with the graphics layer's value types throughout.
using iplug::igraphics::EAlign;
using iplug::igraphics::EVAlign;
using iplug::igraphics::IActionFunction;
using iplug::igraphics::IBlend;
using IColor = iplug::igraphics::IColor; // the same alias as the theme store's
using iplug::igraphics::IColorStop;
using iplug::igraphics::IControl;
using iplug::igraphics::IFillOptions;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IMouseMod;
using iplug::igraphics::IPattern;
using iplug::igraphics::IRECT;
using iplug::igraphics::IStrokeOptions;
using iplug::igraphics::ISVG;
using iplug::igraphics::IText;
using iplug::igraphics::IVec2;

class StyleOwner;

class Widget : public IControl {
public:
    // IControl(bounds, no parameter, actionFunc): mRECT and mTargetRECT are both
    // bounds. A widget bound to a parameter sets the host index afterwards
    // (IControl::SetParamIdx).
    Widget(const IRECT& bounds, std::function<void(IControl*)> actionFunc);
    ~Widget() override;

    // Calls mDropFunc(str) when a handler is set; otherwise nothing happens.
    void OnDrop(const char* str) override;
    // Passes both arguments on to IControl::SetDirty: with triggerAction a linked
    // widget sends its value and the action function runs; without, it only
    // repaints.
    void SetDirty(bool triggerAction = true, int valIdx = iplug::kNoValIdx) override;

    // Once per display frame while the widget is not hidden. Overrides compare
    // what they last drew with what they would draw now and mark themselves
    // dirty only when it differs, so an editor at rest redraws nothing.
    virtual void UpdateFrame();
    // The key of the widget's hover-help text (a copy of mHelpKey here).
    virtual std::string GetHelpKey() const;
    void SetHelpKey(std::string key);

    // One step of the slide animation towards mAnimTargetRECT: each edge moves
    // by the fraction t (0..1) of its distance; draw and mouse rectangles both
    // take the result, and the widget repaints without firing its action.
    // mAnimTargetRECT stays, so repeated steps converge on it.
    void StepAnimation(float t);

    std::function<void(const char*)> mDropFunc; // empty: drops do nothing
    std::string mStyleKey;                      // theme entries are this key + a suffix
    IRECT mAnimTargetRECT;                      // all zero until the editor sets it
    std::string mHelpKey;                       // empty: no help text of its own
};

// Runs UpdateFrame, in attach order, on every Widget of the context's control
// list that is not hidden: the display tick of the editor's refresh (and of
// the tests). Controls that are not Widgets are skipped.
void UpdateWidgetFrames(IGraphics& g);

// The theme store behind the context, or an empty store when the context has
// none (no delegate, or a delegate that is not the plug-in): every lookup then
// gives its fallback.
const StyleOwner& ThemeOf(IGraphics& g);
