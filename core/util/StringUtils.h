#pragma once
// Path-name and text helpers. Paths are UTF-8 and separate their parts with
// slashes, and on Windows with backslashes as well (on Linux a backslash is a
// letter of a name). Case rules fold only the ASCII letters.

#include <string>
#include <vector>

// The part after the last separator (IsPathSeparator); a separator in the last
// position does not count. The whole path when it has none or is shorter than 2.
std::string GetFileName(std::string path);
// Whether c separates the parts of a path on this system.
bool IsPathSeparator(char c);
// The path with its separators written as the system shows them: '\\' on
// Windows, unchanged elsewhere.
std::string WithNativeSeparators(std::string path);
// Everything before the last '.'; unchanged without one.
std::string RemoveExtension(std::string path);
// `s` cut before its last `c` (keeping that `c` when asked); unchanged without one.
std::string SubstringBeforeLast(std::string s, char c, bool keepChar);
// The part of `s` after its last `c` (with that `c` when asked); unchanged without one.
std::string SubstringAfterLast(std::string s, char c, bool includeChar);
// The pieces between occurrences of a non-empty `delimiter`, empty pieces kept.
std::vector<std::string> SplitString(std::string s, std::string delimiter);
// The pieces between occurrences of `c`, empty pieces dropped.
std::vector<std::string> SplitStringByChar(std::string s, char c);
// Whether `pattern` is a prefix (mode 0), a suffix (mode 1) or any part (other
// modes) of `s`. An empty pattern matches; a longer pattern never does.
bool MatchString(std::string s, std::string pattern, int mode, bool ignoreCase);
