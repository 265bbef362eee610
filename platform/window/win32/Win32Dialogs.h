#pragma once
// The editor's modal dialogs on Windows: message boxes are the system's own
// (MessageBoxW, owned by the host's top window; Ctrl+C in them puts their
// text, as it stands, on the clipboard as Unicode text), and the save prompt
// is a small dialog of our own with a name field, made from a template in
// memory.
//
// [ui thread]

#include "platform/graphics/IGraphicsStructs.h"

#include <string>

struct HWND__;

namespace platform::window {

// The clipboard's text (CF_UNICODETEXT) becomes text; false when the
// clipboard could not be had.
bool SetClipboardText(const std::wstring& text);

iplug::igraphics::EMsgBoxResult RunMessageBox(HWND__* owner, const std::string& text,
                                              const std::string& caption,
                                              iplug::igraphics::EMsgBoxType type);

struct NamePromptResult {
    bool confirmed = false;
    std::string name; // UTF-8, as typed
};

// caption, a line of text above the field (the folder saved into, or a
// problem with the last name), the field's first text (selected) and a suffix
// shown after it (".orvat"); Save confirms, Cancel, Escape and the close box
// cancel.
NamePromptResult RunNamePrompt(HWND__* owner, const std::string& caption, const std::string& text,
                               const std::string& fieldText, const std::string& suffix);

} // namespace platform::window
