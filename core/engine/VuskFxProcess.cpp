// The engine's processing chain: Filter → Amp (inside the mid/side matrices)
// → Speaker → residue → wet/dry, run in stretches of at most 64 samples with
// parameters smoothed once per stretch and stage values glided per sample.

#include "core/engine/VuskFx.h"

#include "core/dsp/DspMath.h"
#include "core/dsp/SimdPath.h"
#include "core/dsp/SpeakerStage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kInitMarker = 12345;

// The input through the guard, unprocessed (in and out may be the same).
void CopyChannels(float** in, float** out, int nChannels, int nFrames) noexcept {
    if (nFrames < 1) return;
    for (int c = 0; c < nChannels; ++c) GuardInput(in[c], out[c], nFrames);
}

// Per sample: current += (target − current)·a, then (ch0, ch1) through it.
void GlideAndMap(VuskFx::Matrix2& m, float* ch0, float* ch1, int n, float a) noexcept {
    // Identity reached: nothing to do (the remainder of the glide is inaudible).
    if (m.target[0] == 1.0f && m.current[0] > 0.999f) return;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < 4; ++j) m.current[j] += (m.target[j] - m.current[j]) * a;
        const float x0 = ch0[i], x1 = ch1[i];
        ch0[i] = m.current[0] * x0 + m.current[1] * x1;
        ch1[i] = m.current[2] * x0 + m.current[3] * x1;
    }
}

} // namespace

void WriteCaptureRing(std::vector<CaptureRing>& rings, int64_t writePos, float* const* bufs,
                      int nChannels, int n) noexcept {
    const int channels = std::min(nChannels, static_cast<int>(rings.size()));
    for (int c = 0; c < channels; ++c) rings[static_cast<size_t>(c)].Write(writePos, bufs[c], n);
}

void VuskFx::Init(float rate, int nChannels) {
    SelectSimdPath();
    nChannels = std::clamp(nChannels, 1, 2);
    sampleRate = rate;
    const float maxDelay = static_cast<float>(static_cast<int>(0.05f * rate));
    for (int c = 0; c < nChannels; ++c) channels[c].cabinet.Init(3, maxDelay);
    for (CaptureRing& ring : ampInCapture) ring.Clear();
    for (CaptureRing& ring : ampOutCapture) ring.Clear();
    PublishCapture(captureWritePos, 0);
    mInitChannels = nChannels;
    ResetChannels();
    jumpToTargets = 1;
    noSmoothing = 1;
    initMarker = kInitMarker;
}

void VuskFx::Reset(bool noSmoothingArg) noexcept {
    ResetChannels();
    noSmoothing = noSmoothingArg ? 1 : 0;
    jumpToTargets = 1;
    initMarker = kInitMarker;
}

void VuskFx::ResetChannels() noexcept {
    for (int c = 0; c < 2; ++c) {
        channels[c].index = c;
        channels[c].Reset();
    }
}

void VuskFx::GetFilterResponse(const float* freqs, float* gains, int n, int which, bool analog,
                               int channel) const noexcept {
    for (int i = 0; i < n; ++i) gains[i] = 1.0f;
    const VuskFxChannel& ch = channels[std::clamp(channel, 0, 1)];
    if (which == 0) {
        for (const FilterSection& s : ch.lowCut.sections) s.ApplyMagnitude(freqs, gains, n, analog);
        for (const FilterSection& s : ch.highCut.sections)
            s.ApplyMagnitude(freqs, gains, n, analog);
    } else if (which == 1) {
        ch.emphasisPre.ApplyMagnitude(freqs, gains, n, analog);
    } else {
        ch.emphasisPost.ApplyMagnitude(freqs, gains, n, analog);
    }
}

void VuskFx::DesignPerCall(const float* P) noexcept {
    const bool jump = jumpToTargets != 0;
    VuskFxChannel& ch0 = channels[0];

    // The smoothing coefficient of the Amp stage follows the current Smoothing value.
    const float smoothingCoef = SmoothingCoef(P[kSmoothing] * 0.001f * sampleRate);
    mTargets[0][kSmoothing] = smoothingCoef;
    mTargets[1][kSmoothing] = smoothingCoef;

    // The cut designs depend on the first seven of these values alone, the
    // speaker designs on the rest and the rate: each is redone only when its
    // own inputs moved.
    float inputs[kDesignInputs];
    int k = 0;
    for (int i = kLowCutoff; i <= kHighSlope; ++i) inputs[k++] = P[i];
    inputs[k++] = sampleRate;
    constexpr int kCutInputs = kHighSlope - kLowCutoff + 2;
    for (int i = kSize; i <= kSpeakerAmount; ++i) inputs[k++] = P[i];
    inputs[k++] = P[kSpeakerOn];
    inputs[k++] = sampleRate;
    auto same = [&](int from, int to) {
        return std::memcmp(inputs + from, mDesignedFor + from, sizeof(float) * (to - from)) == 0;
    };
    const bool redo = jump || !mDesignsValid;
    const bool cuts = redo || !same(0, kCutInputs);
    const bool speaker = redo || !same(kCutInputs, kDesignInputs);
    std::memcpy(mDesignedFor, inputs, sizeof inputs);
    mDesignsValid = true;
    if (!speaker && !cuts) return;

    // Every matched design of the call runs in one set of lanes; the steps
    // that read their results follow.
    FilterSection::Matched designs[kSpeakerDesigns + 2 * kMaxCutSections];
    int count = 0;
    SpeakerPlan speakerPlan{};
    if (speaker)
        count += PlanSpeakerSections(ch0.speakerLow, ch0.speakerHigh, ch0.speakerMid, P, sampleRate,
                                     speakerPlan, designs);

    // Cut filters. Corners that cross meet at their geometric mean.
    const float fade = std::min(P[kLowCutoff] / 10.0f, 1.0f);
    float fl = std::max(P[kLowCutoff], 10.0f) / sampleRate;
    float fh = std::max(P[kHighCutoff], 20.0f) / sampleRate;
    if (fl > fh) fl = fh = std::sqrt(fl * fh);
    const float ordL = P[kLowSlope] / 12.0f * fade;
    const float ordH = P[kHighSlope] / 12.0f;
    const int cutFrom = count;
    if (cuts) {
        mLowSections = CutSectionsToRun(ordL);
        mHighSections = CutSectionsToRun(ordH);
        count += PlanCutCascade(fl, P[kLowPeak] * fade, 2.0f, ordL, ch0.lowCut, kMaxCutSections,
                                jump, designs + count);
        count += PlanCutCascade(fh, P[kHighPeak], 0.0f, ordH, ch0.highCut, kMaxCutSections, jump,
                                designs + count);
    }
    FilterSection::DesignMatchedInLanes(designs, count, false);
    if (speaker) FinishSpeakerSections(speakerPlan, jump);
    if (!cuts) return;
    if (jump)
        for (int i = cutFrom; i < count; ++i) designs[i].section->JumpToTargets();
    // Pull the pass band toward unity where the two corners come close.
    const float fc = std::sqrt(fl * fh);
    const float g = CascadeGainAt(ch0.lowCut, ordL, fc) * CascadeGainAt(ch0.highCut, ordH, fc);
    ch0.lowCut.sections[0].ScaleGain(std::pow(g, g < 1.0f ? -0.45f : -0.25f), jump);
}

void VuskFx::ProcessBlock(float** in, float** out, int nChannels, int nFrames) noexcept {
    nChannels = std::clamp(nChannels, 1, 2);
    if (initMarker == 0) {
        ResetChannels();
        jumpToTargets = 1;
        noSmoothing = 1;
        initMarker = kInitMarker;
    }
    // Without a rate there is nothing meaningful to compute.
    if (!(sampleRate > 0.0f)) {
        CopyChannels(in, out, nChannels, nFrames);
        return;
    }

    float P[kNumParams];
    for (int i = 0; i < kNumParams; ++i) P[i] = params[static_cast<size_t>(i)].value;

    // Global On off means fully wet, whatever Wet Mix says.
    const float wet = 1.0f - (1.0f - P[kWetMix] / 100.0f) * P[kGlobalOn];
    if (wet == 0.0f && smoothed[kWetMix] < 1e-6f) {
        CopyChannels(in, out, nChannels, nFrames);
        return;
    }

    mCoef10 = OnePoleCoef(10.0f, sampleRate);
    mCoef100 = OnePoleCoef(100.0f, sampleRate);
    mFlux = ComputeFluxCallValues(P, nFrames, sampleRate);
    const float m = static_cast<float>(static_cast<int>(P[kChannelMode]));
    if (m == 0.0f) {
        const float identity[4] = {1, 0, 0, 1};
        std::memcpy(encodeMatrix.target, identity, sizeof identity);
        std::memcpy(decodeMatrix.target, identity, sizeof identity);
    } else {
        // Channel 0 carries (L + R)/√2, channel 1 (R − L)/√2.
        const float s = 0.70710677f;
        const float enc[4] = {s, m * s, -m * s, s};
        const float dec[4] = {s, -m * s, m * s, s};
        std::memcpy(encodeMatrix.target, enc, sizeof enc);
        std::memcpy(decodeMatrix.target, dec, sizeof dec);
    }
    DesignPerCall(P);
    if (nFrames < 1) return;

    const int stretches = (nFrames - 1) / kStretch + 1;
    const int len = (nFrames - 1) / stretches + 1;
    for (int pos = 0; pos < nFrames; pos += len)
        ProcessStretch(in, out, nChannels, pos, std::min(len, nFrames - pos), P, wet);
}

void VuskFx::ProcessStretch(float** in, float** out, int nChannels, int pos, int n, const float* P,
                            float wet) noexcept {
    const float a = noSmoothing ? 1.0f : SmoothingCoef(sampleRate / smoothingHz);
    const float b =
        noSmoothing ? 1.0f : SmoothingCoef(sampleRate / (static_cast<float>(n) * smoothingHz));
    const bool jump = jumpToTargets != 0;
    for (int i = 0; i < kNumParams; ++i) smoothed[i] += (P[i] - smoothed[i]) * b;
    const float* S = smoothed;

    float* dry[2];
    float* dest[2];
    float* work[2] = {mWork[0], mWork[1]};
    for (int c = 0; c < nChannels; ++c) {
        dry[c] = mDry[c];
        GuardInput(in[c] + pos, dry[c], n);
        dest[c] = out[c] + pos;
        std::memcpy(work[c], dry[c], sizeof(float) * static_cast<size_t>(n));
    }

    // Flux, then the stage targets of each channel.
    if (fluxEnabled) {
        FluxState* generators[2] = {channels[0].flux, channels[1].flux};
        RunFluxStep(mFlux, fluxParams.data(), fluxGroups.data(),
                    static_cast<int>(fluxParams.size()), generators, nChannels, fluxNoiseState,
                    fluxOffsetL, fluxOffsetR);
    }
    const float speakerOn = P[kSpeakerOn] > 0.0f ? 1.0f : 0.0f;
    for (int c = 0; c < nChannels; ++c) {
        float* T = mTargets[c];
        VuskFxChannel& ch = channels[c];
        const float* F = c == 0 ? fluxOffsetL : fluxOffsetR;
        float ag = 1.0f;
        mAmpDc[c] = ComputeAmpTargets({S, F, P, sampleRate, c, nChannels}, ch.amp, T, &ag,
                                      &ch.ampPointMemo);
        autoGain[c] = ag;
        DesignAmpEmphasis(ch.emphasisPre, ch.emphasisPost, T, S, jump, ch.emphasisMemo);
        T[kResidueMix] = S[kResidueMix] / 100.0f;
        T[kSpeakerAmount] = speakerOn * S[kSpeakerAmount];
        T[kWetMix] = wet;
        ComputeCabinetTargets(ch.cabinet,
                              {S, F, P, params.data(), mTargets[0][kSpeakerAmount], sampleRate},
                              ch.cabinetMemo);
    }
    float* ST0 = stageParams[0];
    VuskFxChannel& ch0 = channels[0];

    bool ampActive = false;
    for (int c = 0; c < nChannels; ++c)
        ampActive =
            ampActive || stageParams[c][kAmpAmount] > 1e-6f || mTargets[c][kAmpAmount] > 1e-6f;

    // Filter stage, with its on/off crossfade and the residue it removed.
    const float on = S[kFilterOn];
    bool residue = false;
    bool preDone = false; // the amp's emphasis before the shaper has run
    if (on > 1e-9f) {
        FilterSection* cuts[2 * kMaxCutSections + 1];
        int count = 0;
        for (int i = 0; i < mLowSections; ++i) cuts[count++] = &ch0.lowCut.sections[i];
        for (int i = 0; i < mHighSections; ++i) cuts[count++] = &ch0.highCut.sections[i];
        const bool fade = 1.0f - on > 1e-6f;
        residue = std::max(mTargets[0][kResidueMix], ST0[kResidueMix]) > 1e-6f;
        // One channel with nothing between the cuts and the emphasis before
        // the shaper: the emphasis joins the chain (the same sections in
        // turn, so the same output), and runs beside the cuts in the
        // chain's wavefront instead of on its own.
        if (nChannels == 1 && ampActive && !fade && !residue) {
            cuts[count++] = &ch0.emphasisPre;
            preDone = true;
        }
        FilterSection::ProcessChain(cuts, count, work, nChannels, n);
        if (fade) {
            const float v0 = 1.0f - ST0[kFilterOn];
            const float dv = ((1.0f - on) - v0) / static_cast<float>(n);
            for (int c = 0; c < nChannels; ++c) {
                float v = v0;
                for (int i = 0; i < n; ++i) {
                    v += dv;
                    work[c][i] += (dry[c][i] - work[c][i]) * v;
                }
            }
        }
        if (residue)
            for (int c = 0; c < nChannels; ++c)
                for (int i = 0; i < n; ++i) mResidue[c][i] = dry[c][i] - work[c][i];
    }
    ST0[kFilterOn] = on;

    const float speakerTarget = mTargets[0][kSpeakerAmount];
    ST0[kSpeakerAmount] += (speakerTarget - ST0[kSpeakerAmount]) * b;
    const bool speakerActive = speakerTarget > 1e-8f || ST0[kSpeakerAmount] > 1e-8f;

    // Amp stage, inside the mid/side matrices.
    // One channel: the amp's last part, run inside the cabinet's loop.
    DcBlockedSection monoAfterAmp;
    bool monoAfterAmpPending = false;
    if (ampActive) {
        if (nChannels == 2) GlideAndMap(encodeMatrix, work[0], work[1], n, a);
        FilterSection* pre[2] = {&channels[0].emphasisPre, &channels[1].emphasisPre};
        if (!preDone) FilterSection::ProcessPair(work, nChannels, n, pre);
        const bool capture = captureEnabled.load() != 0;
        // While capture runs, this thread alone moves the position.
        const int64_t capturePos = captureWritePos.load(std::memory_order_relaxed);
        if (capture) WriteCaptureRing(ampInCapture, capturePos, work, nChannels, n);
        const AmpCoefs k{a, mCoef10, mCoef100};
        const int c1 = nChannels - 1; // mono runs channel 0 in both lanes
        AmpState* ampStates[2] = {&channels[0].amp, &channels[c1].amp};
        float* stages[2] = {stageParams[0], stageParams[c1]};
        const float* targets[2] = {mTargets[0], mTargets[c1]};
        const float dcs[2] = {mAmpDc[0], mAmpDc[c1]};
        float* bufs[2] = {work[0], work[c1]};
        ShapeAmpChannels(ampStates, stages, targets, dcs, k, bufs, n);
        if (capture) {
            WriteCaptureRing(ampOutCapture, capturePos, work, nChannels, n);
            PublishCapture(captureWritePos, capturePos + n);
        }
        const float dcTarget = std::min(1.0f, 5.0f * ST0[kAmpAmount]);
        if (nChannels == 1) {
            // The DC blocker and the emphasis after the shaper in one loop;
            // with the speaker on, inside the cabinet's.
            FilterSection& post = channels[0].emphasisPost;
            monoAfterAmpPending =
                speakerActive && post.BeginAfterDcBlock(n, channels[0].amp.dcBlock, dcBlockAmount,
                                                        dcTarget, k.glide, k.c10, monoAfterAmp);
            if (!monoAfterAmpPending)
                post.ProcessMonoAfterDcBlock(work[0], n, channels[0].amp.dcBlock, dcBlockAmount,
                                             dcTarget, k.glide, k.c10);
        } else {
            AmpState* states[2] = {&channels[0].amp, &channels[1].amp};
            BlockAmpDc(states, work, nChannels, n, dcTarget, k, dcBlockAmount);
            FilterSection* post[2] = {&channels[0].emphasisPost, &channels[1].emphasisPost};
            FilterSection::ProcessPair(work, nChannels, n, post);
        }
        if (nChannels == 2) GlideAndMap(decodeMatrix, work[0], work[1], n, a);
    }

    // Speaker stage.
    if (speakerActive) {
        for (int c = 0; c < nChannels; ++c) channels[c].cabinet.rate = a;
        if (nChannels == 2) {
            CabinetNetwork::ProcessPair(channels[0].cabinet, channels[1].cabinet, work[0], work[1],
                                        n);
        } else if (monoAfterAmpPending) {
            channels[0].cabinet.ProcessAfter(monoAfterAmp, work[0], n);
            channels[0].emphasisPost.EndAfterDcBlock(monoAfterAmp, channels[0].amp.dcBlock,
                                                     dcBlockAmount);
        } else {
            channels[0].cabinet.Process(work[0], work[0], n);
        }
        FilterSection* speaker[3] = {&ch0.speakerLow, &ch0.speakerMid, &ch0.speakerHigh};
        FilterSection::ProcessChain(speaker, 3, work, nChannels, n);
    }

    // The residue and wet levels' glides. A settled one takes one step for
    // all samples; moving ones run first, side by side in one loop (their
    // chains of steps overlap), and the mixes read them per sample.
    const float residueTarget = mTargets[0][kResidueMix];
    float r = ST0[kResidueMix];
    float w = ST0[kWetMix];
    const bool residueMoves = residue && !Settled(r, residueTarget, a);
    const bool wetMoves = !Settled(w, wet, a);
    float rs[kStretch], ws[kStretch];
    if (residueMoves && wetMoves) {
        for (int i = 0; i < n; ++i) {
            r += (residueTarget - r) * a;
            rs[i] = r;
            w += (wet - w) * a;
            ws[i] = w;
        }
    } else if (residueMoves) {
        for (int i = 0; i < n; ++i) {
            r += (residueTarget - r) * a;
            rs[i] = r;
        }
    } else if (wetMoves) {
        for (int i = 0; i < n; ++i) {
            w += (wet - w) * a;
            ws[i] = w;
        }
    }

    // The filtered-out part returns after amp and speaker, unprocessed.
    if (residue) {
        if (residueMoves) {
            for (int c = 0; c < nChannels; ++c)
                for (int i = 0; i < n; ++i) work[c][i] += mResidue[c][i] * rs[i];
        } else {
            r += (residueTarget - r) * a;
            for (int c = 0; c < nChannels; ++c)
                for (int i = 0; i < n; ++i) work[c][i] += mResidue[c][i] * r;
        }
        ST0[kResidueMix] = r;
    }

    // Wet/dry into the output.
    if (!wetMoves) w += (wet - w) * a;
    const float d = 1.0f - w;
    for (int c = 0; c < nChannels; ++c) {
        float* to = dest[c];
        const float* x = dry[c];
        const float* y = work[c];
        if (wetMoves)
            for (int i = 0; i < n; ++i) to[i] = (1.0f - ws[i]) * x[i] + ws[i] * y[i];
        else
            for (int i = 0; i < n; ++i) to[i] = d * x[i] + w * y[i];
    }
    ST0[kWetMix] = w;

    ClearNonFiniteStages();
    jumpToTargets = 0;
    noSmoothing = 0;
}
