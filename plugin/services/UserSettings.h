#pragma once
// The user settings that the plug-in keeps in its settings file (key-value
// text, core/util/KeyValueFile.h): the chosen theme and the editor's scale.

#include "core/util/KeyValueFile.h"

#include <string>

constexpr const char* kThemeSetting = "ui_theme";       // theme file name, e.g. "Default.txt"
constexpr const char* kSizeSetting = "ui_size_percent"; // editor scale in percent
constexpr const char* kDefaultThemeName = "Default.txt";

// [ui thread] The settings at construction: a missing file is first written
// with the default theme name; then the file is merged into `settings`.
void ReadUserSettingsAtStart(SettingsMap& settings, const std::string& path);

// The editor's scale for a "ui_size_percent" text: its leading decimal
// integer over 100 when that lies in 10..1000, else 1 (also for a missing or
// non-numeric text).
float EditorScaleFromSetting(const std::string& percentText);
