/*
 * Converts paths between UTF-8 strings and std::filesystem::path: on Windows through UTF-16, with
 * one call to measure and a second to fill, elsewhere by passing the bytes on unchanged.
 */
#include "platform/file/PlatformPath.h"

#include <stdexcept>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace platform {

#ifdef _WIN32

std::filesystem::path ToSystemPath(const std::string& utf8Path) {
    if (utf8Path.empty()) return {};
    // The length is given explicitly, so n counts no terminating zero: the two bytes of "é" yield
    // n = 1.
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8Path.data(),
                                      static_cast<int>(utf8Path.size()), nullptr, 0);
    if (n <= 0) throw std::range_error("bad conversion");
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8Path.data(),
                        static_cast<int>(utf8Path.size()), wide.data(), n);
    return std::filesystem::path(wide);
}

std::string FromSystemPath(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    if (wide.empty()) return {};
    // With flags 0 an unpaired surrogate becomes U+FFFD rather than an error, so such a name does
    // not convert back to the same path.
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n,
                            nullptr, nullptr);
    return utf8;
}

#else

std::filesystem::path ToSystemPath(const std::string& utf8Path) {
    return std::filesystem::path(utf8Path);
}

std::string FromSystemPath(const std::filesystem::path& path) {
    return path.native();
}

#endif

} // namespace platform
