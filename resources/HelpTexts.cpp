#include "resources/HelpTexts.h"

#include "core/util/StringUtils.h"
#include "resources/EmbeddedResources.h"

#include <vector>

std::map<std::string, std::string> gHelpTexts;

int BuildHelpTextMap() {
    const EmbeddedResource& r = gEmbeddedResources[kResHelpStrings];
    const std::string text(reinterpret_cast<const char*>(r.data), static_cast<size_t>(r.size));
    const std::vector<std::string> lines = SplitString(text, "\n");
    for (const std::string& line : lines) {
        const std::vector<std::string> pieces = SplitString(line, "|");
        if (pieces.size() < 2) continue;
        gHelpTexts[pieces[0]] = pieces[1];
    }
    return static_cast<int>(lines.size());
}

namespace {
// Runs after gHelpTexts is constructed (same unit, defined later); the table
// it reads is constant-initialised, so the unit order of the load is free.
[[maybe_unused]] const int kHelpLineCount = BuildHelpTextMap();
} // namespace
