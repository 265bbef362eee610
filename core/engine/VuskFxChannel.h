#pragma once
// Per-channel DSP state of the engine. Only channel 0's cut cascades and
// speaker sections are designed and run (each section carries the state of
// both channels); emphasis sections, amp state, flux generators and cabinet
// networks are per channel.

#include "core/dsp/AmpStage.h"
#include "core/dsp/CabinetNetwork.h"
#include "core/dsp/CutCascade.h"
#include "core/dsp/FilterSection.h"
#include "core/dsp/FluxModulator.h"
#include "core/dsp/ParamIndex.h"
#include "core/dsp/SpeakerStage.h"

#include <cstdint>

struct VuskFxChannel {
    static constexpr int kNumFlux = ParamIndex::kNumParams; // generators by parameter index

    FluxState flux[kNumFlux];
    int32_t index = 0;
    AmpState amp;
    CutCascade lowCut;
    CutCascade highCut;
    FilterSection emphasisPre;
    FilterSection emphasisPost;
    FilterSection speakerLow;
    FilterSection speakerHigh;
    FilterSection speakerMid;
    CabinetNetwork cabinet;
    AmpEmphasisMemo emphasisMemo;
    AmpOperatingPointMemo ampPointMemo;
    CabinetTargetMemo cabinetMemo;

    VuskFxChannel();

    // Clears the amp state, the state of all thirteen sections (their
    // coefficients stay), puts every flux phase at the channel's index and
    // clears the cabinet's rings, line low-passes and write position.
    void Reset() noexcept;
};
