#pragma once
// The theme built into the module, used when no theme file is chosen or the
// chosen one is missing or empty. Its text is resources/theme/theme_default.txt,
// compiled in at build time.

#include <string_view>

// The whole text (line-feed line ends), valid for the life of the program.
std::string_view DefaultThemeText();
