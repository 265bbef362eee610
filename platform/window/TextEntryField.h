#pragma once
// The text entry field: a child window over the editor at the rectangle the
// control asked for, drawn in the control's text style, with a caret and a
// selection. Most Linux hosts forward no keys to a plug-in view, so the field
// takes the X input focus while it is open and gives it back when it closes;
// keys the host does forward reach it through the view.
//
// Enter confirms, Escape and the loss of the focus cancel. The field reports
// through done(confirmed); the presenter then closes it.
//
// [ui thread]

#include "platform/graphics/IGraphicsStructs.h"
#include "platform/window/LineEdit.h"
#include "platform/window/X11Connection.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::window {

class PanelCanvas;

class TextEntryField final : public X11EventSink {
public:
    TextEntryField(X11Connection& connection, XId parent, const iplug::igraphics::IRECT& rect,
                   const iplug::igraphics::IText& style, const std::string& text,
                   std::function<void(bool confirmed)> done);
    ~TextEntryField();

    const std::string& Text() const { return mEdit.Text(); }
    void HandleKey(const KeyInput& key);
    // Destroys the window and gives the focus back; the object may be freed later.
    void Close();
    bool IsOpen() const { return mWindow != 0; }
    // True when window pixel (x, y) of the parent lies inside the field.
    bool Contains(int x, int y) const;

    void HandleXEvent(const _XEvent& event) override;

private:
    void Redraw();
    int OffsetAt(float x);

    X11Connection& mConnection;
    XId mParent;
    XId mWindow = 0;
    XId mPreviousFocus = 0;
    int mX, mY, mW, mH;
    iplug::igraphics::IText mStyle;
    LineEdit mEdit;
    std::function<void(bool)> mDone;
    std::unique_ptr<PanelCanvas> mCanvas;
    float mScroll = 0.f;
    bool mSelecting = false;
};

} // namespace platform::window
