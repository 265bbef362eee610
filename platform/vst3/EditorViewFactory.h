#pragma once
// Where the module's editor views come from. This layer knows no window
// system: the window layer registers the function that makes its views (each
// bundle that has a window compiles that registration in), and the component
// asks it in createView. A module without one offers no view.

#include "platform/plug/IEditorDelegate.h"
#include "platform/vst3/abi/PlugView.h"

#include <functional>

namespace vst3 {

// The host context the instance holds now: null before initialize and once
// terminated (the host may destroy it then, so the view keeps no copy).
using HostContextSource = std::function<FUnknown*()>;

// [ui thread] A new view of plug's editor with one reference, or null.
// hostContext (may be empty) gives the host context whenever the view needs
// it; onIdle is the plug-in's idle work, for the view's timer. The view holds
// a reference on owner (the component that plug belongs to; may be null)
// until it is destroyed, and runs onEnd (may be empty) when it is gone.
using EditorViewFactory = IPlugView* (*)(iplug::IEditorDelegate& plug,
                                         HostContextSource hostContext,
                                         std::function<void()> onIdle, FUnknown* owner,
                                         std::function<void()> onEnd);

// [any thread] Makes factory (null: none) the module's source of editor views.
void SetEditorViewFactory(EditorViewFactory factory);
// [any thread] The registered factory; null when there is none.
EditorViewFactory GetEditorViewFactory();

} // namespace vst3
