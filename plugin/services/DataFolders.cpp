#include "plugin/services/DataFolders.h"

#include <cstdlib>

#if defined(_WIN32)
#include "platform/file/PlatformPath.h"

#include <windows.h>

#include <filesystem>
#include <knownfolders.h>
#include <shlobj.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

#if defined(_WIN32)
constexpr const char* kSep = "\\";

// The system's folder for data shared by every user: C:\ProgramData on a
// standard install, wherever the administrator moved it otherwise.
std::string ProgramDataFolder() {
    PWSTR wide = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_ProgramData, KF_FLAG_DEFAULT, nullptr, &wide)) &&
        wide != nullptr)
        folder = platform::FromSystemPath(std::filesystem::path(wide));
    CoTaskMemFree(wide);
    return folder.empty() ? std::string("C:\\ProgramData") : folder;
}
#else
constexpr const char* kSep = "/";

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return {};
}
#endif

} // namespace

std::string GetDataRoot() {
#if defined(_WIN32)
    // Asked once: the folder does not move while a host runs.
    static const std::string root = [] {
        std::string base = ProgramDataFolder();
        if (base.back() != '\\' && base.back() != '/') base += '\\';
        return base + "Brellin42\\";
    }();
    return root;
#else
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base =
        (xdg != nullptr && xdg[0] == '/') ? std::string(xdg) : HomeFolder() + "/.local/share";
    if (base.empty() || base.back() != '/') base += '/';
    return base + "Brellin42/";
#endif
}

std::string GetDataFolder() {
    return GetDataRoot() + "Orvat Data" + kSep;
}
std::string GetPresetsFolder() {
    return GetDataRoot() + "Orvat Presets" + kSep;
}
std::string GetThemeFolder() {
    return GetDataRoot() + "Orvat Data" + kSep + "Theme/";
}
std::string GetAmpsFolder() {
    return GetDataRoot() + "Orvat Amps" + kSep;
}
std::string GetSpeakersFolder() {
    return GetDataRoot() + "Orvat Speakers" + kSep;
}
std::string GetSettingsFile() {
    return GetDataFolder() + "userSettings.dat";
}
