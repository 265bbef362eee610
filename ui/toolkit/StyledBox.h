#pragma once
// The themed rounded box under most flat surfaces of the editor (panels,
// labels, the help box): a soft drop shadow, a fill, a border inside the box
// and a one-pixel shine along the top edge, all read from theme entries named
// after a style key K:
//   colour K_bg (transparent)   fill
//   number K_corner (caller's)  corner radius of every part; <= 0 is square
//   number K_shadow (0)         shadow opacity 0..1, black
//   number K_border (0)         border width; colour K_border (grey)
//   number K_shine (0)          shine strength 0..1, white
// A part whose entry is missing, zero or not finite is left out.

#include "ui/toolkit/Widget.h"

#include <string>

class StyleOwner;

// Paints the box. The shadow lies shadowOffset below the box and spreads
// shadowBlur / 2 beyond it on every side; a shadowBlur of exactly -1 means
// twice shadowOffset. [ui thread], inside Draw.
void DrawStyledBox(const StyleOwner& theme, IGraphics& g, const std::string& styleKey,
                   const IRECT& box, float defaultCorner, float shadowOffset, float shadowBlur);

// The smallest rectangle holding the box and the shadow DrawStyledBox paints
// for it, so that a control sized to it does not clip its own shadow.
IRECT ShadowedBounds(const IRECT& box, float shadowOffset, float shadowBlur);
