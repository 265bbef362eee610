#pragma once
// PLACEHOLDER: stands in the editor's layout for a widget that is not in the
// toolkit yet (the dual filter editor, the design maps). It has the widget's
// place, style key and help key, takes no input and draws nothing, so the
// rest of the editor works and looks as it will around it.

#include "ui/toolkit/Widget.h"

#include <string>

class PendingWidget : public Widget {
public:
    PendingWidget(const IRECT& bounds, std::string styleKey, std::string what)
        : Widget(bounds, nullptr), mWhat(std::move(what)) {
        mStyleKey = std::move(styleKey);
    }
    void Draw(IGraphics&) override {}
    bool IsHit(float, float) const override { return false; }

    std::string mWhat; // the widget it stands for
};
