#pragma once
// Small naming and geometry helpers of the editor: section and analyser-mode
// names, the design folders and extensions of the sections, and snapped
// rectangles. Section index: 0 Filter, 1 Amp, 2 Speaker, 3 Mix.

#include "platform/graphics/IGraphicsStructs.h"

#include <string>

// "Filter", "Amp", "Speaker", "Mix"; "" outside 0..3.
const char* DeviceName(int i);
// "Wave", "Spectrum", "In/Out", "Mid/Side"; "" outside 0..3.
const char* ScopeModeName(int i);
// The amps folder for 1, the speakers folder for 2, "" otherwise.
std::string DeviceFolder(int i);
// ".amp" for 1, ".cab" for 2, null otherwise.
const char* DeviceExtension(int i);

// The rectangle spanned by (x, y) and (x + w, y + h), normalised; with grid > 0
// every edge becomes floor(v / grid + 0.5) * grid.
iplug::igraphics::IRECT MakeSnappedRect(float x, float y, float w, float h, float grid);
iplug::igraphics::IRECT MakeSnappedRectFromVecs(iplug::igraphics::IVec2 position,
                                                iplug::igraphics::IVec2 size, float grid);
iplug::igraphics::IVec2 Vec2Add(iplug::igraphics::IVec2 a, iplug::igraphics::IVec2 b);
iplug::igraphics::IVec2 Vec2Mul(iplug::igraphics::IVec2 a, iplug::igraphics::IVec2 b);
