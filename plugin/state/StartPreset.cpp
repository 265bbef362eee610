/*
 * Tries the listed paths containing "start" in listing order until one loads, and otherwise loads
 * one path drawn at random, ignoring whether that succeeds.
 */
#include "plugin/state/StartPreset.h"

#include "core/util/FileUtils.h"
#include "core/util/Random.h"
#include "core/util/StringUtils.h"

void LoadStartPreset(const std::string& presetsFolder,
                     const std::function<bool(const std::string& path)>& loadPreset) {
    const std::vector<std::string> paths = ScanDirectoryRecursive(presetsFolder);
    for (const std::string& path : paths)
        if (MatchString(path, "start", 2, true) && loadPreset(presetsFolder + path)) return;
    if (paths.empty()) return;
    // Rand() spans 0..32767; scaling (not a remainder) spreads the draw evenly.
    const size_t pick =
        static_cast<size_t>(static_cast<double>(Rand()) / (static_cast<double>(kRandMax) + 1.0) *
                            static_cast<double>(paths.size()));
    // The index stays below the count because the divisor is 32768: with 4 paths, a draw of 32767
    // gives 3.9999 and picks 3.
    loadPreset(presetsFolder + paths[pick]);
}
