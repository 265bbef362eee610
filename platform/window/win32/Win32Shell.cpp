#include "platform/window/win32/Win32Shell.h"

#include "platform/file/PlatformPath.h"

#include <windows.h>

#include <shellapi.h>

#include <exception>
#include <filesystem>

namespace platform::window {

// One conversion for every text that meets the system: the file layer's.
std::wstring Widen(const std::string& utf8) {
    try {
        return platform::ToSystemPath(utf8).native();
    } catch (const std::exception&) {
        return {}; // not UTF-8
    }
}

std::string Narrow(const std::wstring& wide) {
    return platform::FromSystemPath(std::filesystem::path(wide));
}

bool ShellOpen(const std::string& target) {
    const std::wstring wide = Widen(target);
    if (wide.empty()) return false;
    // Values above 32 mean the program started; below are the shell's errors.
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

std::wstring ExplorerArguments(const std::string& path, bool select) {
    std::wstring p = Widen(path);
    for (wchar_t& c : p)
        if (c == L'/') c = L'\\';
    // One trailing separator goes ("C:\" keeps its own).
    if (p.size() > 3 && p.back() == L'\\') p.pop_back();
    // Quoted: a path may hold spaces and commas, which Explorer would split at.
    return (select ? L"/select,\"" : L"\"") + p + L"\"";
}

bool RevealInExplorer(const std::string& path, bool select) {
    if (path.empty() || Widen(path).empty()) return false;
    const std::wstring args = ExplorerArguments(path, select);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", L"explorer.exe", args.c_str(), nullptr, SW_SHOWNORMAL));
    return result > 32;
}

HWND OwnerWindow(HWND window) {
    HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
    return root ? root : window;
}

} // namespace platform::window
