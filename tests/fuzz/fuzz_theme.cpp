// The theme parser on arbitrary text, over a store that already holds the
// default theme (as when the editor applies a user's file).
#include "plugin/theme/DefaultTheme.h"
#include "plugin/theme/StyleOwner.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    const std::vector<char> text(data, data + size); // exactly sized, no terminator
    StyleOwner store;
    const std::string_view theme = DefaultThemeText();
    store.ParseTheme(theme.data(), static_cast<int>(theme.size()), true);
    store.ParseTheme(text.data(), static_cast<int>(text.size()), size > 0 && (data[0] & 1));
    for (const auto& [key, c] : store.Colors())
        if (c.A < 0 || c.A > 255 || c.R < 0 || c.R > 255 || c.G < 0 || c.G > 255 || c.B < 0 ||
            c.B > 255)
            std::abort();
    (void)store.GetColor("main_bg");
    (void)store.GetValueOr("device_corner", 1.0f);
    store.InvertColors();
    return 0;
}
