#pragma once
// CatOverlay: the translucent rounded plate over a section panel whose section
// is switched off (colour K, number "device_corner"). It is visual only: the
// mouse reaches the controls under it. [ui thread]

#include "ui/toolkit/Widget.h"

class CatOverlay : public Widget {
public:
    explicit CatOverlay(const IRECT& bounds) : Widget(bounds, nullptr) {}

    void Draw(IGraphics& g) override;
    bool IsHit(float x, float y) const override;
};
