// Compiled into each plug-in module where the window layer builds (the bundle
// function links it): makes the X11 view the module's editor view. It only
// stores a function pointer while the module loads, so loading still touches
// no display and starts no thread.

#include "platform/vst3/EditorViewFactory.h"
#include "platform/window/PlugEditorBinding.h"

namespace {
[[maybe_unused]] const bool gRegistered =
    (vst3::SetEditorViewFactory(&platform::window::CreateEditorView), true);
} // namespace
