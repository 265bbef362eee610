#pragma once
// The themed box behind a knob's value and a drop-down's name: a fill, a black
// shade fading out 8 px below the top edge, a border inset by half its width,
// and a white shine stroked with the border's width, fading out corner + 2 px
// above the bottom edge (so it shows only with a border).
//
// Theme entries, K the style key: K+"_bg_shadow" and K+"_bg_shine" (0..1,
// the shade's and the shine's alpha); the fill, corner, border width and
// border colour come from the caller, which reads them under its own rules.

#include "ui/toolkit/Widget.h"

#include <string>

class StyleOwner;

struct ValueBoxStyle {
    iplug::igraphics::IColor fill; // drawn when its alpha is above 0
    float corner = 0.f;
    float border = 0.f; // drawn when above 0
    iplug::igraphics::IColor borderColor;
};

void DrawValueBox(IGraphics& g, const StyleOwner& theme, const std::string& key, const IRECT& r,
                  const ValueBoxStyle& style);
