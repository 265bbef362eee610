#pragma once
// The editor lives outside the plug-in shell (ui/editor builds on the shell,
// never the other way round). The module that carries an editor registers
// its factory here while it loads; without one the plug-in makes no graphics
// context, so hosts are offered no editor.
//
//     // in the bundle's editor unit:
//     const bool kRegistered = (SetEditorFactory(&MakeEditor), true);
//
// Everything here is [ui thread], apart from the registration during load.

namespace iplug::igraphics {
class IControl;
class IGraphics;
} // namespace iplug::igraphics

class VuskPlugin;

// What the shell asks of the attached editor (the control with tag 0).
class PluginEditor {
public:
    // The host parameter changed on the host's side (automation, host edits,
    // restores): highlight the knobs that show it.
    virtual void UpdateKnobsForParam(int paramIdx) = 0;

protected:
    ~PluginEditor() = default;
};

// Makes the editor control for the plug-in in its open graphics context; the
// shell attaches it under tag 0 and the context owns it from then on. The
// control should also be a PluginEditor.
using EditorFactory = iplug::igraphics::IControl* (*)(VuskPlugin& plugin,
                                                      iplug::igraphics::IGraphics& graphics);

// Registers (or, with null, removes) the factory of every instance's editor.
void SetEditorFactory(EditorFactory factory);
EditorFactory GetEditorFactory();
