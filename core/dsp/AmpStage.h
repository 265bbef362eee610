#pragma once
// The Amp stage: a waveshaper with drive, bias, dynamic bias, hard clip, fold
// and rectify, applied without the aliasing of a plain curve through its
// closed-form second antiderivative F: out = (F(x−h) + F(x+h) − 2·F(x))/h²,
// the curve averaged under a triangular kernel whose half-width h follows the
// signal's slope. Around it: envelope dynamics, the Smoothing glide of the
// output-to-input ratio, a soft limit, output and automatic gain, dry/wet by
// the amount, and a DC blocker. Levels are linear, frequencies normalised.
//
// Stage slots (indices into the engine's per-channel target and stage arrays)
// are the indices of the parameters each derives from, named in ParamIndex.

#include "core/dsp/FilterSection.h"

struct AmpState {
    float dcBlock;  // DC blocker state
    float corrYU;   // smoothed (shaper output − operating-point DC) · driven input
    float powerU;   // smoothed square of the driven input
    float envFast;  // peak envelope of the stage input
    float envSlow;  // envFast smoothed again
    float prevU;    // previous driven input
    float slope;    // slope estimate of the driven input
    float dcOut;    // shaper output at the operating point, smoothed
    float meanU;    // slow mean of the driven input
    float lowU;     // low-passed deviation from meanU
    float powerDev; // mean square of that deviation
    float powerLow; // mean square of lowU

    void Clear() noexcept;
    // Whether every field holds a number (no NaN or infinity).
    bool IsFinite() const noexcept;
};

// Shaper output for input x with kernel half-width h (> 0); reads hardness,
// fold² and rectify from the kHardClip, kFold and kRectify slots of stage.
float EvalAmpShaper(float x, float h, const float* stage) noexcept;

// What the per-stretch target step of one channel reads.
struct AmpTargetInput {
    const float* smoothed; // S: smoothed parameter values
    const float* flux;     // F: this channel's flux offsets
    const float* params;   // P: current parameter values (the switches)
    float sampleRate;
    int channel;
    int nChannels;
};

// The shaper's output at a channel's last operating point, with what it was
// made from: while neither moves, a stretch reuses it.
struct AmpOperatingPointMemo {
    float key[4] = {}; // the point, hardness, fold², rectify
    float dc = 0.0f;
    bool valid = false;
};

// Writes the channel's amp targets (drive, output gain, amount, bias to
// rectify, emphasis centre to width, dynamics) into T, its automatic level
// factor into *autoGain, and returns the shaper's output at the operating
// point (the DC that the audio step removes); `memo`, when given, keeps it
// from one stretch to the next.
float ComputeAmpTargets(const AmpTargetInput& in, const AmpState& state, float* T, float* autoGain,
                        AmpOperatingPointMemo* memo = nullptr) noexcept;

// The inputs and results of a channel's last emphasis design. Equal inputs
// give equal designs, so a stretch whose inputs have not moved, and whose
// sections still hold the design, skips it.
struct AmpEmphasisMemo {
    float inputs[5] = {};
    float targets[2][6] = {};
    bool valid = false;
};

// The emphasis peak before the shaper and its partial counter-peak after it.
void DesignAmpEmphasis(FilterSection& pre, FilterSection& post, const float* T,
                       const float* smoothed, bool jump, AmpEmphasisMemo& memo) noexcept;

// Per-sample coefficients of a stretch: the engine's glide and the
// envelope's one-pole coefficients at 10 Hz and 100 Hz.
struct AmpCoefs {
    float glide;
    float c10;
    float c100;
};

// [audio thread] The shaping of one channel's n samples in place: glides the
// stage values ST toward T, runs dynamics, shaper, smoothing, soft limit and
// dry/wet.
void ShapeAmpChannel(AmpState& state, float* ST, const float* T, float dc, const AmpCoefs& k,
                     float* x, int n) noexcept;
// [audio thread] The same for two channels at once, side by side; the same
// pointer twice (state, stage values, targets, buffer) runs one channel.
void ShapeAmpChannels(AmpState* const* states, float* const* ST, const float* const* T,
                      const float* dc, const AmpCoefs& k, float* const* x, int n) noexcept;

// [audio thread] DC blocker after the shaper, faded in by `amount` toward g;
// one fade serves all channels.
void BlockAmpDc(AmpState* const* states, float* const* x, int nChannels, int n, float g,
                const AmpCoefs& k, float& amount) noexcept;
