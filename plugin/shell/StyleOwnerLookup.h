#pragma once
// How a widget reaches the theme: its graphics context's editor delegate is
// the plug-in, whose StyleOwner base holds the theme.

#include "plugin/theme/StyleOwner.h"

namespace iplug::igraphics {
class IGraphics;
}

// [ui thread] The theme store behind a graphics context; null when its
// delegate is not the plug-in.
StyleOwner* GetStyleOwner(iplug::igraphics::IGraphics& g);
