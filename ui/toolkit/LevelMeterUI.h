#pragma once
// LevelMeterUI: the output level meter, one bar per channel. Each bar has two
// segments: the first (80 % of the length) shows levels up to full scale, the
// second those above it. A rising level is shown at once; a falling one eases
// down (by the fraction of a second since the last drawing) behind a soft
// gradient edge. Levels are amplitudes (1 = full scale) drawn on a square-root
// scale. Theme: colours K_bg and K_on (grey without). [ui thread]

#include "ui/toolkit/Widget.h"

#include <string>

class LevelMeterUI : public Widget {
public:
    // levels: the editor's array of channels current levels (not owned; may
    // be null, which shows silence). channels: 1 or 2 (limited to that).
    LevelMeterUI(const IRECT& bounds, const float* levels, int channels, std::string key);

    void Draw(IGraphics& g) override;
    // Repaints while a level changed or a fall is still in progress.
    void UpdateFrame() override;

    // The level of channel i as drawn: 0 for a missing channel, a missing
    // array or a value that is not finite, at most 4 (12 dB over full scale).
    float Level(int i) const;

    std::string mKey;
    double mLastDrawTime = -1;
    const float* mLevels;
    float mShown[2] = {0, 0};
    float mDrawnLevels[2] = {0, 0};
    float mShownBefore[2] = {0, 0};
    int mChannels;
    int mOrientation = -1; // 0 horizontal, 1 vertical, -1 by the shape
    float mChannelGap = 1;
    float mSegmentGap = 1;

private:
    int Channels() const;
};
