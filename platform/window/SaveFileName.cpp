/*
 * Turns the text typed in a save prompt into a file name and runs the prompt until a path is
 * chosen or the user cancels. ChooseSaveFile passes each answer from ask through SaveFileName,
 * then leaves, asks again with the problem shown, or checks the disk and lets replace decide. An
 * empty name means cancelled only while the problem is empty too, so both results have to be read
 * together.
 */
#include "platform/window/SaveFileName.h"

#include "platform/file/PlatformPath.h"

#include <filesystem>
#include <system_error>

namespace platform::window {

namespace {

// Folds ASCII letters only, so the result does not depend on the locale and the bytes of other
// UTF-8 characters have to match exactly.
bool EndsWithNoCase(const std::string& s, const std::string& end) {
    if (end.size() > s.size()) return false;
    for (size_t i = 0; i < end.size(); ++i) {
        char a = s[s.size() - end.size() + i], b = end[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

} // namespace

std::string SaveFileName(const std::string& typed, const std::string& ext, std::string& problem) {
    problem.clear();
    std::string name = Trim(typed);
    if (name.empty()) return "";
    if (name.find_first_of("/\\") != std::string::npos) {
        problem = "A file name cannot contain / or \\.";
        return "";
    }
    // Folder listings skip dot names: such a file would never be seen again.
    if (name[0] == '.') {
        problem = "A file name cannot begin with \".\".";
        return "";
    }
#ifdef _WIN32
    if (name.find_first_of("<>:\"|?*") != std::string::npos) {
        problem = "A file name cannot contain < > : \" | ? or *.";
        return "";
    }
#endif
    // With ext "wav", "Take.WAV" stays as it is and "take.mp3" becomes "take.mp3.wav": another
    // extension is kept, not replaced.
    if (!ext.empty() && !EndsWithNoCase(name, "." + ext)) name += "." + ext;
    return name;
}

std::string
ChooseSaveFile(const std::string& dir, const std::string& ext, const std::string& fileName,
               const std::string& where,
               const std::function<bool(const std::string& text, std::string& typed)>& ask,
               const std::function<bool(const std::string& name)>& replace) {
    std::string text = where, typed = fileName;
    std::string folder = dir;
    // An empty dir gets no separator, which would turn the result into a path at the root.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    while (true) {
        if (!ask(text, typed)) return "";
        std::string problem;
        const std::string name = SaveFileName(typed, ext, problem);
        if (name.empty() && problem.empty()) return "";
        if (!problem.empty()) {
            text = where + "\n" + problem;
            continue;
        }
        text = where;
        std::error_code error;
        // With the error argument a failed check gives false instead of throwing, and the path is
        // then returned without asking. After a No, typed still holds the user's text for the next
        // round.
        if (std::filesystem::exists(platform::ToSystemPath(folder + name), error) && !replace(name))
            continue;
        return folder + name;
    }
}

} // namespace platform::window
