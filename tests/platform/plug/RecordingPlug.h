/*
 * Stands in for a real plug-in and keeps evidence of how the base drives it. Each hook appends to
 * one list in the order of arrival, together with a value read at that moment, so a test can tell
 * whether the state was set before the hook ran. ProcessBlock keeps the pointers and lengths it
 * was given and writes output that can be predicted from the input. Nothing here clears the
 * records; a test does so before the part it wants to count.
 */
#pragma once
// A plug-in on the base that records every hook call, for tests of the base
// and of the VST3 object over it. Parameters: 0 "Drive" (Amp, 0..10, linear),
// 1 "Tone" (Amp, 20..20000 Hz, exponential), 2 "Mode" (enumerated, 3 values),
// 3 "Mix" (Mix group, 0..100, power curve 2).

#include "platform/plug/IPlugVST3.h"

#include <string>
#include <vector>

class RecordingPlug : public iplug::IPlugVST3 {
public:
    struct Call {
        std::string hook;
        int paramIdx = -1;
        iplug::EParamSource source = iplug::kUnknown;
        int offset = 0;
        double value = 0.0; // the parameter's value when the hook ran
    };

    RecordingPlug()
        : IPlugVST3(iplug::InstanceInfo{}, iplug::Config{.nParams = 1,
                                                         .channelIOStr = "1-1 2-2",
                                                         .pluginName = "Recording",
                                                         .mfrName = "Brellin42"}) {
        using iplug::IParam;
        // nParams = 1 provides parameter 0 and the others are appended, so the order of these
        // calls fixes the indices 0 to 3 that tests use.
        GetParam(0)->InitDouble("Drive", 2.0, 0.0, 10.0, 0.01, "", IParam::kNoFlags, "Amp");
        AddParam()->InitDouble("Tone", 1000.0, 20.0, 20000.0, 1.0, "Hz", IParam::kNoFlags, "Amp",
                               IParam::ShapeExp());
        AddParam()->InitEnum("Mode", 1, 3, "", IParam::kNoFlags, "", {"A", "B", "C"});
        AddParam()->InitDouble("Mix", 50.0, 0.0, 100.0, 0.1, "%", IParam::kNoFlags, "Mix",
                               IParam::ShapePowCurve(2.0));
        SetTailSize(8192);
    }

    void OnParamChange(int paramIdx, iplug::EParamSource source, int sampleOffset) override {
        calls.push_back({"OnParamChange", paramIdx, source, sampleOffset, ValueOf(paramIdx)});
    }
    void OnParamChangeUI(int paramIdx, iplug::EParamSource source) override {
        calls.push_back({"OnParamChangeUI", paramIdx, source, 0, ValueOf(paramIdx)});
    }
    // No parameter is involved, so the index is -1 and the value field carries the sample rate
    // instead.
    void OnReset() override { calls.push_back({"OnReset", -1, iplug::kReset, 0, GetSampleRate()}); }
    void ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override {
        lastInputs[0] = inputs ? inputs[0] : nullptr;
        lastInputs[1] = inputs ? inputs[1] : nullptr;
        lastOutputs[0] = outputs[0];
        lastOutputs[1] = outputs[1];
        if (inputs && inputs[1]) lastSecondInput = inputs[1][0];
        blocks.push_back(nFrames);
        // Both channels are written, so outputs must hold two valid buffers of nFrames samples.
        // The 7.0 marks a run without input.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < nFrames; ++i) outputs[c][i] = inputs ? inputs[c][i] * 2.0f : 7.0f;
    }

    int Count(const std::string& hook) const {
        int n = 0;
        for (const Call& c : calls) n += c.hook == hook;
        return n;
    }

    std::vector<Call> calls;
    std::vector<int> blocks;
    iplug::sample* lastInputs[2] = {};
    iplug::sample* lastOutputs[2] = {};
    float lastSecondInput = 0.0f;

private:
    double ValueOf(int paramIdx) {
        // GetParam gives null for an index outside the list; 0.0 is recorded then.
        const iplug::IParam* p = GetParam(paramIdx);
        return p ? p->Value() : 0.0;
    }
};
