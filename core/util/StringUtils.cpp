/*
 * Cuts, splits and matches text by byte position, working on copies so that the caller's strings
 * stay unchanged. The separator test is left to the platform layer, and the extension helper is a
 * case of the general cut at a last character. The two splitters differ in how they treat empty
 * pieces.
 */
#include "core/util/StringUtils.h"

#include "platform/file/PlatformPath.h"

#include <algorithm>

namespace {

char AsciiLower(char c) {
    // Bytes outside A to Z pass unchanged, so UTF-8 sequences stay intact and the length is kept.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string GetFileName(std::string path) {
    if (path.size() < 2) return path;
    // A trailing separator does not count: "a/b/" names "b/".
    for (size_t i = path.size() - 1; i-- > 0;)
        if (platform::IsPathSeparator(path[i])) return path.substr(i + 1);
    return path;
}

bool IsPathSeparator(char c) {
    return platform::IsPathSeparator(c);
}

std::string WithNativeSeparators(std::string path) {
#ifdef _WIN32
    std::replace(path.begin(), path.end(), '/', '\\');
#endif
    return path;
}

std::string RemoveExtension(std::string path) {
    return SubstringBeforeLast(path, '.', false);
}

std::string SubstringBeforeLast(std::string s, char c, bool keepChar) {
    const size_t at = s.rfind(c);
    if (at == std::string::npos) return s;
    // For "a.b.c" cut at '.', this gives "a.b", or "a.b." when the character is kept.
    return s.substr(0, keepChar ? at + 1 : at);
}

std::string SubstringAfterLast(std::string s, char c, bool includeChar) {
    const size_t at = s.rfind(c);
    if (at == std::string::npos) return s;
    return s.substr(includeChar ? at : at + 1);
}

std::vector<std::string> SplitString(std::string s, std::string delimiter) {
    std::vector<std::string> pieces;
    // An empty delimiter would be found at the same place for ever, so the text comes back whole.
    if (delimiter.empty()) return {s};
    size_t start = 0;
    for (size_t at; (at = s.find(delimiter, start)) != std::string::npos;) {
        pieces.push_back(s.substr(start, at - start));
        start = at + delimiter.size();
    }
    // The rest after the last delimiter, possibly empty: "a,b," gives "a", "b" and "".
    pieces.push_back(s.substr(start));
    return pieces;
}

std::vector<std::string> SplitStringByChar(std::string s, char c) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < s.size()) {
        size_t at = s.find(c, start);
        // The end of the text acts as a final delimiter, which also ends the loop.
        if (at == std::string::npos) at = s.size();
        if (at > start) pieces.push_back(s.substr(start, at - start));
        start = at + 1;
    }
    return pieces;
}

bool MatchString(std::string s, std::string pattern, int mode, bool ignoreCase) {
    // Must come first: it keeps the subtraction in mode 1 from wrapping below zero.
    if (s.size() < pattern.size()) return false;
    if (pattern.empty()) return true;
    if (ignoreCase) {
        std::transform(s.begin(), s.end(), s.begin(), AsciiLower);
        std::transform(pattern.begin(), pattern.end(), pattern.begin(), AsciiLower);
    }
    switch (mode) {
    case 0:
        return s.compare(0, pattern.size(), pattern) == 0;
    case 1:
        return s.compare(s.size() - pattern.size(), pattern.size(), pattern) == 0;
    default:
        return s.find(pattern) != std::string::npos;
    }
}
