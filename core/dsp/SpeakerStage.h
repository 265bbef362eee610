#pragma once
// The Speaker stage's settings: the three band sections (a low roll-off from
// the cabinet size and bass reflex, a high roll-off from fidelity and
// presence, a mid-range peak or dip between the two corners), designed once
// per processing call from the current parameter values, and the cabinet
// network's targets, computed once per stretch and channel from the smoothed
// values and the channel's flux offsets. Sizes in metres, delays in samples.

#include "core/dsp/CabinetNetwork.h"
#include "core/dsp/FilterSection.h"
#include "core/params/Param.h"

// `params` are the current values P; `amount` is the speaker amount with the
// Speaker On switch applied.
void DesignSpeakerSections(FilterSection& low, FilterSection& high, FilterSection& mid,
                           const float* params, float sampleRate, bool jump) noexcept;

// The same in three steps, so that the matched designs can run in lanes
// beside others: the plan writes the sections' designs (returning their
// number, kSpeakerDesigns) and what the finish needs; the designs then run
// without jumping (FilterSection::DesignMatchedInLanes); the finish does the
// rest, jumping where `jump` says.
inline constexpr int kSpeakerDesigns = 3;
struct SpeakerPlan {
    FilterSection* low;
    FilterSection* high;
    FilterSection* mid;
    float fL, fH, qL, qH, sampleRate;
    bool midCut;
};
int PlanSpeakerSections(FilterSection& low, FilterSection& high, FilterSection& mid,
                        const float* params, float sampleRate, SpeakerPlan& plan,
                        FilterSection::Matched* designs) noexcept;
void FinishSpeakerSections(const SpeakerPlan& plan, bool jump) noexcept;

struct CabinetTargetInput {
    const float* smoothed; // S
    const float* flux;     // F of this channel
    const float* params;   // P (Size is read unsmoothed)
    const Param* defs;     // the parameter definitions, for the normalised ranges
    float amount;          // channel 0's speaker amount target
    float sampleRate;
};
// The inputs and results of a channel's last cabinet targets: equal inputs
// give equal targets, so a stretch whose inputs have not moved, and whose
// network still holds the targets, skips the computation.
struct CabinetTargetMemo {
    static constexpr int kInputs = 24;
    static constexpr int kResults = 3 * 3 + 2 + 1 + 3;
    float inputs[kInputs] = {};
    float results[kResults] = {};
    bool valid = false;
};
void ComputeCabinetTargets(CabinetNetwork& cabinet, const CabinetTargetInput& in) noexcept;
void ComputeCabinetTargets(CabinetNetwork& cabinet, const CabinetTargetInput& in,
                           CabinetTargetMemo& memo) noexcept;
