#pragma once
// The save prompt's rule for the name the user typed, the same in every
// window system's prompt.
//
// [any thread]

#include <string>

namespace platform::window {

// The file name for what the user typed: blanks trimmed, ".ext" added unless
// it is there already (in any letter case). A name that would leave the folder
// (a separator, "." or ".."), be hidden from the folder listings (a leading
// ".") or, on Windows, hold a character the system refuses or reads as
// something else (a colon names a hidden stream of another file) gives "" and
// a problem text to show; an empty name gives "" and no problem (the prompt is
// cancelled).
std::string SaveFileName(const std::string& typed, const std::string& ext, std::string& problem);

} // namespace platform::window
