#pragma once
// StyledLabel: a text label on a themed box (DrawStyledBox under mStyleKey,
// square by default, no shadow offset). The text is drawn in the colour
// K_text and only when the theme has one. A label the editor marks clickable
// acts as a button: it fires its action on the press. An unclickable label
// never takes the mouse. [ui thread]

#include "ui/toolkit/Widget.h"

#include <string>

class StyledLabel : public Widget {
public:
    // An empty font means "mainFont". fontSize <= 0: 0.8 of the height.
    StyledLabel(const IRECT& bounds, std::string text, std::string styleKey, float fontSize,
                EAlign align, EVAlign valign, float inset, std::string font);

    void OnMouseDown(float x, float y, const IMouseMod& mod) override;
    void OnMouseUp(float x, float y, const IMouseMod& mod) override;
    void Draw(IGraphics& g) override;
    bool IsHit(float x, float y) const override;

    // Where the text would be placed: mRECT less mInset on the left and the
    // right, narrowed to the text's bounds. Before the label is attached there
    // is nothing to measure with: the inset rectangle with zero width at its
    // left edge.
    IRECT MeasureText() const;
    // Sets the text and repaints (also when it is unchanged).
    void SetText(std::string text);

    std::string mText;
    std::string mFont;
    float mFontSize;
    float mInset;
    EAlign mAlign;
    EVAlign mVAlign;
    bool mClickable = false;

private:
    IText Style(const IColor& color) const;
};
