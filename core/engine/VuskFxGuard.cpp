// What keeps one bad sample from silencing the engine: the input guard, and
// the end-of-stretch check that clears a stage whose state is no longer finite.

#include "core/engine/VuskFx.h"

#include <cfloat>
#include <cmath>

void GuardInput(const float* in, float* out, int n) noexcept {
    for (int i = 0; i < n; ++i) {
        const float x = in[i];
        const float a = std::fabs(x);
        // NaN fails both comparisons, an infinity the second.
        out[i] = a <= VuskFx::kInputBound
                     ? x
                     : (a <= FLT_MAX ? std::copysign(VuskFx::kInputBound, x) : 0.0f);
    }
}

void VuskFx::ClearNonFiniteStages() noexcept {
    // A stage that went wrong in this stretch handed its NaN on to the stages
    // after it (into the cabinet's rings, say, where it would wait a delay
    // before it shows): those are cleared with it. Only channel 0's cut
    // cascades and speaker sections run; each holds the state of both channels.
    VuskFxChannel& ch0 = channels[0];
    bool filter = true;
    for (const FilterSection& s : ch0.lowCut.sections) filter = filter && s.StateIsFinite();
    for (const FilterSection& s : ch0.highCut.sections) filter = filter && s.StateIsFinite();
    bool amp = filter;
    for (const VuskFxChannel& ch : channels)
        amp = amp && ch.amp.IsFinite() && ch.emphasisPre.StateIsFinite() &&
              ch.emphasisPost.StateIsFinite();
    bool speaker = amp && ch0.speakerLow.StateIsFinite() && ch0.speakerMid.StateIsFinite() &&
                   ch0.speakerHigh.StateIsFinite();
    for (const VuskFxChannel& ch : channels) speaker = speaker && ch.cabinet.StateIsFinite();
    if (speaker) return; // the usual case: everything finite

    if (!filter) {
        for (FilterSection& s : ch0.lowCut.sections) s.ClearState();
        for (FilterSection& s : ch0.highCut.sections) s.ClearState();
    }
    if (!amp) {
        for (VuskFxChannel& ch : channels) {
            ch.amp.Clear();
            ch.emphasisPre.ClearState();
            ch.emphasisPost.ClearState();
        }
    }
    ch0.speakerLow.ClearState();
    ch0.speakerMid.ClearState();
    ch0.speakerHigh.ClearState();
    for (VuskFxChannel& ch : channels) ch.cabinet.ClearState();
}
