// The plug-in's editor hooks: the graphics context at the stored size, the
// capture switches, the editor from the registered factory, and host-side
// parameter changes passed on to it.
#include "plugin/services/UserSettings.h"
#include "plugin/shell/EditorFactory.h"
#include "plugin/shell/VuskPlugin.h"

#if ORVAT_PLUGIN_EDITOR
#include "platform/graphics/IGraphics.h"
#endif

namespace {
// Written while the module loads, before any host thread can open an editor.
EditorFactory gEditorFactory = nullptr;
} // namespace

void SetEditorFactory(EditorFactory factory) {
    gEditorFactory = factory;
}

EditorFactory GetEditorFactory() {
    return gEditorFactory;
}

iplug::IGraphics* VuskPlugin::CreateGraphics() {
#if ORVAT_PLUGIN_EDITOR
    if (!gEditorFactory) return nullptr;
    const float scale = EditorScaleFromSetting(GetSetting("ui_size_percent"));
    return iplug::igraphics::MakeGraphics(*this, kEditorWidth, kEditorHeight, kEditorFps, scale)
        .release();
#else
    return nullptr;
#endif
}

void VuskPlugin::LayoutUI(iplug::IGraphics* graphics) {
    mFx.captureWritePos = 0;
    mScopeWritePos = 0;
    mFx.captureEnabled = 1;
    mScopeCapture.store(true, std::memory_order_release);
#if ORVAT_PLUGIN_EDITOR
    if (graphics && gEditorFactory)
        graphics->AttachControl(gEditorFactory(*this, *graphics), 0, "");
#else
    (void)graphics;
#endif
}

void VuskPlugin::OnParamChangeUI(int paramIdx, EParamSource source) {
    // The editor's own gestures are not marked: the knob being dragged would
    // light up under the pointer.
    if (source == iplug::kUI) return;
#if ORVAT_PLUGIN_EDITOR
    iplug::IGraphics* ui = GetUI();
    if (!ui) return;
    if (auto* editor = dynamic_cast<PluginEditor*>(ui->GetControlWithTag(0)))
        editor->UpdateKnobsForParam(paramIdx);
#else
    (void)paramIdx;
#endif
}
