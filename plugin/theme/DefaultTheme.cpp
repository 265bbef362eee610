#include "plugin/theme/DefaultTheme.h"

#include <cstddef>

// The bytes of resources/theme/theme_default.txt, also the embedded
// resource table's "theme_default.txt".
extern const unsigned char orvat_theme_default[];
extern const std::size_t orvat_theme_default_size;

std::string_view DefaultThemeText() {
    return std::string_view(reinterpret_cast<const char*>(orvat_theme_default),
                            orvat_theme_default_size);
}
