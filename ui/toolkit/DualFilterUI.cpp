/*
 * Shows two cutoff parameters as draggable handles with a filter curve between them and edits them
 * in normalized 0 to 1. The parameters hold the values: GetHandleRect lays the handles out from
 * them and notes the positions in mHandlePos, which UpdateFrame compares to repaint after outside
 * changes. A gesture opens at the host on the press, values go out during the drag, and
 * EndGestures closes whatever was opened on release.
 */
#include "ui/toolkit/DualFilterUI.h"

#include "core/params/Param.h"
#include "core/util/ByteBuffer.h"
#include "plugin/theme/StyleOwner.h"

#include <cmath>
#include <cstdio>

using iplug::igraphics::IColor;

namespace {
constexpr float kRepaintStep = 0.0001f;
}

DualFilterUI::DualFilterUI(const IRECT& bounds, std::string styleKey, Param* low, Param* high)
    : Widget(bounds, nullptr), mInnerWidth(bounds.W() - 72.f), mParams{low, high} {
    mStyleKey = std::move(styleKey);
}

// A missing parameter or a non-finite value counts as 0, so the layout works with finite numbers
// only.
float DualFilterUI::Normalized(int i) const {
    const Param* p = mParams[i];
    if (!p) return 0.f;
    const float n = p->ToNormalized(p->value);
    return std::isfinite(n) ? Clamp(n, 0.f, 1.f) : 0.f;
}

IRECT DualFilterUI::GetHandleRect(int i) {
    const float nLow = Normalized(0), nHigh = Normalized(1);
    // Crossed cutoffs lay both handles out at their midpoint.
    const float d = std::max(nLow - nHigh, 0.f) / 2.f;
    // Low 0.6 and high 0.4 give d = 0.1 and both land at 0.5. In normal order d is 0.
    const float p = i == 0 ? nLow - d : nHigh + d;
    mHandlePos[i] = p;
    // The second handle starts one handle width further on, so equal values stand side by side
    // instead of overlapping.
    const float x = mRECT.L + p * std::max(mInnerWidth, 0.f) + static_cast<float>(i) * mHandleWidth;
    return IRECT(x, mRECT.T, x + mHandleWidth, mRECT.B).GetRounded();
}

void DualFilterUI::OnMouseDown(float x, float y, const IMouseMod&) {
    for (int i = 0; i < 2; ++i) {
        const IRECT r = GetHandleRect(i);
        if (r == IRECT() || !r.Contains(x, y)) continue;
        mDragState = i + 1;
        SendToHost(i, -1.f); // opens the gesture only
        break;
    }
    // GetHandleRect has just updated mHandlePos, so UpdateFrame may no longer see a difference;
    // the repaint has to be asked for here.
    SetDirty(false);
}

void DualFilterUI::SendToHost(int i, float n) {
    iplug::IEditorDelegate* host = GetDelegate();
    const Param* p = mParams[i];
    if (!host || !p || p->hostIndex < 0) return;
    // One begin per drag, however many values follow; mGestureOpen also tells EndGestures which
    // parameter needs an end.
    if (!mGestureOpen[i]) {
        host->BeginInformHostOfParamChangeFromUI(p->hostIndex);
        mGestureOpen[i] = true;
    }
    if (n >= 0.f) host->SendParameterValueFromUI(p->hostIndex, n);
}

void DualFilterUI::EndGestures() {
    iplug::IEditorDelegate* host = GetDelegate();
    for (int i = 0; i < 2; ++i) {
        if (!mGestureOpen[i]) continue;
        mGestureOpen[i] = false;
        if (host && mParams[i] && mParams[i]->hostIndex >= 0)
            host->EndInformHostOfParamChangeFromUI(mParams[i]->hostIndex);
    }
}

void DualFilterUI::OnMouseDrag(float, float, float dX, float, const IMouseMod&) {
    // Without travel (a strip narrower than its two handles) nothing moves.
    const float delta = mInnerWidth > 0.f && std::isfinite(dX) ? dX / mInnerWidth : 0.f;
    const float nLow = Normalized(0), nHigh = Normalized(1);
    float newLow = nLow, newHigh = nHigh;
    if (mDragState == 1) {
        newLow = Clamp(nLow + delta, 0.f, 1.f);
        // Pushes the other cutoff along: from low 0.5, high 0.51 and delta 0.02 both end at 0.52.
        // If they were already crossed, at 0.6 and 0.4, the high one catches up at three times the
        // speed, to 0.46.
        if (newLow > nHigh && delta > 0.f) newHigh = std::min(nHigh + 3.f * delta, newLow);
    } else if (mDragState == 2) {
        newHigh = Clamp(nHigh + delta, 0.f, 1.f);
        if (nLow > newHigh && delta < 0.f) newLow = std::max(nLow + 3.f * delta, newHigh);
    }
    const float values[2] = {newLow, newHigh}, old[2] = {nLow, nHigh};
    for (int i = 0; i < 2; ++i) {
        // An unchanged value is not sent, which also keeps a gesture from opening on a parameter
        // the drag has not pushed.
        if (values[i] == old[i] || !mParams[i]) continue;
        mParams[i]->SetNormalized(values[i]);
        SendToHost(i, values[i]);
    }
    SetDirty(true);
}

void DualFilterUI::OnMouseUp(float, float, const IMouseMod&) {
    EndGestures();
    mDragState = 0;
}

void DualFilterUI::UpdateFrame() {
    for (int i = 0; i < 2; ++i) {
        if (std::fabs(Normalized(i) - mHandlePos[i]) > kRepaintStep) {
            SetDirty(false);
            return;
        }
    }
}

void DualFilterUI::Draw(IGraphics& g) {
    if (!(mInnerWidth > 0.f)) return; // narrower than its two handles
    const StyleOwner& theme = ThemeOf(g);
    const std::string& k = mStyleKey;
    const IColor grid = theme.GetColor(k + "Grid");
    const IColor label = theme.GetColor(k + "Label");
    const IColor line = theme.GetColor(k + "ResponseLine");
    const IColor fill = theme.GetColor(k + "ResponseFill");
    const float fade = theme.GetValue(k + "ResponseFade");
    const IColor handleLine = theme.GetColor(k + "ResponseHandle");
    const IColor dragFill = theme.GetColor(k + "DragFill");
    const IColor dragBorder = theme.GetColor(k + "DragBorder");
    const float t = theme.GetValueOr("dragFilterResponseThickness", 1.5f);
    const IRECT& b = mRECT;

    g.PathClipRegion(b);
    const IRECT handles[2] = {GetHandleRect(0), GetHandleRect(1)};
    if (mMouseIsOver) {
        for (const IRECT& h : handles) {
            if (dragFill.A > 0) g.FillRect(dragFill, h);
            if (dragBorder.A > 0) g.DrawRect(dragBorder, h.GetPadded(-0.5f), nullptr, 1.f);
        }
    }
    g.FillRect(grid, IRECT(b.L, b.T, b.R, b.T + 1.f));

    const Param* axis = mParams[0];
    // Three passes, labelled 100, 1k and 10k.
    for (float f = 100.f; f < 12000.f && axis; f *= 10.f) {
        const float n = Clamp(axis->ToNormalized(f), 0.f, 1.f);
        // The scale leaves one handle width at each end, as the curve's corners sit at the low
        // handle's right edge and the high handle's left edge.
        const float x = std::floor(b.L + mHandleWidth + n * (b.W() - 2.f * mHandleWidth) + 0.5f);
        g.DrawLine(grid, x, b.T, x, b.B, nullptr, 1.f);
        char text[16];
        if (f <= 999.f)
            std::snprintf(text, sizeof text, "%.0f", static_cast<double>(f));
        else
            std::snprintf(text, sizeof text, "%.0fk", static_cast<double>(f / 1000.f));
        const IText style(14.f, label, "mainFont", EAlign::Near, EVAlign::Middle);
        g.DrawText(style, text, IRECT(x + 2.f, b.B - 16.f, x + 34.f, b.B).GetRounded());
    }

    const float y0 = b.T + t / 2.f;
    const float rL = handles[0].R, hL = handles[1].L;
    g.PathClear();
    // Starts and ends 2 px below the bounds, so the clip hides the closing edge at the default
    // thickness.
    g.PathMoveTo(rL - 48.f, b.B + 2.f);
    g.PathCubicBezierTo(rL - 20.f, y0, rL - 20.f, y0, rL, y0);
    g.PathLineTo(hL, y0);
    g.PathCubicBezierTo(hL + 20.f, y0, hL + 20.f, y0, hL + 48.f, b.B + 2.f);
    g.PathClose();
    g.PathFill(IPattern::CreateLinearGradient(
                   b.L, b.T, b.L, b.B,
                   {IColorStop(fill, 0.f), IColorStop(ColorScaleAlpha(fill, fade), 1.f)}),
               IFillOptions(true));
    IStrokeOptions keep;
    // The strokes share one path, so each has to leave it in place; PathClear at the end drops it.
    keep.mPreserve = true;
    g.PathStroke(IPattern(line), t, keep);
    for (const IRECT& h : handles) {
        // Strokes the same curve again in the handle colour, visible only within this handle.
        g.PathClipRegion(h);
        g.PathStroke(IPattern(handleLine), t, keep);
    }
    g.PathClear();
}
