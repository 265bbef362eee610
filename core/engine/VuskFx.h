#pragma once
// The effect engine: 54 parameters in a fixed order, the host's view of them,
// and (below) the Filter → Amp → Speaker → Mix processing chain they drive.
//
// Everything inside the program addresses a parameter by its index in the
// table (EParam, shared with the stages through core/dsp/ParamIndex.h). The
// host numbers them differently: the 17 main parameters first, then the
// others in index order, mapped through `hostParams` and each parameter's
// `hostIndex`.

#include "core/dsp/ParamIndex.h"
#include "core/engine/VuskFxChannel.h"
#include "core/params/Param.h"
#include "core/util/CaptureRing.h"
#include "core/util/RelaxedAtomic.h"

#include <atomic>
#include <cstdint>
#include <vector>

// Value names of Channel Mode: "L / R", "M / S".
extern const char* const kChannelModeNames[2];
// Names of the nine axis parameters, [axis X/Y/Z][Scale/Scatter/Leak].
extern char gAxisParamNames[3][3][32];

class VuskFx : public ParamIndex {
public:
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

    // ---- Processing chain ----------------------------------------------------
    //
    // Lifecycle: construct → Init(rate, channels) → any number of ProcessBlock
    // calls, with Reset between runs. Init allocates; nothing after it does.
    // The first stretch after Init or Reset takes every design at once, and
    // after Init or Reset(true) also every parameter value and stage target.

    static constexpr int kStretch = 64;         // longest stretch processed at once
    static constexpr int kCaptureLength = 8192; // samples per amp capture ring
    // Every input sample passes one guard before anything else sees it: NaN
    // and infinities become 0, finite samples beyond ±kInputBound (+60 dBFS,
    // far above any real signal) are limited to it. Anything within it passes
    // bit for bit. So a bad sample never reaches the output: the guard takes
    // it before any stage sees it. Should a stage's state become non-finite
    // all the same (extreme settings can reach what no input can), it is
    // cleared to silence at the end of that stretch, with the stages after
    // it: the output is finite again from the next stretch on, at most 63
    // samples after the first bad one.
    static constexpr float kInputBound = 1000.0f;

    // 2×2 matrix stored row by row: (a, b) → (m0·a + m1·b, m2·a + m3·b).
    struct Matrix2 {
        float target[4];
        float current[4];
    };

    // Amp stage input (after mid/side and the emphasis before the shaper) and
    // output (before the DC blocker), two channels each, made with the engine
    // and never resized; read by the editor's meters behind `captureWritePos`
    // (published after each stretch's samples, see core/util/CaptureRing.h).
    std::vector<CaptureRing> ampInCapture;
    std::vector<CaptureRing> ampOutCapture;
    std::atomic<int64_t> captureWritePos{0};             // samples written since capture started
    RelaxedAtomic<uint8_t> captureEnabled = 0;           // set and cleared by the plug-in
    float smoothingHz = 50.0f;                           // corner of the parameter smoothing
    RelaxedAtomic<float> autoGain[2] = {1.0f, 1.0f};     // the Amp stage's level factor per channel
    float smoothed[kNumParams] = {};                     // S: values smoothed once per stretch
    float stageParams[2][kNumParams] = {};               // ST: glided per sample toward the targets
    float fluxOffsetL[kNumParams] = {};                  // flux offsets of channel 0
    float fluxOffsetR[kNumParams] = {};                  // flux offsets of channel 1
    Matrix2 encodeMatrix = {{1, 0, 0, 1}, {1, 0, 0, 1}}; // before the Amp stage
    Matrix2 decodeMatrix = {{1, 0, 0, 1}, {1, 0, 0, 1}}; // after it
    VuskFxChannel channels[2];
    float dcBlockAmount = 0.0f;
    uint8_t jumpToTargets = 0; // the next stretch's designs take effect at once
    uint8_t noSmoothing = 0;   // the next stretch takes values and targets at once
    float sampleRate = 0.0f;
    int32_t initMarker = 0; // 12345 once Init or Reset has run
    uint32_t fluxNoiseState = 1;

    // [setup] Prepares for a rate and 1 or 2 channels: cabinet rings, capture
    // rings cleared (not remade: the editor may be reading them), channel
    // reset, and the jump and no-smoothing flags.
    void Init(float sampleRate, int nChannels);
    // [audio or setup thread] Clears the channels' state; the next stretch
    // takes designs at once and, with noSmoothing, values at once.
    void Reset(bool noSmoothing) noexcept;
    // [audio thread] Runs the chain on nChannels (1 or 2) channels of nFrames
    // samples, cut into stretches of at most 64; in and out may be the same
    // buffers. nFrames 0 refreshes the filter and speaker designs only (the
    // buffer lists are then not read and may be null).
    void ProcessBlock(float** in, float** out, int nChannels, int nFrames) noexcept;
    // Sets gains[0..n) to the magnitude squared at the normalised freqs of
    // channel `channel`'s filters: which 0 the eight cut sections, 1 the
    // emphasis before the shaper, anything else the emphasis after it;
    // `analog` evaluates the prototypes instead of the digital sections.
    void GetFilterResponse(const float* freqs, float* gains, int n, int which, bool analog,
                           int channel) const noexcept;

private:
    void ResetChannels() noexcept;
    // Clears the state of every stage (Filter, Amp, Speaker) that holds a NaN
    // or an infinity, and of the stages after it; the stages before keep theirs.
    void ClearNonFiniteStages() noexcept;
    void DesignPerCall(const float* P) noexcept;
    void ProcessStretch(float** in, float** out, int nChannels, int pos, int n, const float* P,
                        float wet) noexcept;

    // Per-call scratch of the processing (no allocation on the audio thread).
    float mTargets[2][kNumParams] = {};    // T: stage targets of the current stretch
    float mWork[2][kStretch] = {};         // the chain works in place here
    float mDry[2][kStretch] = {};          // the guarded input of the stretch
    float mResidue[2][kStretch] = {};      // what the filters removed
    float mAmpDc[2] = {};                  // shaper output at each operating point
    float mCoef10 = 0.0f, mCoef100 = 0.0f; // one-pole coefficients at 10 and 100 Hz
    FluxCallValues mFlux = {};
    int mLowSections = 1, mHighSections = 1; // cut sections run this call
    int mInitChannels = 0;
    // Inputs of the last per-call designs: equal inputs give equal designs,
    // so an unchanged call skips them.
    static constexpr int kDesignInputs =
        17; // cut corners, peaks, slopes, rate; speaker, switch, rate
    float mDesignedFor[kDesignInputs] = {};
    bool mDesignsValid = false;

    void DefineParams();
};

// Copies n input samples through the input guard (see VuskFx::kInputBound);
// in and out may be the same buffer.
void GuardInput(const float* in, float* out, int n) noexcept;

// Copies n samples of the first nChannels buffers into their rings from
// writePos modulo the ring length, wrapping to the start; rings beyond
// nChannels keep their contents.
void WriteCaptureRing(std::vector<CaptureRing>& rings, int64_t writePos, float* const* bufs,
                      int nChannels, int n) noexcept;
