/*
 * Wraps text into lines and paints them on a themed, shadowed box. SetText stores the text, has
 * WrapLines fill mLines, and may then resize the box; Draw only lays out the stored lines.
 * Wrapping needs a graphics context to measure with, so a text set earlier is kept and OnAttached
 * passes it through SetText again.
 */
#include "ui/toolkit/TextBox.h"

#include "plugin/theme/StyleOwner.h"
#include "ui/toolkit/StyledBox.h"

#include <algorithm>

namespace {

float AnchorFraction(int anchor) {
    return anchor == 1 ? 0.5f : anchor == 2 ? 1.f : 0.f;
}

float Measure(IGraphics& g, const IText& style, const std::string& s) {
    IRECT r;
    return g.MeasureText(style, s.c_str(), r);
}

// UTF-8 continuation bytes have the top bits 10. In the pair C3 A9, C3 masks to C0 and starts a
// character, while A9 masks to 80 and continues it.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Length of the longest prefix of word, ending on a UTF-8 character boundary,
// that fits in limit; at least one whole character.
size_t FittingPrefix(IGraphics& g, const IText& style, const std::string& word, float limit) {
    std::vector<size_t> ends; // byte length after each character
    for (size_t i = 1; i <= word.size(); ++i)
        if (i == word.size() || !IsContinuationByte(word[i])) ends.push_back(i);
    // Widths grow with the prefix: the last fitting end by bisection.
    size_t lo = 0, hi = ends.size(); // ends[0 .. lo) fit, ends[hi ..) do not
    // With four one-byte characters of which two fit, mid = 2 fails (hi = 2), mid = 1 fits (lo =
    // 2), and ends[1] = 2 bytes is returned.
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (Measure(g, style, word.substr(0, ends[mid])) <= limit)
            lo = mid + 1;
        else
            hi = mid;
    }
    // When nothing fits, the first character is returned anyway, so the caller moves forward. The
    // word must not be empty, since ends[0] is read.
    return ends[lo > 0 ? lo - 1 : 0];
}

} // namespace

TextBox::TextBox(const IRECT& bounds, std::string styleKey, float fontSize, float inset,
                 float shadowSize)
    : Widget(bounds, nullptr), mFontSize(fontSize), mInset(inset), mShadowSize(shadowSize),
      mShadowOffset(shadowSize * 0.5f), mWrapWidth(bounds.R - bounds.L) {
    mStyleKey = std::move(styleKey);
    // mWrapWidth was taken from the bounds passed in, so room added for the shadow does not
    // lengthen the lines.
    SetRECT(ShadowedBounds(bounds, mShadowOffset, mShadowSize));
    mBoxRECT = mRECT;
}

IText TextBox::WrapStyle() const {
    return IText(mFontSize, IColor(255, 0, 0, 0), mFont.c_str(), EAlign::Near, EVAlign::Top, 0);
}

void TextBox::Draw(IGraphics& g) {
    const StyleOwner& theme = ThemeOf(g);
    DrawStyledBox(theme, g, mStyleKey, mBoxRECT, 0, mShadowSize / 2, mShadowSize);
    const IText style(mFontSize, theme.GetColor(mStyleKey + "_text"), mFont.c_str(), EAlign::Near,
                      EVAlign::Middle, 0);
    const IRECT area = mBoxRECT.GetPadded(-mInset);
    const float n = static_cast<float>(mLines.size());
    // The anchor shares out the free height: three lines of 20 in an area 100 high leave 40, so
    // the text starts 0, 20 or 40 below the top. Text taller than the area makes this negative,
    // and the middle anchor then overflows equally at both ends.
    const float y0 = area.T + (area.H() - n * mLineHeight) * AnchorFraction(mAnchor);
    for (size_t i = 0; i < mLines.size(); ++i) {
        const float top = y0 + static_cast<float>(i) * mLineHeight;
        g.DrawText(style, mLines[i].c_str(), IRECT(area.L, top, area.R, top + mLineHeight));
    }
}

void TextBox::OnAttached() {
    // An empty text still goes through when a resize is pending, so the box shrinks as requested.
    if (!mText.empty() || mResizePending) SetText(mText, mResizePending, mAnchor);
}

IRECT TextBox::SetText(std::string text, bool resize, int anchor) {
    mText = std::move(text);
    mAnchor = anchor;
    IGraphics* g = GetUI();
    // A resize request stays pending even if a later call before attachment passes false.
    if (!g) {
        // Nothing to measure with yet: wrapped once attached.
        mResizePending = mResizePending || resize;
        return mRECT;
    }
    mResizePending = false;
    const IText style = WrapStyle();
    const float widest = WrapLines(*g, style, mText, IRECT(0, 0, mWrapWidth, 0), mLines);
    // Measured once and then kept, so changing mFont or mFontSize after this does not alter the
    // line spacing. A measured height of 20 gives 23.
    if (mLineHeight == 0.f) {
        IRECT r;
        g->MeasureText(style, "Pp", r);
        mLineHeight = r.H() * 1.15f;
    }
    if (resize) {
        const float h = static_cast<float>(mLines.size()) * mLineHeight;
        const float f = AnchorFraction(mAnchor);
        const float l = mRECT.L, t = mRECT.T;
        // With mRECT's corner at (100, 200), two lines of 20 and an inset of 5, the box spans 195
        // to 245 vertically for the top anchor, 175 to 225 for the middle and 155 to 205 for the
        // bottom. SetRECT then changes that corner, so another resize starts from the new one.
        mBoxRECT =
            IRECT(l - mInset, t - h * f - mInset, l + widest + mInset, t - h * f + h + mInset);
        SetRECT(ShadowedBounds(mBoxRECT, mShadowOffset, mShadowSize).GetPadded(2));
    }
    SetDirty(false);
    return mRECT;
}

void TextBox::MoveTo(float x, float y) {
    const float dx = x - mRECT.L, dy = y - mRECT.T;
    // Both rectangles shift by the same amount, so the box keeps its place inside the area that
    // holds its shadow.
    mRECT = mRECT.GetTranslated(dx, dy);
    mBoxRECT = mBoxRECT.GetTranslated(dx, dy);
    SetDirty(false);
}

float TextBox::WrapLines(IGraphics& g, const IText& style, const std::string& text,
                         const IRECT& area, std::vector<std::string>& lines) {
    lines.clear();
    const float limit = area.R - area.L;
    float widest = 0;
    auto emit = [&](std::string line, float width) {
        if (line.empty()) return;
        widest = std::max(widest, width);
        lines.push_back(std::move(line));
    };

    const size_t n = text.size();
    const size_t kNoBreak = std::string::npos;
    size_t start = 0;          // first byte of the line being built
    size_t breakAt = kNoBreak; // the last blank of this line at which it still fitted
    float breakWidth = 0;
    size_t i = 0;
    // The pass at i == n treats the end of the text as a break, so the last line needs no separate
    // handling.
    while (i <= n) {
        const char c = i < n ? text[i] : '\0';
        if (i < n && c != ' ' && c != '\n') {
            ++i;
            continue;
        }
        std::string line = text.substr(start, i - start);
        // The whole line is measured from its start each time, rather than adding up word widths.
        const float w = Measure(g, style, line);
        if (w > limit) {
            // For "one two three" with room for "one two", the blanks at 3 and 7 both fit; the end
            // at 13 does not, so "one two" is emitted and scanning resumes at 8.
            if (breakAt != kNoBreak) {
                // Back to the last blank that fitted; go on after it.
                emit(text.substr(start, breakAt - start), breakWidth);
                i = start = breakAt + 1;
            } else {
                // One word wider than the box: as much of it as fits, then the
                // rest of it from a fresh line.
                const size_t cut = FittingPrefix(g, style, line, limit);
                std::string head = line.substr(0, cut);
                const float headWidth = Measure(g, style, head);
                emit(std::move(head), headWidth);
                i = start = start + cut;
            }
            // The remembered blank belongs to the line just emitted; kept, it would lie before
            // start and make breakAt - start wrap around.
            breakAt = kNoBreak;
            continue;
        }
        if (i == n || c == '\n') {
            emit(std::move(line), w);
            start = i + 1;
            breakAt = kNoBreak;
        } else {
            breakAt = i;
            breakWidth = w;
        }
        ++i;
    }
    return widest;
}
