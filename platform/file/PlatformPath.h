#pragma once
// Turns the program's UTF-8 path strings into the system's own path type.
// Paths may separate their parts with '/', '\\' or both; this is the one place
// where that is resolved before any system call.

#include <filesystem>
#include <string>

namespace platform {

// [any thread] The system path for a UTF-8 path. On Linux every backslash
// becomes a slash; on Windows the text is converted to UTF-16 and throws
// std::range_error ("bad conversion") when it is not valid UTF-8.
std::filesystem::path ToSystemPath(const std::string& utf8Path);

// [any thread] The UTF-8 text of a system path (a folder entry's name, say).
std::string FromSystemPath(const std::filesystem::path& path);

} // namespace platform
