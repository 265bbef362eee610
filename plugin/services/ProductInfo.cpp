/*
 * Formats the product text from facts handed in by VuskPlugin::GetProductInfo and supplies two of
 * those facts, the host's path and the system version. Each query has one version for Windows and
 * one for other systems, chosen by _WIN32. Neither query keeps state, and a failed lookup shows as
 * an empty path or a bare system name, so the text can still be put together.
 */
#include "plugin/services/ProductInfo.h"

#if defined(_WIN32)
#include "platform/file/PlatformPath.h"

#include <windows.h>

#include <filesystem>
#else
#include <sys/utsname.h>
#include <unistd.h>
#endif

#include <vector>

std::string BuildProductInfo(const ProductInfoFacts& facts) {
    // Blocks of 64 to 512 samples give "64 - 512"; a constant 512 gives just "512".
    std::string buffer = "Buffersize: " + std::to_string(facts.minBlock);
    if (facts.maxBlock != facts.minBlock) buffer += " - " + std::to_string(facts.maxBlock);
    // The sample rate is cut to a whole number, because std::to_string on a float would print
    // 44100.000000.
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
    // Long paths reach 32767 characters; a name cut short is no answer.
    std::vector<wchar_t> path(32768);
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // On truncation the call returns the buffer size, not 0, so both results mean failure.
    if (n == 0 || n >= path.size()) return {};
    return platform::FromSystemPath(std::filesystem::path(std::wstring(path.data(), n)));
}

std::string GetOsVersionText() {
    // RtlGetVersion reports the real version; GetVersionEx answers a program
    // without a compatibility manifest (a host may have none) with 6.2
    // whatever the system is. It lives in ntdll, which every process has.
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const FARPROC proc = ntdll ? GetProcAddress(ntdll, "RtlGetVersion") : nullptr;
    if (!proc) return "Windows ";
    const auto rtlGetVersion =
        reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void (*)()>(proc));
    OSVERSIONINFOW info{};
    // The call needs the structure's size filled in beforehand.
    info.dwOSVersionInfoSize = sizeof(info);
    if (rtlGetVersion(&info) != 0) return "Windows ";
    return "Windows " + std::to_string(info.dwMajorVersion) + "." +
           std::to_string(info.dwMinorVersion);
}

#else

std::string GetHostExecutablePath() {
    std::vector<char> path(4096);
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    // readlink cuts a long path silently and adds no terminator, so a completely filled buffer
    // counts as cut short.
    if (n <= 0 || static_cast<size_t>(n) >= path.size()) return {};
    return std::string(path.data(), static_cast<size_t>(n));
}

std::string GetOsVersionText() {
    utsname name{};
    if (uname(&name) != 0) return "Linux ";
    return std::string("Linux ") + name.release;
}

#endif
