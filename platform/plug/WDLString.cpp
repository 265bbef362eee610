/*
 * Stores text in a std::string, where null text adds nothing and a length limit cuts by bytes, so
 * a multi-byte character can be split.
 */
#include "platform/plug/WDLString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// The text must be null-terminated even when maxLength is given, since strlen runs first.
std::size_t Clipped(const char* text, int maxLength) {
    const std::size_t n = std::strlen(text);
    return maxLength >= 0 && static_cast<std::size_t>(maxLength) < n
               ? static_cast<std::size_t>(maxLength)
               : n;
}
} // namespace

void WDL_String::Set(const char* text, int maxLength) {
    mText.clear();
    Append(text, maxLength);
}

void WDL_String::Append(const char* text, int maxLength) {
    if (text == nullptr) return;
    mText.append(text, Clipped(text, maxLength));
}

void WDL_String::SetFormatted(int maxLength, const char* format, ...) {
    mText.clear();
    if (format == nullptr || maxLength <= 0) return;
    std::string buffer(static_cast<std::size_t>(maxLength) + 1, '\0');
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    if (n <= 0) return;
    // vsnprintf returns the untruncated length: "12345" with maxLength 4 gives n = 5, and 4 bytes
    // are kept.
    buffer.resize(std::min(static_cast<std::size_t>(n), static_cast<std::size_t>(maxLength)));
    mText = std::move(buffer);
}
