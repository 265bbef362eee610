#include "platform/window/X11Presenter.h"

#include "platform/file/PlatformPath.h"
#include "platform/graphics/IGraphics.h"
#include "platform/window/DesktopLauncher.h"
#include "platform/window/DialogWindow.h"
#include "platform/window/PopupMenuWindow.h"
#include "platform/window/SaveFileName.h"
#include "platform/window/TextEntryField.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform::window {

using namespace iplug::igraphics;

X11Presenter::X11Presenter(X11Connection& connection, XId editorWindow, IViewServices& view)
    : mConnection(connection), mEditorWindow(editorWindow), mView(view) {}

X11Presenter::~X11Presenter() = default;

float X11Presenter::Scale() const {
    return mGraphics ? mGraphics->GetDrawScale() : 1.f;
}

bool X11Presenter::ButtonHeld() const {
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(mConnection.Dpy(), mEditorWindow, &root, &child, &rx, &ry, &wx, &wy, &mask);
    return (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
}

IPopupChoice X11Presenter::ShowPopupMenu(IPopupMenu& menu, const IRECT& windowRect) {
    if (mTextEntry && mGraphics) mGraphics->CancelTextEntry();
    const bool held = ButtonHeld();
    const PopupMenuResult r =
        RunPopupMenu(mConnection, mEditorWindow, menu, windowRect, Scale(), held);
    if (held && (r.releaseConsumed || !ButtonHeld())) mView.NoteReleaseDuringModal();
    return r.choice;
}

void X11Presenter::CreateTextEntry(const IText& style, const IRECT& windowRect,
                                   const std::string& initialText) {
    RemoveTextEntry();
    mTextEntry =
        std::make_unique<TextEntryField>(mConnection, mEditorWindow, windowRect, style, initialText,
                                         [this](bool ok) { TextEntryDone(ok); });
}

void X11Presenter::TextEntryDone(bool confirmed) {
    if (!mTextEntry) return;
    if (!mGraphics) {
        RemoveTextEntry();
        return;
    }
    // Both calls come back to RemoveTextEntry, which retires the field.
    if (confirmed) {
        const std::string text = mTextEntry->Text();
        mGraphics->CompleteTextEntry(text.c_str());
    } else {
        mGraphics->CancelTextEntry();
    }
    if (mTextEntry) RemoveTextEntry(); // the context had forgotten the entry
}

void X11Presenter::RemoveTextEntry() {
    if (!mTextEntry) return;
    // This may run inside the field's own event handler: the window goes now,
    // the object once the event is over.
    mTextEntry->Close();
    mClosed.push_back(std::move(mTextEntry));
}

void X11Presenter::Collect() {
    mClosed.clear();
}

void X11Presenter::OnEditorPress(int x, int y) {
    if (mTextEntry && !mTextEntry->Contains(x, y)) TextEntryDone(false);
}

bool X11Presenter::HandleKey(const KeyInput& key) {
    if (!mTextEntry) return false;
    mTextEntry->HandleKey(key);
    return true;
}

bool X11Presenter::IsTextEntryOpen() const {
    return mTextEntry && mTextEntry->IsOpen();
}

std::string X11Presenter::TextEntryText() const {
    return mTextEntry ? mTextEntry->Text() : std::string();
}

std::string X11Presenter::PromptForFile(EFileAction action, const std::string& fileName,
                                        const std::string& startDir, const std::string& ext) {
    // Every caller saves into a folder of its own with a fixed extension, so
    // the prompt asks for the name only.
    if (action != EFileAction::Save) return "";
    DialogSpec spec;
    spec.caption = "Save";
    spec.hasField = true;
    spec.fieldText = fileName;
    spec.fieldSuffix = ext.empty() ? "" : "." + ext;
    spec.buttons = {"Save", "Cancel"};
    spec.defaultButton = 0;
    spec.cancelButton = 1;
    const std::string where = "Save in " + RevealTarget(startDir, false);
    spec.text = where;
    while (true) {
        const DialogResult r = RunDialog(mConnection, mEditorWindow, spec, Scale());
        if (r.button != 0) return "";
        std::string problem;
        const std::string name = SaveFileName(r.fieldText, ext, problem);
        if (name.empty() && problem.empty()) return "";
        if (!problem.empty()) {
            spec.text = where + "\n" + problem;
            spec.fieldText = r.fieldText;
            continue;
        }
        std::string dir = startDir;
        if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
        // An existing file is replaced only when the user says so; No goes
        // back to the name.
        std::error_code error;
        if (std::filesystem::exists(platform::ToSystemPath(dir + name), error) &&
            ShowMessageBox("Replace " + name + "?", "Replace File", EMsgBoxType::YesNo) !=
                EMsgBoxResult::Yes) {
            spec.text = where;
            spec.fieldText = r.fieldText;
            continue;
        }
        return dir + name;
    }
}

EMsgBoxResult X11Presenter::ShowMessageBox(const std::string& text, const std::string& caption,
                                           EMsgBoxType type) {
    DialogSpec spec;
    spec.caption = caption;
    spec.text = text;
    std::vector<EMsgBoxResult> results;
    switch (type) {
    case EMsgBoxType::OK:
        spec.buttons = {"OK"};
        results = {EMsgBoxResult::OK};
        break;
    case EMsgBoxType::OKCancel:
        spec.buttons = {"OK", "Cancel"};
        results = {EMsgBoxResult::OK, EMsgBoxResult::Cancel};
        break;
    case EMsgBoxType::YesNo:
        spec.buttons = {"Yes", "No"};
        results = {EMsgBoxResult::Yes, EMsgBoxResult::No};
        break;
    case EMsgBoxType::YesNoCancel:
        spec.buttons = {"Yes", "No", "Cancel"};
        results = {EMsgBoxResult::Yes, EMsgBoxResult::No, EMsgBoxResult::Cancel};
        break;
    }
    spec.defaultButton = 0;
    spec.cancelButton = static_cast<int>(results.size()) - 1;
    const DialogResult r = RunDialog(mConnection, mEditorWindow, spec, Scale());
    const int i = std::clamp(r.button, 0, static_cast<int>(results.size()) - 1);
    return results[static_cast<size_t>(i)];
}

bool X11Presenter::OpenURL(const std::string& url) {
    return !url.empty() && LaunchDetached(OpenCommand(url));
}

bool X11Presenter::RevealPath(const std::string& path, bool select) {
    return !path.empty() && LaunchDetached(OpenCommand(RevealTarget(path, select)));
}

void X11Presenter::HideMouseCursor(bool hide, bool lock) {
    mView.HideCursor(hide, lock);
}

bool X11Presenter::RequestResize(const iplug::igraphics::IResizeRequest& request) {
    return mView.RequestResize(request);
}

} // namespace platform::window
