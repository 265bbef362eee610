#pragma once
// The icon pictures that the SVG reader is held to: each of the editor's icons
// (and a drop-down arrow) drawn in three cells side by side on a transparent
// ground, at draw scale 1 and 2:
//   1. its own colours, at its own size;
//   2. an opaque override colour, at its own size;
//   3. a translucent override colour, at one and a half times its size (where
//      the icon's shapes overlap, the colour must not add up).
// The pictures in icon_pictures/ are these cells as librsvg drew them, written
// once by a small program while it still drew the editor's SVG, before our own
// reader replaced it. They are the reference from before that change, so they
// are never written again; IconPictureTest compares today's drawing with them.

#include "StyledBoxScene.h"
#include "TestControls.h"

#include "platform/graphics/OffscreenGraphics.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace orvat::test {

struct IconSubject {
    const char* name;
    std::string text; // the SVG document
};

inline std::string ReadIconFile(const char* file) {
    std::ifstream in(std::string(ORVAT_ICON_SOURCE_DIR) + "/" + file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<IconSubject> IconSubjects() {
    return {{"edit", ReadIconFile("edit_icon.svg")},
            {"exit", ReadIconFile("exit.svg")},
            {"map", ReadIconFile("map.svg")},
            {"settings", ReadIconFile("settings.svg")},
            {"arrow", kSceneArrowSvg}};
}

inline const IColor kIconOverride(255, 40, 150, 220);
inline const IColor kIconTranslucent(128, 230, 90, 30);

// The sheet of one icon in a context of its own, one frame drawn. Null when the
// document does not load.
inline std::unique_ptr<OffscreenGraphics> DrawIconSheet(const IconSubject& icon, float scale) {
    // The size is read once from a context of its own, so that the sheet's
    // context loads the document exactly as a caller would.
    OffscreenGraphics probe(1, 1, 1.f);
    const ISVG measured =
        probe.Graphics().LoadSVG(icon.name, icon.text.data(), static_cast<int>(icon.text.size()));
    if (!measured.IsValid()) return nullptr;
    const float w = measured.W(), h = measured.H();
    const int width = static_cast<int>(std::ceil(3.5f * w + 12.f));
    const int height = static_cast<int>(std::ceil(1.5f * h + 4.f));
    auto off = std::make_unique<OffscreenGraphics>(width, height, scale);
    IGraphics& g = off->Graphics();
    const ISVG svg = g.LoadSVG(icon.name, icon.text.data(), static_cast<int>(icon.text.size()));
    g.AttachControl(new RecordingControl(
        IRECT(0, 0, float(width), float(height)), [svg, w, h](IGraphics& gg, RecordingControl&) {
            gg.DrawSVG(svg, IRECT(2, 2, 2 + w, 2 + h));
            gg.DrawSVG(svg, IRECT(w + 6, 2, 2 * w + 6, 2 + h), nullptr, &kIconOverride,
                       &kIconOverride);
            gg.DrawSVG(svg, IRECT(2 * w + 10, 2, 3.5f * w + 10, 2 + 1.5f * h), nullptr,
                       &kIconTranslucent, &kIconTranslucent);
        }));
    off->Frame();
    return off;
}

inline std::string IconPictureName(const IconSubject& icon, float scale) {
    return std::string(icon.name) + (scale > 1.5f ? "_200.png" : "_100.png");
}

} // namespace orvat::test
