#pragma once
// A small modal dialog in the editor's style: a caption, lines of text, an
// optional one-line field and a row of buttons, in a top-level window that is
// transient for the host's window. It serves the message box (whose text the
// user can select with the mouse and copy with Ctrl+C; with nothing selected
// Ctrl+C copies all of it, which the product information asks for) and the
// save prompt (a file name field).
//
// Enter presses the default button, Escape and the window's close button the
// cancel button. The copied text stays on the CLIPBOARD while the editor is open.
//
// [ui thread]

#include "platform/window/X11Connection.h"

#include <string>
#include <vector>

namespace platform::window {

struct DialogSpec {
    std::string caption;
    std::string text; // lines split at "\r\n" or "\n"
    bool hasField = false;
    std::string fieldText;
    std::string fieldSuffix; // shown after the field (an extension)
    std::vector<std::string> buttons{"OK"};
    int defaultButton = 0;
    int cancelButton = 0;
};

struct DialogResult {
    int button = -1;
    std::string fieldText;
};

DialogResult RunDialog(X11Connection& connection, XId editorWindow, const DialogSpec& spec,
                       float scale);

} // namespace platform::window
