#pragma once
// Turns the program's UTF-8 path strings into the system's own path type, and
// says which characters separate a path's parts: '/' everywhere, and on
// Windows '\\' as well. On Linux a backslash is an ordinary letter of a name
// ("AC\\DC.orvat" is one file).

#include <filesystem>
#include <string>

namespace platform {

// The separators of a path, as a set for find_last_of and the like.
#ifdef _WIN32
inline constexpr const char* kPathSeparators = "/\\";
#else
inline constexpr const char* kPathSeparators = "/";
#endif

// [any thread] Whether c separates the parts of a path on this system.
constexpr bool IsPathSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

// [any thread] The system path for a UTF-8 path. On Linux the bytes are the
// path as they stand; on Windows the text is converted to UTF-16 and throws
// std::range_error ("bad conversion") when it is not valid UTF-8.
std::filesystem::path ToSystemPath(const std::string& utf8Path);

// [any thread] The UTF-8 text of a system path (a folder entry's name, say).
std::string FromSystemPath(const std::filesystem::path& path);

} // namespace platform
