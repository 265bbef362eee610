/*
 * Sets up and resets one channel's DSP state; the constructor clears the sections in full, while
 * Reset clears only their running state and leaves the memos alone.
 */
#include "core/engine/VuskFxChannel.h"

VuskFxChannel::VuskFxChannel() {
    for (FluxState& f : flux) f = FluxState{};
    amp.Clear();
    for (FilterSection& s : lowCut.sections) s.Clear();
    for (FilterSection& s : highCut.sections) s.Clear();
    emphasisPre.Clear();
    emphasisPost.Clear();
    speakerLow.Clear();
    speakerHigh.Clear();
    speakerMid.Clear();
}

void VuskFxChannel::Reset() noexcept {
    amp.Clear();
    for (FilterSection& s : lowCut.sections) s.ClearState();
    for (FilterSection& s : highCut.sections) s.ClearState();
    emphasisPre.ClearState();
    emphasisPost.ClearState();
    speakerLow.ClearState();
    speakerHigh.ClearState();
    speakerMid.ClearState();
    // The index must be set before Reset: channel 1 starts at phase 1.
    for (FluxState& f : flux) f.phase = static_cast<float>(index);
    cabinet.ClearState();
}
