// The plug-in's editor hooks with a registered editor factory: the context at
// the stored size, capture switched on, the editor attached under tag 0, and
// host-side parameter changes (not the editor's own) passed on to it.
#include "platform/graphics/IGraphics.h"
#include "plugin/shell/EditorFactory.h"
#include "tests/plugin/support/PluginFixture.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

using iplug::igraphics::IControl;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;

// Stands in for the editor: records the parameters it is told about.
class RecordingEditor : public IControl, public PluginEditor {
public:
    RecordingEditor(VuskPlugin& plugin) : IControl(IRECT(0, 0, 644, 486)), plugin(plugin) {}
    void Draw(IGraphics&) override {}
    void UpdateKnobsForParam(int paramIdx) override { updated.push_back(paramIdx); }

    VuskPlugin& plugin;
    std::vector<int> updated;
};

IControl* MakeRecordingEditor(VuskPlugin& plugin, IGraphics&) {
    return new RecordingEditor(plugin);
}

class EditorHooks : public PluginFixture {
protected:
    EditorHooks() { SetEditorFactory(&MakeRecordingEditor); }
    ~EditorHooks() override { SetEditorFactory(nullptr); }

    // Opens the editor as the window glue does.
    std::unique_ptr<IGraphics> Open() {
        std::unique_ptr<IGraphics> g(plugin->CreateGraphics());
        if (!g) return g;
        plugin->SetUI(g.get());
        plugin->LayoutUI(g.get());
        return g;
    }
    void Close(std::unique_ptr<IGraphics>& g) {
        plugin->SetUI(nullptr);
        g.reset();
    }
    RecordingEditor* Editor(IGraphics& g) {
        return dynamic_cast<RecordingEditor*>(g.GetControlWithTag(0));
    }
};

TEST_F(EditorHooks, ContextAtTheStoredScale) {
    struct Case {
        const char* percent; // null: no setting
        int width, height;
    };
    const Case cases[] = {
        {nullptr, 644, 486},  {"150", 966, 729},   {"200", 1288, 972}, {"5", 644, 486},
        {"abc", 644, 486},    {"1001", 644, 486},  {"-150", 644, 486}, {"", 644, 486},
        {"150abc", 966, 729}, {"300", 1932, 1458},
    };
    Make();
    for (const Case& c : cases) {
        if (c.percent) plugin->SetSetting("ui_size_percent", c.percent);
        std::unique_ptr<IGraphics> g(plugin->CreateGraphics());
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->Width(), 644) << (c.percent ? c.percent : "none");
        EXPECT_EQ(g->Height(), 486);
        EXPECT_EQ(g->WindowWidth(), c.width) << (c.percent ? c.percent : "none");
        EXPECT_EQ(g->WindowHeight(), c.height) << (c.percent ? c.percent : "none");
    }
}

TEST_F(EditorHooks, WithoutAFactoryNoContextIsMade) {
    Make();
    SetEditorFactory(nullptr);
    EXPECT_EQ(plugin->CreateGraphics(), nullptr);
}

TEST_F(EditorHooks, LayoutRestartsCaptureAndAttachesTheEditorUnderTagZero) {
    Make();
    plugin->mFx.captureWritePos = 77;
    plugin->mScopeWritePos = 4096;
    auto g = Open();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(plugin->mFx.captureWritePos, 0);
    EXPECT_EQ(plugin->mScopeWritePos, 0);
    EXPECT_EQ(plugin->mFx.captureEnabled, 1);
    EXPECT_TRUE(plugin->mScopeCapture);
    RecordingEditor* editor = Editor(*g);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(&editor->plugin, plugin.get());
    Process(256);
    EXPECT_EQ(plugin->mScopeWritePos, 256);
    Close(g);
}

TEST_F(EditorHooks, HostSideChangesReachTheEditorTheEditorsOwnDoNot) {
    Make();
    auto g = Open();
    RecordingEditor* editor = Editor(*g);
    ASSERT_NE(editor, nullptr);
    plugin->OnParamChangeUI(3, iplug::kHost);
    plugin->OnParamChangeUI(5, iplug::kUI);
    plugin->OnParamChangeUI(7, iplug::kPresetRecall);
    EXPECT_EQ(editor->updated, (std::vector<int>{3, 7}));

    // A restore tells the editor of every host parameter.
    iplug::IByteChunk chunk;
    plugin->SerializeState(chunk);
    editor->updated.clear();
    EXPECT_GT(plugin->UnserializeState(chunk, 0), 0);
    EXPECT_EQ(editor->updated.size(), static_cast<size_t>(plugin->NParams()));
    Close(g);

    // With the editor closed nothing is called.
    plugin->OnParamChangeUI(3, iplug::kHost);
}

} // namespace
