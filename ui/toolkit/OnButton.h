#pragma once
// SynthWidget::OnButton: a section's power switch, a round lamp bound to one
// of the on/off parameters. A press toggles the parameter and tells the host
// (inside the gesture that the graphics context opens for the linked press);
// a quick second press toggles again rather than being a double click.
// Theme: colour mOnKey while on, "powerButton_off" while off (grey without).
// [ui thread]

#include "ui/toolkit/Widget.h"

#include <string>

struct Param;

namespace SynthWidget {

class OnButton : public Widget {
public:
    // Links the control to the parameter's host index when it has one, so
    // that host changes repaint it.
    OnButton(const IRECT& bounds, Param* param, std::string styleKey);

    void OnMouseDown(float x, float y, const IMouseMod& mod) override;
    void Draw(IGraphics& g) override;
    // mHelpKey when set, else the parameter's name ("" without one).
    std::string GetHelpKey() const override;

    Param* mParam; // not owned
    std::string mOnKey;
};

} // namespace SynthWidget
