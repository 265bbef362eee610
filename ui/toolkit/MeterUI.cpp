/*
 * Draws up to two bars on a rounded background and repaints only when something it draws from has
 * changed. Current gathers the values, settings and theme entries into one Look; Draw paints and
 * keeps that Look in mDrawn, and UpdateFrame builds a fresh one to compare with it. Anything new
 * that affects the picture therefore has to go through Look.
 */
#include "ui/toolkit/MeterUI.h"

#include "plugin/theme/StyleOwner.h"
#include "ui/toolkit/ThemeMath.h"

#include <algorithm>
#include <cmath>

MeterUI::MeterUI(const IRECT& bounds, std::string key)
    : Widget(bounds, nullptr), mKey(std::move(key)) {}

float MeterUI::Value(int i) const {
    const float v = mValues[i];
    return v > 0.f ? std::min(v, 1.f) : 0.f; // NaN too
}

MeterUI::Look MeterUI::Current(const StyleOwner& theme) const {
    Look look;
    look.count = std::clamp(mCount, 0, 2);
    // Lanes beyond the count keep the default -1, so a change in an unused value causes no
    // repaint.
    for (int i = 0; i < look.count; ++i) look.values[i] = Value(i);
    // NaN never equals itself, so an unfiltered one would make every frame look changed.
    look.zero = std::isfinite(mZero) ? mZero : 0.f;
    look.orientation = mOrientation;
    look.rect = mRECT;
    look.corner = theme.GetValue(mKey + "_corner");
    look.pad = theme.GetValue(mKey + "_pad");
    look.bg = theme.GetColor(mKey + "_bg");
    look.on = theme.GetColor(mKey + "_on");
    return look;
}

void MeterUI::Draw(IGraphics& g) {
    const Look look = Current(ThemeOf(g));
    mDrawn = look;
    mEverDrawn = true;

    g.FillRoundRect(look.bg, mRECT, UsableCorner(look.corner, mRECT));
    // A pad beyond half the meter leaves no inner area, as half does.
    const float pad = std::clamp(FiniteOr(look.pad, 0.f), -0.5f * std::min(mRECT.W(), mRECT.H()),
                                 0.5f * std::min(mRECT.W(), mRECT.H()));
    const IRECT inner = mRECT.GetPadded(-pad);
    const float w = inner.W(), h = inner.H();
    const bool vertical = mOrientation < 0 ? h > w : mOrientation == 1;
    const float len = vertical ? h : w;
    const float cross = vertical ? w : h;
    // The background is already painted; returning here also avoids dividing by a count of zero.
    if (look.count == 0) return;
    const float lane = cross / static_cast<float>(look.count);
    for (int i = 0; i < look.count; ++i) {
        const float p0 = look.zero * len, p1 = look.values[i] * len;
        const float c0 = static_cast<float>(i) * lane, c1 = c0 + lane;
        const IRECT bar = vertical ? IRECT(inner.L + c0, inner.T + p0, inner.L + c1, inner.T + p1)
                                   : IRECT(inner.L + p0, inner.T + c0, inner.L + p1, inner.T + c1);
        g.PathClear();
        // With zero 0.5, value 0.25 and length 100 the bar runs from 50 back to 25; normalising
        // swaps the edges.
        g.PathRect(bar.GetNormalized().GetRounded());
        g.PathFill(look.on, IFillOptions());
    }
}

void MeterUI::UpdateFrame() {
    if (IsHidden()) return;
    IGraphics* g = GetUI();
    if (!g) return;
    if (!mEverDrawn || !(Current(ThemeOf(*g)) == mDrawn)) SetDirty(false);
}
