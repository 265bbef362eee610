// The engine's parameter set: the 54 parameters, their host order, the flux
// lists and the parameter block.

#include "core/engine/VuskFx.h"

#include "core/params/ValueFormatters.h"
#include "core/util/ByteBuffer.h"

#include <cstdio>
#include <mutex>

const char* const kChannelModeNames[2] = {"L / R", "M / S"};
char gAxisParamNames[3][3][32];

namespace {

constexpr ParamShape kLin = ParamShape::kLinear;
constexpr ParamShape kPow = ParamShape::kPowCurve;
constexpr ParamShape kExp = ParamShape::kExp;
constexpr ParamShape kStep = ParamShape::kStepped;

const char* const kAxisKinds[3] = {"Scale", "Scatter", "Leak"};

// Every engine would write the same bytes; writing them once keeps two engines
// built on two threads from racing on the shared buffers.
void FillAxisNames() {
    static std::once_flag once;
    // call_once also makes a second thread wait until the names are complete. Axis 1 with kind 2
    // gives "Y Leak".
    std::call_once(once, [] {
        for (int axis = 0; axis < 3; ++axis)
            for (int kind = 0; kind < 3; ++kind)
                std::snprintf(gAxisParamNames[axis][kind], 32, "%c %s", 'X' + axis,
                              kAxisKinds[kind]);
    });
}

} // namespace

// DefineParams has to run first, because the numbering loop at the end reads the hostIndex it
// leaves behind. The params vector gets its full size here and must keep it, since the Balance
// formatter points into it.
VuskFx::VuskFx() : params(kNumParams) {
    DefineParams();
    for (int c = 0; c < 2; ++c) {
        ampInCapture.emplace_back(kCaptureLength);
        ampOutCapture.emplace_back(kCaptureLength);
    }

    // Flux moves the amp group first, then the speaker group.
    fluxParams = {kAmpAmount, kBias,         kDynBias,        kHardClip,
                  kRectify,   kEmphasisGain, kEmphasisCenter, kEmphasisWidth};
    // Must come after the amp list and before the speaker loop, so that both lists stay parallel:
    // eight entries of group 1, then one of group 2 for each speaker parameter.
    fluxGroups.assign(fluxParams.size(), 1);
    // Takes every index from kSize to kZLeak, so a parameter placed between them in the enum is
    // modulated by flux as well.
    for (int p = kSize; p <= kZLeak; ++p) {
        fluxParams.push_back(p);
        fluxGroups.push_back(2);
    }

    hostParams.reserve(kNumParams);
    for (int i = 0; i < kNumParams; ++i) {
        params[i].index = i;
        // Before numbering, a hostIndex of 0 marks a main parameter, and it is replaced by the
        // next free host number. The first one gets 0 again, which does no harm because the loop
        // visits each entry once.
        if (params[i].hostIndex == 0) {
            params[i].hostIndex = static_cast<int32_t>(hostParams.size());
            hostParams.push_back(i);
        }
    }
}

// Each Init call gives the curve, the range, the name and the default. The flag after the default
// is true for exactly 17 parameters, the number of main ones. Several limits below protect
// divisions in the speaker stage, so check the formulas there before widening a range.
void VuskFx::DefineParams() {
    const char* filter = "Filter";
    const char* amp = "Amp";
    const char* speaker = "Speaker";
    const char* mix = "Mix";
    auto& p = params;

    p[kLowCutoff].Init(kExp, 15, 30000, 0, "", "Low Cutoff", 15, true, filter, 0);
    p[kLowPeak].Init(kLin, -12, 12, 0, "%.1f dB", "Low Peak", -3, false, filter, 0);
    p[kLowSlope].Init(kLin, 0, 48, 0, "%.0f dB", "Low Slope", 12, false, filter, 0);
    p[kHighCutoff].Init(kExp, 15, 30000, 0, "", "High Cutoff", 30000, true, filter, 0);
    p[kHighPeak].Init(kLin, -12, 12, 0, "%.1f dB", "High Peak", -3, false, filter, 0);
    p[kHighSlope].Init(kLin, 0, 48, 0, "%.0f dB", "High Slope", 12, false, filter, 0);
    p[kResidueMix].Init(kLin, 0, 100, 0, "%.0f%%", "Residue Mix", 0, false, filter, 0);

    p[kDrive].Init(kLin, 0, 50, 1, "%.0f dB", "Drive", 10, true, amp, 0);
    p[kOutGain].Init(kLin, -24, 24, 1, "%.0f dB", "Out Gain", 0, true, amp, 0);
    p[kAutoGain].Init(kLin, 0, 2, 0, "%.2f", "Auto Gain", 1, true, amp, 0);
    p[kAmpAmount].Init(kLin, 0, 2, 0, "x%.2f", "Amp Amount", 1, true, amp, 0);
    p[kBias].Init(kLin, -100, 100, 0, "%.0f%%", "Bias", 0, false, amp, 0);
    p[kDynBias].Init(kLin, 0, 100, 0, "%.0f%%", "Dyn. Bias", 0, false, amp, 0);
    p[kHardClip].Init(kLin, 0, 100, 0, "%.0f%%", "Hard Clip", 50, false, amp, 0);
    p[kFold].Init(kLin, 0, 100, 0, "%.0f%%", "Fold", 0, false, amp, 0);
    p[kRectify].Init(kLin, 0, 100, 0, "%.0f%%", "Rectify", 0, false, amp, 0);
    p[kSmoothing].Init(kPow, 0, 200, 6, "", "Smoothing", 0, false, amp, 0);
    p[kEmphasisCenter].Init(kExp, 50, 15000, 0, "", "Emphasis Center", 800, false, amp, 0);
    p[kEmphasisGain].Init(kLin, -24, 24, 0, "%.0f dB", "Emphasis Gain", 0, false, amp, 0);
    p[kEmphasisWidth].Init(kExp, 0.1f, 10, 0, "%.2f oct", "Emphasis Width", 3, false, amp, 0);
    p[kEmphasisCompensate].Init(kLin, -200, 200, 0, "%.0f%%", "Emphasis Compensate", 100, false,
                                amp, 0);

    // The lower limit keeps 80 / size finite in PlanSpeakerSections, where 0.1 m puts the low
    // corner at 820 Hz.
    p[kSize].Init(kExp, 0.1f, 10, 0, "%.2f m", "Size", 1, true, speaker, 0);
    p[kFidelity].Init(kLin, 0, 100, 0, "%.0f%%", "Fidelity", 80, true, speaker, 0);
    p[kPresence].Init(kLin, 0, 100, 0, "%.0f%%", "Presence", 20, true, speaker, 0);
    p[kBassReflex].Init(kLin, 0, 99, 0, "%.0f%%", "Bass Reflex", 20, false, speaker, 0);
    p[kMidPos].Init(kLin, 1, 99, 0, "%.0f%%", "Mid Pos", 50, false, speaker, 0);
    p[kMidGain].Init(kLin, -24, 24, 0, "%.0f dB", "Mid Gain", 0, false, speaker, 0);
    // The minimum of 10 keeps the mid band's width above zero, so its Q is computed from a
    // positive number of octaves.
    p[kMidWidth].Init(kLin, 10, 99, 0, "%.0f%%", "Mid Width", 50, false, speaker, 0);
    p[kSpeakerAmount].Init(kLin, 0, 2, 0, "x%.2f", "Speaker Amount", 1, true, speaker, 0);
    // Stops at 99 because a reflection of 100 with no damping would make the cabinet's leak
    // formula divide by zero.
    p[kReflection].Init(kLin, 0, 99, 0, "%.0f%%", "Reflection", 50, false, speaker, 0);
    p[kDamping].Init(kLin, 0, 99, 0, "%.0f%%", "Damping", 50, false, speaker, 0);

    // Has to come before the loop, which takes the names from the shared buffers.
    FillAxisNames();
    for (int axis = 0; axis < 3; ++axis) {
        // Relies on the enum order Scale, Scatter, Leak for X, then Y, then Z;
        // ComputeCabinetTargets steps through the axes by the same three.
        Param& scale = p[kXScale + 3 * axis];
        Param& scatter = p[kXScatter + 3 * axis];
        Param& leak = p[kXLeak + 3 * axis];
        // The defaults are 30, 55 and 80 for X, Y and Z. A minimum of 10 makes each line longer
        // than the one before, since the lengths are running sums.
        scale.Init(kLin, 10, 99, 0, "%.0f", "", 30.0f + 25.0f * axis, false, speaker, 0);
        scatter.Init(kLin, 0, 99, 0, "%.0f", "", 50, false, speaker, 0);
        leak.Init(kLin, 0, 99, 0, "%.0f", "", 10, false, speaker, 0);
        scale.name = gAxisParamNames[axis][0];
        scatter.name = gAxisParamNames[axis][1];
        leak.name = gAxisParamNames[axis][2];
    }

    p[kFlux].Init(kLin, 0, 100, 0, "%.0f%%", "Flux", 0, true, mix, 0);
    p[kDynamics].Init(kLin, 0, 100, 0, "%.0f%%", "Dynamics", 0, true, mix, 0);
    p[kWetMix].Init(kLin, 0, 100, 0, "%.0f%%", "Wet Mix", 100, true, mix, 0);
    p[kFluxScaleAmp].Init(kLin, 0, 2, 0, "%.2fx", "Flux Scale Amp", 1, false, mix, 0);
    p[kFluxScaleSpeaker].Init(kLin, 0, 2, 0, "%.2fx", "Flux Scale Speaker", 0.5f, false, mix, 0);
    p[kFluxRate].Init(kExp, 0.01f, 100, 0, "%.2f Hz", "Flux Rate", 0.5f, false, mix, 0);
    p[kFluxChaos].Init(kLin, 0, 100, 0, "%.0f%%", "Flux Chaos", 50, false, mix, 0);
    p[kFluxStereo].Init(kLin, 0, 100, 0, "%.0f%%", "Flux Stereo", 25, false, mix, 0);
    p[kChannelMode].Init(kStep, 0, 1, 0, "", "Channel Mode", 0, false, mix, 0);
    p[kBalance].Init(kLin, -100, 100, 0, "", "Balance", 0, false, mix, 0);

    p[kFilterOn].Init(kStep, 0, 1, 0, "off|on", "Filter On", 1, true, nullptr, 0);
    p[kAmpOn].Init(kStep, 0, 1, 0, "off|on", "Amp On", 1, true, nullptr, 0);
    p[kSpeakerOn].Init(kStep, 0, 1, 0, "off|on", "Speaker On", 1, true, nullptr, 0);
    p[kGlobalOn].Init(kStep, 0, 1, 0, "off|on", "Global On", 1, true, nullptr, 0);

    p[kLowCutoff].displayFunc = gFrequencyFormatter;
    p[kHighCutoff].displayFunc = gFrequencyFormatter;
    p[kEmphasisCenter].displayFunc = gFrequencyFormatter;
    p[kSmoothing].displayFunc = FormatMilliseconds;
    // The formatter keeps the address of the Channel Mode entry, so resizing params would leave it
    // dangling.
    p[kBalance].displayFunc = FormatBalance{&p[kChannelMode]};
    p[kChannelMode].SetValueNames(kChannelModeNames, 2);
    p[kAmpAmount].AddDetent(1.0f);
    p[kSpeakerAmount].AddDetent(1.0f);
}

void VuskFx::ExposeAllParams() {
    for (int i = 0; i < kNumParams; ++i) {
        params[i].index = i;
        // Here -1 marks a parameter the host does not see yet. With 17 main ones numbered 0 to 16,
        // the other 37 get 17 to 53, and a second call finds no -1 left.
        if (params[i].hostIndex == -1) {
            params[i].hostIndex = static_cast<int32_t>(hostParams.size());
            hostParams.push_back(i);
        }
    }
}

// Values are stored by position with no names or indices, so reordering the enum changes the
// meaning of blocks already saved.
int VuskFx::SerializeParams(uint8_t* buf, int size) const {
    int pos = 0;
    WriteInt(buf, &pos, size, 0, 1);
    for (const Param& param : params) param.Serialize(buf, &pos, size);
    return pos;
}

int VuskFx::UnserializeParams(const uint8_t* buf, int size) {
    int pos = 0;
    const int version = ReadInt(buf, &pos, size, 1, true);
    // Reads in the same index order as SerializeParams writes, and hands each parameter the
    // version byte read first.
    for (Param& param : params) param.Unserialize(buf, &pos, size, version);
    return pos;
}
