#pragma once
// DesignCard: the clickable header card of a section's designer. Its whole
// look follows its height, so it follows the editor's slide without state of
// its own: 20 px or less is closed, 80 px or more open, and in between fill,
// border, shine, title colour and position and the disclosure arrow's turn
// (right when closed, down when open) are blended by t = (height - 20) / 60.
// Its style key names the section's highlight colour; the other entries are
// shared by every card ("designCard_..."). It fires its action on the press.
// [ui thread]

#include "ui/toolkit/Widget.h"

#include <string>

class DesignCard : public Widget {
public:
    DesignCard(const IRECT& bounds, std::string title, std::string styleKey);

    void OnMouseDown(float x, float y, const IMouseMod& mod) override;
    void Draw(IGraphics& g) override;
    // mRECT (not mTargetRECT) contains the point; an all-zero card never.
    bool IsHit(float x, float y) const override;

    // How open a card of height h is: 0 closed .. 1 open.
    static float Openness(float h);

    std::string mTitle;
};
