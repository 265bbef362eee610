#pragma once
// TextBox: a themed box of word-wrapped text (the hover help). SetText wraps
// the text to the width the box was built with and, on request, shrinks the
// box to hug it; MoveTo then places it. The box has a drop shadow of its own
// size, and its draw rectangle holds the shadow. [ui thread]

#include "ui/toolkit/Widget.h"

#include <string>
#include <vector>

class TextBox : public Widget {
public:
    TextBox(const IRECT& bounds, std::string styleKey, float fontSize, float inset,
            float shadowSize);

    void Draw(IGraphics& g) override;
    // A text set before the box is attached is wrapped here.
    void OnAttached() override;

    // Sets and wraps the text. anchor: 0 top, 1 middle, 2 bottom (the order
    // of EVAlign; other values count as 0) places the text block vertically.
    // With resize the box hugs the wrapped text, around the current top-left
    // corner of mRECT as the anchor says. Returns the new mRECT.
    IRECT SetText(std::string text, bool resize, int anchor);
    // Moves the box so that mRECT's top-left corner lands on (x, y);
    // mTargetRECT stays.
    void MoveTo(float x, float y);

    // Greedy word wrap of text into lines no wider than area's width: breaks
    // at blanks and line feeds (which disappear at the break), leaves out
    // empty lines, and breaks a word wider than the area at the last UTF-8
    // character that fits (at least one character a line). Returns the width
    // of the widest line, 0 for none.
    static float WrapLines(IGraphics& g, const IText& style, const std::string& text,
                           const IRECT& area, std::vector<std::string>& lines);

    std::string mFont = "mainFont";
    float mFontSize;
    float mInset;
    float mShadowSize;
    float mShadowOffset;
    float mLineHeight = 0.f; // 0 until the first wrap measures it
    float mWrapWidth;
    int mAnchor = 0;
    IRECT mBoxRECT;
    std::string mText;
    std::vector<std::string> mLines;

private:
    IText WrapStyle() const;
    bool mResizePending = false; // SetText(resize) before attachment
};
