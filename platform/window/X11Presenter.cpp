/*
 * Serves the graphics context's requests for menus, text entry, dialogs, links and resizes on X11.
 * A menu or dialog runs to its end on the shared connection before the call returns, sized by the
 * context's draw scale. Text entry instead stays open across events: the keeper holds the field,
 * and keys, presses and the result pass through it. Cursor and resize requests go straight to the
 * view.
 */
#include "platform/window/X11Presenter.h"

#include "platform/graphics/IGraphics.h"
#include "platform/window/DesktopLauncher.h"
#include "platform/window/DialogWindow.h"
#include "platform/window/PopupMenuWindow.h"
#include "platform/window/SaveFileName.h"
#include "platform/window/TextEntryField.h"

#include <X11/Xlib.h>

#include <algorithm>

namespace platform::window {

using namespace iplug::igraphics;

X11Presenter::X11Presenter(X11Connection& connection, XId editorWindow, IViewServices& view)
    : mConnection(connection), mEditorWindow(editorWindow), mView(view) {}

// Defaulted here, where TextEntryField is complete: the header only forward-declares it, and
// destroying the keeper's field needs the full type.
X11Presenter::~X11Presenter() = default;

float X11Presenter::Scale() const {
    return mGraphics ? mGraphics->GetDrawScale() : 1.f;
}

// Asks the server for the present state instead of relying on events already read. Only buttons 1
// to 3 count, as X reports wheel steps as buttons 4 and 5.
bool X11Presenter::ButtonHeld() const {
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(mConnection.Dpy(), mEditorWindow, &root, &child, &rx, &ry, &wx, &wy, &mask);
    return (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
}

IPopupChoice X11Presenter::ShowPopupMenu(IPopupMenu& menu, const IRECT& windowRect) {
    if (mTextEntry.Get() && mGraphics) mGraphics->CancelTextEntry();
    // Sampled before the menu's loop starts: the press that opened the menu may still be down, and
    // its release may then go to the menu.
    const bool held = ButtonHeld();
    const PopupMenuResult r =
        RunPopupMenu(mConnection, mEditorWindow, menu, windowRect, Scale(), held);
    // Example: the user presses, drags to an item and lets go. held is true and the menu took the
    // release, so the view is told. If the button is still down afterwards, nothing is noted, as
    // its release is yet to come.
    if (held && (r.releaseConsumed || !ButtonHeld())) mView.NoteReleaseDuringModal();
    return r.choice;
}

void X11Presenter::CreateTextEntry(const IText& style, const IRECT& windowRect,
                                   const std::string& initialText) {
    mTextEntry.Open(std::make_unique<TextEntryField>(mConnection, mEditorWindow, windowRect, style,
                                                     initialText,
                                                     [this](bool ok) { TextEntryDone(ok); }));
}

void X11Presenter::TextEntryDone(bool confirmed) {
    mTextEntry.Done(mGraphics, confirmed);
}

void X11Presenter::RemoveTextEntry() {
    mTextEntry.Remove();
}

void X11Presenter::Collect() {
    mTextEntry.Collect();
}

void X11Presenter::OnEditorPress(int x, int y) {
    mTextEntry.OnEditorPress(mGraphics, x, y);
}

bool X11Presenter::HandleKey(const KeyInput& key) {
    return mTextEntry.HandleKey(key);
}

bool X11Presenter::IsTextEntryOpen() const {
    return mTextEntry.IsOpen();
}

std::string X11Presenter::TextEntryText() const {
    return mTextEntry.Text();
}

std::string X11Presenter::PromptForFile(EFileAction action, const std::string& fileName,
                                        const std::string& startDir, const std::string& ext) {
    // Every caller saves into a folder of its own with a fixed extension, so
    // the prompt asks for the name only.
    if (action != EFileAction::Save) return "";
    DialogSpec spec;
    spec.caption = "Save";
    spec.hasField = true;
    // The extension comes without its dot: "wav" puts ".wav" after the field, and an empty one
    // puts nothing there.
    spec.fieldSuffix = ext.empty() ? "" : "." + ext;
    spec.buttons = {"Save", "Cancel"};
    spec.defaultButton = 0;
    spec.cancelButton = 1;
    return ChooseSaveFile(
        startDir, ext, fileName, "Save in " + RevealTarget(startDir, false),
        [&](const std::string& text, std::string& typed) {
            spec.text = text;
            spec.fieldText = typed;
            const DialogResult r = RunDialog(mConnection, mEditorWindow, spec, Scale());
            // typed goes both ways: it fills the field and takes back the edited text, whichever
            // button ended the dialog.
            typed = r.fieldText;
            return r.button == 0;
        },
        [&](const std::string& name) {
            return ShowMessageBox("Replace " + name + "?", "Replace File", EMsgBoxType::YesNo) ==
                   EMsgBoxResult::Yes;
        });
}

EMsgBoxResult X11Presenter::ShowMessageBox(const std::string& text, const std::string& caption,
                                           EMsgBoxType type) {
    DialogSpec spec;
    spec.caption = caption;
    spec.text = text;
    // Runs parallel to spec.buttons: a button's index picks its answer here. Each case must fill
    // both in the same order with the declining answer last, since cancelButton points at the last
    // entry.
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
    // An index outside the list moves to the nearest end: with Yes and No, 2 becomes 1, which is
    // No.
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
