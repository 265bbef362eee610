#pragma once
// IEditorDelegate: what the plug-in's editor sees of the plug-in. The editor
// and its widgets hold a pointer of this type (the plug-in object itself), so
// a widget can dynamic_cast it to the plug-in's other bases.
//
// All of it is [ui thread].

#include "platform/plug/IPlugConstants.h"

namespace iplug {

namespace igraphics {
class IGraphics; // the graphics context, from the graphics layer
}
using igraphics::IGraphics;

class IParam;

// What a graphics context offers the plug-in while it exists; the graphics
// layer implements it and registers it with SetEditorView.
class IEditorView {
public:
    // [ui thread] A host parameter changed outside the editor (host edit,
    // automation, restore): set the linked controls to the value and repaint them.
    virtual void UpdateLinkedControls(int paramIdx, double normalizedValue) = 0;

protected:
    ~IEditorView() = default;
};

class IEditorDelegate {
public:
    virtual ~IEditorDelegate() = default;

    // [ui thread] An editor gesture sets the parameter: the value is applied,
    // the host is told (performEdit), then OnParamChange(idx, kUI, -1) and
    // OnParamChangeUI(idx, kUI) run. Indices out of range are ignored.
    virtual void SendParameterValueFromUI(int paramIdx, double normalizedValue) = 0;
    // [ui thread] Bracket a gesture for the host (beginEdit / endEdit).
    virtual void BeginInformHostOfParamChangeFromUI(int paramIdx) = 0;
    virtual void EndInformHostOfParamChangeFromUI(int paramIdx) = 0;

    // [ui thread] Hook: the host or the editor changed a host parameter
    // (editor sends, host-side sets, automation forwarded from the audio thread).
    virtual void OnParamChangeUI(int paramIdx, EParamSource source) {
        (void)paramIdx;
        (void)source;
    }
    // [ui thread] The base passes a parameter's value on to the editor; by
    // default to the registered editor view's linked controls.
    virtual void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized);

    // [ui thread] Hook: the host opens the editor; return the graphics context
    // (null: no editor).
    virtual IGraphics* CreateGraphics() { return nullptr; }
    // [ui thread] Hook: the editor's window is open; attach the controls.
    virtual void LayoutUI(IGraphics* graphics) { (void)graphics; }

    // [ui thread] The open graphics context, or null.
    IGraphics* GetUI() const { return mGraphics; }
    // [ui thread] Set by the window glue when it opens and closes the editor.
    void SetUI(IGraphics* graphics) { mGraphics = graphics; }
    void SetEditorView(IEditorView* view) { mEditorView = view; }

    virtual int NParams() const = 0;
    virtual IParam* GetParam(int paramIdx) = 0;

private:
    IGraphics* mGraphics = nullptr;
    IEditorView* mEditorView = nullptr;
};

} // namespace iplug
