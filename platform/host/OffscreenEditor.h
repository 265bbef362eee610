#pragma once
// A plug-in's editor opened without a window, across the module boundary:
// the view from createView("editor") driven through our IOffscreenEditor
// extension. For snapshots of a built module's editor and for tests on
// machines without a display.
//
//   auto editor = vst3host::OffscreenEditor::Open(*plugin, 2.0f, &error);
//   editor->Frame();
//   editor->Click(100, 40);                  // unscaled editor units
//   vst3::OffscreenImage image = editor->Image();
//
// Everything is for the thread that created the plug-in (its ui thread). The
// view holds a reference on the plug-in, so the editor and the Plugin may go
// in either order.

#include "platform/host/Vst3Plugin.h"
#include "platform/vst3/abi/OffscreenEditor.h"
#include "platform/vst3/abi/PlugView.h"

#include <memory>
#include <string>

namespace vst3host {

class OffscreenEditor {
public:
    // Opens the editor at scale (0 or less: the plug-in's stored scale). Null
    // (and *error, when given) when the plug-in offers no editor view, the
    // view does not answer IOffscreenEditor, or the editor cannot be opened.
    static std::unique_ptr<OffscreenEditor> Open(Plugin& plugin, float scale, std::string* error);
    // Closes the editor and releases the view.
    ~OffscreenEditor();
    OffscreenEditor(const OffscreenEditor&) = delete;
    OffscreenEditor& operator=(const OffscreenEditor&) = delete;

    // One display frame; true when any pixel was redrawn.
    bool Frame();
    // The plug-in's idle work (host-side parameter changes reach the editor).
    void Idle();
    void MouseDown(float x, float y);
    void MouseUp(float x, float y);
    // With the button held, a drag.
    void MouseMove(float x, float y);
    void Click(float x, float y);
    // Valid until the next call.
    vst3::OffscreenImage Image() const;
    // The view's size in pixels.
    int Width() const { return Image().width; }
    int Height() const { return Image().height; }

    vst3::IPlugView* View() const { return mView; }

private:
    OffscreenEditor(vst3::IPlugView* view, vst3::IOffscreenEditor* editor)
        : mView(view), mEditor(editor) {}

    vst3::IPlugView* mView;
    vst3::IOffscreenEditor* mEditor;
};

} // namespace vst3host
