#pragma once
// The preset that the first reset loads: the first file below the presets
// folder whose relative path contains "start" (any letter case) and that
// loads completely; when none does, one listed file picked at random. An
// empty or missing folder loads nothing.

#include <functional>
#include <string>

// `loadPreset` gets the full path and says whether the file loaded completely.
void LoadStartPreset(const std::string& presetsFolder,
                     const std::function<bool(const std::string& path)>& loadPreset);
