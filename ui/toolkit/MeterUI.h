#pragma once
// MeterUI: a small bar meter on a rounded background, one or two lanes, each
// a bar from the zero point mZero to its value (both normalised along the
// length; a value below the zero point runs backwards). Theme: numbers
// K_corner, K_pad, colours K_bg, K_on. It repaints only when its picture would
// change: values, zero point, lanes, rectangle or theme. [ui thread]

#include "ui/toolkit/Widget.h"

#include <string>

class MeterUI : public Widget {
public:
    MeterUI(const IRECT& bounds, std::string key);

    void Draw(IGraphics& g) override;
    void UpdateFrame() override;

    // Value of lane i as drawn: 0..1, 0 when not finite.
    float Value(int i) const;

    std::string mKey;
    float mZero = 0;
    float mValues[2] = {0, 0}; // written by the editor every frame
    int mCount = 1;            // lanes, 0..2
    int mOrientation = -1;     // 0 horizontal, 1 vertical, -1 by the shape

private:
    // Everything a drawing depends on, to tell whether the next one differs.
    struct Look {
        float values[2] = {-1, -1};
        float zero = -1;
        int count = -1, orientation = -2;
        IRECT rect;
        float corner = 0, pad = 0;
        IColor bg, on;
        bool operator==(const Look&) const = default;
    };
    Look Current(const StyleOwner& theme) const;
    Look mDrawn;
    bool mEverDrawn = false;
};
