/*
 * Obtains a plug-in view and its windowless interface in Open, then forwards frames, idle work and
 * mouse input to that interface. An object exists only once openOffscreen has succeeded, so the
 * other methods use both pointers without a null check. It owns one reference on each of the two
 * interfaces, and the destructor closes the editor before giving them back.
 */
#include "platform/host/OffscreenEditor.h"

namespace vst3host {

namespace {
void Fail(std::string* error, const char* text) {
    if (error) *error = text;
}
} // namespace

std::unique_ptr<OffscreenEditor> OffscreenEditor::Open(Plugin& plugin, float scale,
                                                       std::string* error) {
    if (!plugin.Controller()) {
        Fail(error, "the plug-in has no edit controller");
        return nullptr;
    }
    vst3::IPlugView* view = plugin.Controller()->createView(vst3::kViewTypeEditor);
    if (!view) {
        Fail(error, "the plug-in offers no editor view");
        return nullptr;
    }
    void* face = nullptr;
    // A successful query adds a reference of its own, so the later failure path releases both
    // interfaces while this one has only the view to release.
    if (view->queryInterface(vst3::IOffscreenEditor::iid.bytes, &face) != vst3::kResultOk ||
        !face) {
        view->release();
        Fail(error, "the editor view cannot open without a window");
        return nullptr;
    }
    auto* editor = static_cast<vst3::IOffscreenEditor*>(face);
    if (editor->openOffscreen(scale) != vst3::kResultOk) {
        editor->release();
        view->release();
        Fail(error, "the editor did not open");
        return nullptr;
    }
    return std::unique_ptr<OffscreenEditor>(new OffscreenEditor(view, editor));
}

OffscreenEditor::~OffscreenEditor() {
    mEditor->closeOffscreen();
    mEditor->release();
    mView->release();
}

bool OffscreenEditor::Frame() {
    vst3::TBool redrawn = 0;
    mEditor->runFrame(&redrawn);
    return redrawn != 0;
}

void OffscreenEditor::Idle() {
    mEditor->runIdle();
}

void OffscreenEditor::MouseDown(float x, float y) {
    mEditor->mouseDown(x, y);
}

void OffscreenEditor::MouseUp(float x, float y) {
    mEditor->mouseUp(x, y);
}

void OffscreenEditor::MouseMove(float x, float y) {
    mEditor->mouseMove(x, y);
}

void OffscreenEditor::Click(float x, float y) {
    MouseDown(x, y);
    MouseUp(x, y);
}

vst3::OffscreenImage OffscreenEditor::Image() const {
    vst3::OffscreenImage image{};
    // A failed call may have written some fields already, so the whole image is reset before Width
    // or Height read it.
    if (mEditor->getImage(&image) != vst3::kResultOk) image = {};
    return image;
}

} // namespace vst3host
