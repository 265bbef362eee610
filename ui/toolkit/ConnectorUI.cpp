/*
 * Strokes one path made of a vertical line, a corner curve and a horizontal line, inside bounds
 * computed from both end points at construction.
 */
#include "ui/toolkit/ConnectorUI.h"

#include "plugin/theme/StyleOwner.h"
#include "ui/toolkit/ThemeMath.h"

#include <algorithm>
#include <cmath>

namespace {

IRECT SpanningBounds(IVec2 a, IVec2 b) {
    return IRECT(std::min(a.x, b.x) - 2, std::min(a.y, b.y) - 2, std::max(a.x, b.x) + 2,
                 std::max(a.y, b.y) + 2)
        .GetRounded();
}

} // namespace

ConnectorUI::ConnectorUI(IVec2 from, IVec2 to)
    : IControl(SpanningBounds(from, to), iplug::kNoParameter, nullptr), mFrom(from), mTo(to) {}

void ConnectorUI::Draw(IGraphics& g) {
    const StyleOwner& theme = ThemeOf(g);
    const IColor color = theme.GetColor("connector");
    // Wider than the control's own size looks the same within its bounds.
    const float width = UsableWidth(theme.GetValueOr("connectorWidth", 1.f), mRECT.W() + mRECT.H());
    if (width <= 0.f) return;
    const float x1 = mFrom.x, y1 = mFrom.y, x2 = mTo.x, y2 = mTo.y;
    // The shorter leg limits the radius, down to 0 for aligned points. From (10, 10) to (50, 40),
    // r is 4: the line ends at (10, 36) and the curve at (14, 40).
    const float r = std::min({std::fabs(x2 - x1), std::fabs(y2 - y1), 4.f});
    g.PathClear();
    g.PathMoveTo(x1, y1);
    g.PathLineTo(x1, y2 - r);
    // The factor 0.58 brings the cubic close to a quarter circle.
    g.PathCubicBezierTo(x1, y2 - r + 0.58f * r, x1 + r - 0.58f * r, y2, x1 + r, y2);
    g.PathLineTo(x2, y2);
    g.PathStroke(color, width, IStrokeOptions());
}
