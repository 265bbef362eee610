#include "plugin/services/ProductInfo.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/utsname.h>
#include <unistd.h>
#endif

#include <vector>

std::string BuildProductInfo(const ProductInfoFacts& facts) {
    std::string buffer = "Buffersize: " + std::to_string(facts.minBlock);
    if (facts.maxBlock != facts.minBlock) buffer += " - " + std::to_string(facts.maxBlock);
    const std::string lines[] = {
        "(hit ctrl+c to copy this)",
        "",
        "Product: Orvat",
        "Version: 1.0.0",
        "Format: VST3",
        "Arch: x86-64",
        "Host: " + facts.hostPath,
        "OS: " + facts.osVersion,
        buffer,
        "Samplerate: " + std::to_string(static_cast<long long>(facts.sampleRate)),
        "Channels: " + std::to_string(facts.numChannels),
    };
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

#if defined(_WIN32)

std::string GetHostExecutablePath() {
    std::vector<wchar_t> path(32768);
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0 || n >= path.size()) return {};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(n), nullptr, 0,
                                          nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(n), utf8.data(), bytes,
                            nullptr, nullptr);
    return utf8;
}

std::string GetOsVersionText() {
    // The version the system reports to this process (no manifest: as it reports).
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const BOOL ok = GetVersionExW(&info);
#pragma GCC diagnostic pop
    if (!ok) return "Windows ";
    return "Windows " + std::to_string(info.dwMajorVersion) + "." +
           std::to_string(info.dwMinorVersion);
}

#else

std::string GetHostExecutablePath() {
    std::vector<char> path(4096);
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<size_t>(n) >= path.size()) return {};
    return std::string(path.data(), static_cast<size_t>(n));
}

std::string GetOsVersionText() {
    utsname name{};
    if (uname(&name) != 0) return "Linux ";
    return std::string("Linux ") + name.release;
}

#endif
