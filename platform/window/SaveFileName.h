#pragma once
// The save prompt's rule for the name the user typed, the same in every
// window system's prompt.
//
// [any thread]

#include <functional>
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

// The save prompt's course, whatever draws it: ask(text, typed) shows the
// prompt with text above the name field (where it saves, and the problem with
// the last name) and typed in the field, and returns false when cancelled; a
// refused name asks again with its problem; a name that exists already asks
// replace(name), and a No goes back to the name. The full path chosen (dir,
// its separator, the name), or "" when cancelled.
std::string
ChooseSaveFile(const std::string& dir, const std::string& ext, const std::string& fileName,
               const std::string& where,
               const std::function<bool(const std::string& text, std::string& typed)>& ask,
               const std::function<bool(const std::string& name)>& replace);

} // namespace platform::window
