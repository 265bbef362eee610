#pragma once
// IParam: one host parameter. It holds a plain value in its range, atomically,
// so that the audio thread and the user-interface thread read and write it
// whole without a lock, and maps it to and from the host's normalised 0..1.
//
// Shapes (n normalised, v plain, range min..max):
//   linear       v = min + n * (max - min)
//   power curve  v = min + n^e * (max - min)        (e > 0)
//   exponential  v = min * exp(ln(max / min) * n)   (needs min > 0; linear otherwise)
// Continuous values are never snapped to the step; the step only sets how
// many decimals the host's display text shows. Enumerated parameters hold
// whole values 0 .. nValues-1 and are rounded on every set.
//
// Threads: Init* and the name/group texts belong to construction ([ui thread],
// before the host sees the parameter list); values may be read and set on any
// thread.

#include "platform/plug/WDLString.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace iplug {

class IParam {
public:
    enum EParamType { kTypeNone, kTypeBool, kTypeInt, kTypeEnum, kTypeDouble };
    enum EParamUnit {
        kUnitPercentage,
        kUnitSeconds,
        kUnitMilliseconds,
        kUnitSamples,
        kUnitDB,
        kUnitLinearGain,
        kUnitPan,
        kUnitPhase,
        kUnitDegrees,
        kUnitMeters,
        kUnitRate,
        kUnitRatio,
        kUnitFrequency,
        kUnitOctaves,
        kUnitCents,
        kUnitAbsCents,
        kUnitSemitones,
        kUnitMIDINote,
        kUnitMIDICtrlNum,
        kUnitBPM,
        kUnitBeats,
        kUnitCustom
    };
    enum EFlags {
        kNoFlags = 0,
        kFlagCannotAutomate = 1 << 0, // hidden from the host's automation
        kFlagStepped = 1 << 1,
        kFlagMeta = 1 << 4,
    };
    using DisplayFunc = std::function<void(double value, WDL_String& display)>;

    struct Shape {
        enum class Kind { Linear, PowCurve, Exp };
        Kind kind = Kind::Linear;
        double exponent = 1.0;

    protected:
        constexpr Shape(Kind k, double e) : kind(k), exponent(e) {}
    };
    struct ShapeLinear : Shape {
        constexpr ShapeLinear() : Shape(Kind::Linear, 1.0) {}
    };
    struct ShapePowCurve : Shape {
        constexpr explicit ShapePowCurve(double shape) : Shape(Kind::PowCurve, shape) {}
    };
    struct ShapeExp : Shape {
        constexpr ShapeExp() : Shape(Kind::Exp, 1.0) {}
    };

    IParam() = default;
    IParam(const IParam&) = delete;
    IParam& operator=(const IParam&) = delete;

    // A continuous parameter. `label` is the unit text shown by hosts ("" none);
    // `group` names the host unit it belongs to ("" the root unit).
    void InitDouble(const char* name, double defaultValue, double minValue, double maxValue,
                    double step, const char* label = "", int flags = kNoFlags,
                    const char* group = "", const Shape& shape = ShapeLinear(),
                    EParamUnit unit = kUnitCustom, DisplayFunc displayFunc = nullptr);
    // An enumerated parameter with values 0 .. nValues-1 (nValues >= 2), each
    // optionally with a text.
    void InitEnum(const char* name, int defaultValue, int nValues, const char* label = "",
                  int flags = kNoFlags, const char* group = "",
                  std::vector<std::string> valueTexts = {});

    // Plain value in range.
    double Value() const { return mValue.load(std::memory_order_relaxed); }
    // Stores Constrain(value).
    void Set(double value) { mValue.store(Constrain(value), std::memory_order_relaxed); }
    void SetNormalized(double normalized) { Set(FromNormalized(normalized)); }
    double GetNormalized() const { return ToNormalized(Value()); }
    void SetToDefault() { Set(mDefault); }

    // Clamped to the range; rounded to a whole value for enumerated parameters.
    double Constrain(double value) const;
    // Plain -> normalised (clamped to 0..1) and back (clamped to the range).
    double ToNormalized(double value) const;
    double FromNormalized(double normalized) const;

    // Host-side display text of a value: the display function when given, the
    // value text of an enumerated value, else the number with the step's decimals.
    void GetDisplay(double value, bool normalized, WDL_String& display) const;
    void GetDisplay(WDL_String& display) const { GetDisplay(Value(), false, display); }
    // The plain value that a display text stands for (a value text or a number);
    // false when the text is neither.
    bool StringToValue(const char* text, double& value) const;

    EParamType Type() const { return mType; }
    const char* GetName() const { return mName.c_str(); }
    const char* GetLabel() const { return mLabel.c_str(); }
    const char* GetGroup() const { return mGroup.c_str(); }
    double GetMin() const { return mMin; }
    double GetMax() const { return mMax; }
    double GetStep() const { return mStep; }
    double GetDefault(bool normalized = false) const {
        return normalized ? ToNormalized(mDefault) : mDefault;
    }
    const Shape& GetShape() const { return mShape; }
    int GetFlags() const { return mFlags; }
    EParamUnit Unit() const { return mUnit; }
    bool GetCanAutomate() const { return (mFlags & kFlagCannotAutomate) == 0; }
    // Whole values only (enumerated).
    bool IsStepped() const { return mType == kTypeEnum; }
    // Number of steps for the host: nValues - 1 for enumerated, 0 for continuous.
    int GetStepCount() const;
    int NDisplayTexts() const { return static_cast<int>(mValueTexts.size()); }

private:
    bool UsesExp() const { return mShape.kind == Shape::Kind::Exp && mMin > 0.0 && mMax > 0.0; }
    bool UsesPow() const { return mShape.kind == Shape::Kind::PowCurve && mShape.exponent > 0.0; }

    EParamType mType = kTypeNone;
    std::string mName;
    std::string mLabel;
    std::string mGroup;
    double mMin = 0.0;
    double mMax = 1.0;
    double mStep = 0.001;
    double mDefault = 0.0;
    int mFlags = kNoFlags;
    EParamUnit mUnit = kUnitCustom;
    Shape mShape = ShapeLinear();
    DisplayFunc mDisplayFunc;
    std::vector<std::string> mValueTexts;
    std::atomic<double> mValue{0.0};
};

} // namespace iplug
