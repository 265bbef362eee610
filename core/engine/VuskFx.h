#pragma once
// The effect engine: 54 parameters in a fixed order, the host's view of them,
// and (below) the Filter → Amp → Speaker → Mix processing chain they drive.
//
// Everything inside the program addresses a parameter by its index in the
// table (EParam). The host numbers them differently: the 17 main parameters
// first, then the others in index order, mapped through `hostParams` and each
// parameter's `hostIndex`.

#include "core/params/Param.h"

#include <cstdint>
#include <vector>

// Value names of Channel Mode: "L / R", "M / S".
extern const char* const kChannelModeNames[2];
// Names of the nine axis parameters, [axis X/Y/Z][Scale/Scatter/Leak].
extern char gAxisParamNames[3][3][32];

class VuskFx {
public:
    enum EParam : int {
        kLowCutoff = 0,
        kLowPeak,
        kLowSlope,
        kHighCutoff,
        kHighPeak,
        kHighSlope,
        kResidueMix,
        kDrive,
        kOutGain,
        kAutoGain,
        kAmpAmount,
        kBias,
        kDynBias,
        kHardClip,
        kFold,
        kRectify,
        kSmoothing,
        kEmphasisCenter,
        kEmphasisGain,
        kEmphasisWidth,
        kEmphasisCompensate,
        kSize,
        kFidelity,
        kPresence,
        kBassReflex,
        kMidPos,
        kMidGain,
        kMidWidth,
        kSpeakerAmount,
        kReflection,
        kDamping,
        kXScale,
        kXScatter,
        kXLeak,
        kYScale,
        kYScatter,
        kYLeak,
        kZScale,
        kZScatter,
        kZLeak,
        kFlux,
        kDynamics,
        kWetMix,
        kFluxScaleAmp,
        kFluxScaleSpeaker,
        kFluxRate,
        kFluxChaos,
        kFluxStereo,
        kChannelMode,
        kBalance,
        kFilterOn,
        kAmpOn,
        kSpeakerOn,
        kGlobalOn,
        kNumParams
    };
    static constexpr int kNumMainParams = 17;
    static constexpr int kParamBlockSize = 1 + 4 * kNumParams; // 217 bytes

    VuskFx();
    // An engine is never copied: its Balance text points back at it.
    VuskFx(const VuskFx&) = delete;
    VuskFx& operator=(const VuskFx&) = delete;

    // ---- Parameter set -------------------------------------------------------

    std::vector<int32_t> fluxParams; // parameters that flux modulates
    std::vector<int32_t> fluxGroups; // parallel: 1 amp group, 2 speaker group
    uint8_t fluxEnabled = 1;
    std::vector<Param> params;       // kNumParams entries, entry i has index i
    std::vector<int32_t> hostParams; // host index → parameter index

    // Makes every parameter a host parameter: the main ones keep 0..16, the
    // others follow in index order. A second call changes nothing.
    void ExposeAllParams();

    // Writes the 217-byte parameter block (version byte 0, then every value as
    // a little-endian float) at the start of `buf` and returns 217. A null
    // buffer only measures; a short one receives the fields that fit whole.
    int SerializeParams(uint8_t* buf, int size) const;
    // Reads a parameter block; values go through SetValue (clamped, listener
    // told). Missing bytes leave parameters as they are. Returns 217.
    int UnserializeParams(const uint8_t* buf, int size);

private:
    void DefineParams();
};
