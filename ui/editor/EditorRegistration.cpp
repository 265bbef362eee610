// Compiled into the Orvat module: registers the editor with the plug-in
// shell while the module loads, before any host can open an editor.
#include "plugin/shell/EditorFactory.h"
#include "ui/editor/VuskGUI.h"

namespace {
[[maybe_unused]] const bool kEditorRegistered = (SetEditorFactory(&MakeVuskEditor), true);
} // namespace
