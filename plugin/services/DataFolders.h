#pragma once
// Where the plug-in keeps its files. Every folder lies under one data root:
//   Windows: <ProgramData>\Brellin42\, the system's shared data folder
//            (C:\ProgramData on a standard install; folders end in a backslash)
//   Linux:   $XDG_DATA_HOME/Brellin42/ when that is an absolute path, else
//            ~/.local/share/Brellin42/ (folders end in a slash)
// The theme folder always ends in a forward slash. Callers append file names
// directly. Folders are created when a file is first written into them.
//
// [any thread]; the root is read from the environment on every call, so a
// test can point XDG_DATA_HOME at a temporary folder.

#include <string>

// The data root of this system, ending in its separator.
std::string GetDataRoot();

std::string GetDataFolder();     // "Orvat Data"
std::string GetPresetsFolder();  // "Orvat Presets"
std::string GetThemeFolder();    // "Orvat Data" + "Theme/"
std::string GetAmpsFolder();     // "Orvat Amps"
std::string GetSpeakersFolder(); // "Orvat Speakers"
std::string GetSettingsFile();   // "Orvat Data" + "userSettings.dat"
