/*
 * Wraps three font byte arrays, defined in other translation units, in EmbeddedFont records. The
 * arrays are declared without a bound, so sizeof cannot give their length and each record pairs
 * the pointer with its separate size symbol; no bytes are copied.
 */
#include "resources/fonts/EmbeddedFonts.h"

extern const unsigned char orvat_font_regular_tabular[];
extern const std::size_t orvat_font_regular_tabular_size;
extern const unsigned char orvat_font_semibold[];
extern const std::size_t orvat_font_semibold_size;
extern const unsigned char orvat_font_extrabold[];
extern const std::size_t orvat_font_extrabold_size;

namespace orvat::resources {

EmbeddedFont ManropeRegularTabular() {
    return {"Manrope-RegularTabular.ttf", orvat_font_regular_tabular,
            orvat_font_regular_tabular_size};
}

EmbeddedFont ManropeSemiBold() {
    return {"Manrope-SemiBold.ttf", orvat_font_semibold, orvat_font_semibold_size};
}

EmbeddedFont ManropeExtraBold() {
    return {"Manrope-ExtraBold.ttf", orvat_font_extrabold, orvat_font_extrabold_size};
}

} // namespace orvat::resources
