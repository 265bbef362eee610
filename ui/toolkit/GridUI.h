#pragma once
// GridUI: engraved guide lines. Each line has a dark edge (with an optional
// soft shadow) above or left of it and a light edge (with an optional shine)
// below or right of it. Theme, key K (numbers): K_width (1) edge width,
// K_bulb_x (0) glow depth, and the opacities 0..1 K_dark, K_shadow (dark side)
// and K_light, K_shine (light side). [ui thread]

#include "ui/toolkit/Widget.h"

#include <vector>

// A horizontal line runs from (x, y) to (x + length, y), a vertical one from
// (x, y) to (x, y + length).
struct GridLine {
    float x = 0, y = 0, length = 0;
};

class GridUI : public Widget {
public:
    explicit GridUI(const IRECT& bounds) : Widget(bounds, nullptr) {}

    // Appends the line and grows mRECT (not mTargetRECT) edge by edge to hold
    // it with a margin of 2.
    void AddLine(const GridLine& line, bool vertical);
    void Draw(IGraphics& g) override;

    std::vector<GridLine> mHorizontal;
    std::vector<GridLine> mVertical;
};
