#pragma once
// ConnectorUI: a thin elbow line between two points of the section column:
// down from mFrom to the height of mTo, then across to mTo, turning through a
// quarter curve of radius up to 4. Theme: colour "connector", number
// "connectorWidth" (1). A plain IControl without mouse handling. [ui thread]

#include "ui/toolkit/Widget.h"

class ConnectorUI : public IControl {
public:
    // Bounds: the box spanning both points grown by 2, edges rounded.
    ConnectorUI(IVec2 from, IVec2 to);

    void Draw(IGraphics& g) override;

    IVec2 mFrom;
    IVec2 mTo;
};
