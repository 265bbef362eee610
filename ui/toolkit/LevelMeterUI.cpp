/*
 * Draws one or two level bars, each split into a main segment and a shorter one at its end. Draw
 * reads the levels through Level, paints with the shown level of the previous draw, and only then
 * lets that level follow the input. It also records what it saw, and UpdateFrame compares these
 * records to repaint while a level changes or a bar is still falling.
 */
#include "ui/toolkit/LevelMeterUI.h"

#include "core/util/Clock.h"
#include "plugin/theme/StyleOwner.h"

#include <algorithm>
#include <cmath>

LevelMeterUI::LevelMeterUI(const IRECT& bounds, const float* levels, int channels, std::string key)
    : Widget(bounds, nullptr), mKey(std::move(key)), mLevels(levels), mChannels(channels) {}

// The result indexes arrays of two entries and divides the bar thickness, so it must stay at 1 or
// 2.
int LevelMeterUI::Channels() const {
    return std::clamp(mChannels, 1, 2);
}

float LevelMeterUI::Level(int i) const {
    // A channel that is not in use reads as 0, which lets the loops over both entries run for a
    // mono meter as well.
    if (!mLevels || i < 0 || i >= Channels()) return 0.f;
    const float v = mLevels[i];
    // Captured audio can hold anything; a NaN would stay in the shown level
    // for good and repaint the meter on every frame.
    if (!std::isfinite(v) || v < 0.f) return 0.f;
    return std::min(v, 4.f);
}

void LevelMeterUI::Draw(IGraphics& g) {
    const double now = SecondsSinceLoad();
    // Capped at 1 so that the fall below cannot overshoot its target after a long pause.
    const float dt = static_cast<float>(std::min(now - mLastDrawTime, 1.0));
    mLastDrawTime = now;

    const StyleOwner& theme = ThemeOf(g);
    const IColor on = theme.GetColor(mKey + "_on");
    const IColor bg = theme.GetColor(mKey + "_bg");

    const IRECT& r = mRECT;
    const float w = r.W(), h = r.H();
    const bool vertical = mOrientation < 0 ? h > w : mOrientation == 1;
    const float len = vertical ? h : w;
    const float cross = vertical ? w : h;
    const float split = std::floor(0.8f * len);
    const int channels = Channels();
    const float thick = (cross - static_cast<float>(channels - 1) * mChannelGap) / channels;

    // Positions along the bar: up from the bottom when vertical, right from
    // the left when horizontal.
    auto along = [&](float p) { return vertical ? r.B - p : r.L + p; };
    auto band = [&](float p0, float p1, float c0, float c1) {
        const IRECT b = vertical ? IRECT(r.L + c0, along(p0), r.L + c1, along(p1))
                                 : IRECT(along(p0), r.T + c0, along(p1), r.T + c1);
        return b.GetNormalized().GetRounded();
    };

    // Copied before the step below; a difference afterwards tells UpdateFrame that the bar is
    // still moving.
    for (int i = 0; i < 2; ++i) mShownBefore[i] = mShown[i];
    for (int i = 0; i < channels; ++i) {
        const float s = mShown[i], v = Level(i);
        // The square root gives quiet levels more length: 0.25 reaches half of the main segment, 1
        // reaches its end.
        const float hi = std::sqrt(std::max(s, v));
        // The small offset keeps the two gradient ends apart when shown and current level are
        // equal.
        const float lo = std::sqrt(std::min(s, v)) - 0.003f;
        const float pLo = along(lo * split), pHi = along(hi * split);
        const IPattern fill =
            vertical ? IPattern::CreateLinearGradient(0, pLo, 0, pHi,
                                                      {IColorStop(on, 0), IColorStop(bg, 1)})
                     : IPattern::CreateLinearGradient(pLo, 0, pHi, 0,
                                                      {IColorStop(on, 0), IColorStop(bg, 1)});
        const float c0 = static_cast<float>(i) * (thick + mChannelGap), c1 = c0 + thick;
        for (const IRECT& seg :
             {band(0, split, c0, c1),
              band(split + mSegmentGap, split + mSegmentGap + len - split, c0, c1)}) {
            g.PathClear();
            g.PathRect(seg);
            g.PathFill(fill, IFillOptions());
        }
        // Rises at once and falls in proportion to the gap: from 1 towards 0.2 with dt 0.1 gives
        // 0.92. Within 0.001 it takes the level exactly, which ends the repaints.
        mShown[i] = v + 0.001f > s ? v : s + (v - s) * dt;
    }
    for (int i = 0; i < 2; ++i) mDrawnLevels[i] = Level(i);
}

void LevelMeterUI::UpdateFrame() {
    if (IsHidden()) return;
    for (int i = 0; i < 2; ++i) {
        if (Level(i) != mDrawnLevels[i] || mShownBefore[i] != mShown[i]) {
            SetDirty(false);
            return;
        }
    }
}
