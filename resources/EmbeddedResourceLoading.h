#pragma once
// Handing a font or an icon from the embedded table to a graphics context.
// [ui thread]

#include "platform/graphics/IGraphics.h"
#include "resources/EmbeddedResources.h"

// Registers the record's font under fontID; true when the context took it.
// The context keeps its own copy of the bytes.
bool LoadEmbeddedFont(iplug::igraphics::IGraphics& g, const char* fontID,
                      const EmbeddedResource& r);

// The record's SVG document, parsed once per context and cached under the
// record's name; an empty ISVG when it does not parse.
iplug::igraphics::ISVG LoadEmbeddedSVG(iplug::igraphics::IGraphics& g, const EmbeddedResource& r);
