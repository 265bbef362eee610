/*
 * Serves the graphics context's requests for menus, typed values, dialogs and the shell with
 * Windows' own means. Menus and dialogs run inside Modal, which raises mModalDepth so that the
 * view can skip its ticks meanwhile. A text field is not modal: CreateTextEntry returns at once,
 * and the answer comes later through TextEntryDone to the context. Cursor and resize requests go
 * back to the view.
 */
#include "platform/window/win32/Win32Presenter.h"

#include "platform/graphics/IGraphics.h"
#include "platform/window/SaveFileName.h"
#include "platform/window/win32/Win32Dialogs.h"
#include "platform/window/win32/Win32Menu.h"
#include "platform/window/win32/Win32Shell.h"
#include "platform/window/win32/Win32TextEntry.h"

#include <windows.h>

namespace platform::window {

using namespace iplug::igraphics;

Win32Presenter::Win32Presenter(HWND editorWindow, IWin32ViewServices& view)
    : mEditorWindow(editorWindow), mView(view) {}

// Defined here because the header only declares Win32TextEntry, and destroying the kept field
// needs the complete type.
Win32Presenter::~Win32Presenter() = default;

float Win32Presenter::Scale() const {
    return mGraphics ? mGraphics->GetDrawScale() : 1.f;
}

// An open field is cancelled through the context before the menu's nested loop starts, so the menu
// does not open over a half-typed value.
IPopupChoice Win32Presenter::ShowPopupMenu(IPopupMenu& menu, const IRECT& windowRect) {
    if (mTextEntry.Get() && mGraphics) mGraphics->CancelTextEntry();
    return Modal([&] { return RunNativeMenu(mEditorWindow, menu, windowRect); });
}

// The callback may hold this, since the field belongs to mTextEntry and goes with the presenter at
// the latest.
void Win32Presenter::CreateTextEntry(const IText& style, const IRECT& windowRect,
                                     const std::string& initialText) {
    mTextEntry.Open(std::make_unique<Win32TextEntry>(mEditorWindow, windowRect, style, Scale(),
                                                     initialText,
                                                     [this](bool ok) { TextEntryDone(ok); }));
}

void Win32Presenter::TextEntryDone(bool confirmed) {
    mTextEntry.Done(mGraphics, confirmed);
}

void Win32Presenter::RemoveTextEntry() {
    mTextEntry.Remove();
}

void Win32Presenter::Collect() {
    mTextEntry.Collect();
}

void Win32Presenter::OnEditorPress(int x, int y) {
    mTextEntry.OnEditorPress(mGraphics, x, y);
}

bool Win32Presenter::HandleKey(const KeyInput& key) {
    return mTextEntry.HandleKey(key);
}

bool Win32Presenter::IsTextEntryOpen() const {
    return mTextEntry.IsOpen();
}

std::string Win32Presenter::TextEntryText() const {
    return mTextEntry.Text();
}

// Null for an edit control other than the field's own. The brush stays the field's property, so
// the caller must not delete it.
void* Win32Presenter::TextEntryColour(void* dc, HWND control) const {
    const Win32TextEntry* field = mTextEntry.Get();
    if (!field || field->Handle() != control) return nullptr;
    return field->Colour(dc);
}

std::string Win32Presenter::PromptForFile(EFileAction action, const std::string& fileName,
                                          const std::string& startDir, const std::string& ext) {
    // Every caller saves into a folder of its own with a fixed extension, so
    // the prompt asks for the name only.
    if (action != EFileAction::Save) return "";
    // A copy for the title alone: "C:/Presets" is shown as "C:\Presets", while startDir goes on
    // unchanged.
    std::string shownDir = startDir;
    for (char& c : shownDir)
        if (c == '/') c = '\\';
    return ChooseSaveFile(
        startDir, ext, fileName, "Save in " + shownDir,
        [&](const std::string& text, std::string& typed) {
            const NamePromptResult r = Modal([&] {
                return RunNamePrompt(mEditorWindow, "Save", text, typed,
                                     ext.empty() ? "" : "." + ext);
            });
            // Written back on cancel too; r.confirmed alone tells whether the name counts.
            typed = r.name;
            return r.confirmed;
        },
        [&](const std::string& name) {
            // An answer other than Yes refuses the replacement. ShowMessageBox counts its own
            // modal depth, so no Modal is needed here.
            return ShowMessageBox("Replace " + name + "?", "Replace File", EMsgBoxType::YesNo) ==
                   EMsgBoxResult::Yes;
        });
}

EMsgBoxResult Win32Presenter::ShowMessageBox(const std::string& text, const std::string& caption,
                                             EMsgBoxType type) {
    return Modal([&] { return RunMessageBox(mEditorWindow, text, caption, type); });
}

bool Win32Presenter::OpenURL(const std::string& url) {
    return !url.empty() && ShellOpen(url);
}

bool Win32Presenter::RevealPath(const std::string& path, bool select) {
    return RevealInExplorer(path, select);
}

void Win32Presenter::HideMouseCursor(bool hide, bool lock) {
    mView.HideCursor(hide, lock);
}

bool Win32Presenter::RequestResize(const IResizeRequest& request) {
    return mView.RequestResize(request);
}

} // namespace platform::window
