#include "plugin/services/DataFolders.h"

#include <cstdlib>

#if !defined(_WIN32)
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

#if defined(_WIN32)
constexpr const char* kSep = "\\";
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
    return "C:\\ProgramData\\Brellin42\\";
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
