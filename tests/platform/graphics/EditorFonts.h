#pragma once
// The editor's fonts under the names its widgets draw with ("mainFont" with
// tabular figures, "bigFont", "boldFont"), for tests that draw text offscreen.

#include "platform/graphics/IGraphics.h"
#include "resources/fonts/EmbeddedFonts.h"

namespace orvat::test {

inline void LoadEditorFonts(iplug::igraphics::IGraphics& g) {
    const auto main = orvat::resources::ManropeRegularTabular();
    const auto big = orvat::resources::ManropeExtraBold();
    const auto bold = orvat::resources::ManropeSemiBold();
    g.LoadFont("mainFont", main.data, static_cast<int>(main.size));
    g.LoadFont("bigFont", big.data, static_cast<int>(big.size));
    g.LoadFont("boldFont", bold.data, static_cast<int>(bold.size));
}

} // namespace orvat::test
