// The test plug-in's editor opened without a window through the host
// library: drawn at a scale, driven by the mouse with every edit reaching the
// host; one view per instance; and a view that outlives the host's hold on
// the plug-in.

#include "tests/platform/host/TestPluginFixture.h"

#include "platform/host/OffscreenEditor.h"

#include <cstdint>
#include <cstring>

using namespace vst3;
using vst3host::ComponentHandler;
using vst3host::OffscreenEditor;

namespace {

// Straight red, green, blue of a premultiplied pixel at (x, y).
struct Rgb {
    int r, g, b;
};
Rgb PixelAt(const OffscreenImage& image, int x, int y) {
    uint32_t p = 0;
    std::memcpy(&p, image.data + y * image.stride + x * 4, 4);
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
}

using OffscreenEditorTest = TestPluginTest;

TEST_F(OffscreenEditorTest, OpensAtAScaleAndTakesTheMouse) {
    for (float scale : {1.0f, 2.0f}) {
        std::string error;
        auto editor = OffscreenEditor::Open(*plugin, scale, &error);
        ASSERT_NE(editor, nullptr) << error;
        EXPECT_TRUE(editor->Frame());
        EXPECT_FALSE(editor->Frame()) << "nothing changed, nothing redrawn";
        const OffscreenImage image = editor->Image();
        EXPECT_EQ(image.width, static_cast<int>(200 * scale));
        EXPECT_EQ(image.height, static_cast<int>(80 * scale));
        // Level 1 of 2: the bar's filled half, then its empty half.
        const Rgb filled =
            PixelAt(image, static_cast<int>(40 * scale), static_cast<int>(40 * scale));
        EXPECT_EQ(filled.r, 240);
        EXPECT_EQ(filled.g, 160);
    }

    std::string error;
    auto editor = OffscreenEditor::Open(*plugin, 1.0f, &error);
    ASSERT_NE(editor, nullptr) << error;
    editor->Frame();
    plugin->Handler().calls.clear();
    editor->MouseDown(100, 40);
    editor->MouseMove(145, 40);
    editor->MouseUp(145, 40);
    const auto& calls = plugin->Handler().calls;
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front().kind, ComponentHandler::Kind::Begin);
    EXPECT_EQ(calls.back().kind, ComponentHandler::Kind::End);
    EXPECT_EQ(calls[calls.size() - 2].kind, ComponentHandler::Kind::Perform);
    EXPECT_NEAR(calls[calls.size() - 2].value, (145.0 - 10.0) / 180.0, 1e-6);
    EXPECT_TRUE(editor->Frame());
}

TEST_F(OffscreenEditorTest, OneEditorViewPerInstance) {
    IPlugView* first = plugin->Controller()->createView(kViewTypeEditor);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(plugin->Controller()->createView(kViewTypeEditor), nullptr);
    std::string error;
    EXPECT_EQ(OffscreenEditor::Open(*plugin, 1.0f, &error), nullptr);
    EXPECT_FALSE(error.empty());
    first->release();
    // Once the first is gone the next may come.
    auto editor = OffscreenEditor::Open(*plugin, 1.0f, &error);
    ASSERT_NE(editor, nullptr) << error;
    // A view open offscreen does not also go into a window.
    EXPECT_EQ(editor->View()->attached(reinterpret_cast<void*>(1), kPlatformTypeX11EmbedWindowID),
              kResultFalse);
}

TEST_F(OffscreenEditorTest, TheViewKeepsThePlugInAliveUntilItGoes) {
    std::string error;
    auto editor = OffscreenEditor::Open(*plugin, 1.0f, &error);
    ASSERT_NE(editor, nullptr) << error;
    editor->Frame();
    // The host lets go of the plug-in first (terminate and release).
    plugin.reset();
    editor->Click(60, 40);
    editor->Idle();
    EXPECT_TRUE(editor->Frame());
    editor.reset();

    // The same with a view that was never opened.
    plugin = vst3host::Plugin::Create(*module, TestPluginCid().bytes, &error);
    ASSERT_NE(plugin, nullptr) << error;
    IPlugView* view = plugin->Controller()->createView(kViewTypeEditor);
    ASSERT_NE(view, nullptr);
    plugin.reset();
    EXPECT_EQ(view->release(), 0u);
}

} // namespace
