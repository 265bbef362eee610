#pragma once
// The Windows shell for the editor: opening an address or a file in the
// program the user chose for it (the manual in the browser), showing a folder
// in Explorer (with a file selected in it where one is named), and the
// window that owns the editor's dialogs.
//
// [ui thread]

#include <string>

struct HWND__;

namespace platform::window {

// Opens a file or an address (UTF-8; file: addresses too) with its program;
// false when the shell reports that it could not.
bool ShellOpen(const std::string& target);
// Explorer's command line for a folder or file path (UTF-8, "/" or "\"): the
// folder itself, or with select the folder holding the path with the path
// selected in it.
std::wstring ExplorerArguments(const std::string& path, bool select);
// Starts Explorer on the path; false when it could not start.
bool RevealInExplorer(const std::string& path, bool select);
// The top-level window that holds window (the host's), for modal dialogs.
HWND__* OwnerWindow(HWND__* window);
// UTF-8 to UTF-16 (empty for text that is no UTF-8), and back.
std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& wide);

} // namespace platform::window
