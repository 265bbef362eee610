#pragma once
// One parameter of the effect engine: how a normalised 0..1 control value maps
// to its plain value, its current plain value, how that value is shown, and
// the bookkeeping that ties it to the host's parameter list.
//
// Definitions are written once while the engine is built; afterwards only
// `value` changes, from the audio thread (parameter events) and from the
// user-interface thread (widgets, state, presets) alike, without a lock.

#include "core/util/RelaxedAtomic.h"

#include <cstdint>
#include <functional>

enum class ParamShape : int32_t {
    kLinear = 0,   // min + d·n
    kPowCurve = 1, // min + sign(n)·|n|^e·d
    kPowValue = 2, // sign(x)·|x|^e, x = min + d·n
    kExp = 3,      // min·exp(ln(max/min)·n); min > 0
    kLog = 4,      // e·ln(max(min + d·n, 1e-30))
    kStepped = 5,  // floor(d·n + min + 0.5): whole steps, halves upward
};

// Writes the whole value text of a plain value into `text` (at most 16 bytes).
using ParamDisplayFunc = std::function<void(float value, char* text)>;

struct Param {
    // Told after every change of a parameter's value, on whichever thread made it.
    class Listener {
    public:
        virtual void OnParamChanged(Param* param) = 0;

    protected:
        ~Listener() = default;
    };

    ParamShape shape = ParamShape::kLinear;
    const char* name = nullptr;   // not owned
    const char* format = nullptr; // printf format of the value, or "a|b" labels when stepped
    const char* const* valueNames = nullptr; // one per step; not owned
    const char* group = nullptr;             // "Filter", "Amp", "Speaker", "Mix" or null
    ParamDisplayFunc displayFunc;            // when set, it alone makes the value text
    int32_t valueNameCount = 0;
    int32_t sinceVersion = 0; // first parameter-block version that stores it
    Listener* listener = nullptr;
    RelaxedAtomic<float> value = 0.0f; // current plain value
    float defaultValue = 0.0f;
    int32_t index = -1;     // position in the engine's list
    int32_t hostIndex = -1; // host parameter index, -1 when not a host parameter
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float exponent = 0.0f; // of kPowCurve, kPowValue and kLog
    float detents[8] = {}; // plain values where a dragged knob sticks
    int32_t detentCount = 0;
    // The mapped range's ends (lower first), worked out by Init: SetValue
    // clamps to them on the audio thread without evaluating the mapping.
    float rangeLo = 0.0f;
    float rangeHi = 1.0f;

    // Defines the parameter and sets its default. `group` null keeps the old
    // group; `exposed` marks it for the main host list (hostIndex 0). The
    // definition is final afterwards.
    void Init(ParamShape shape, float min, float max, float exponent, const char* format,
              const char* name, float defaultValue, bool exposed, const char* group,
              int sinceVersion);
    void SetValueNames(const char* const* names, int count);
    // At most eight detents.
    void AddDetent(float value);

    // [any thread] Plain value of a normalised one (not clamped).
    float FromNormalized(float n) const noexcept;
    // [any thread] Normalised value of a plain one (not clamped).
    float ToNormalized(float value) const noexcept;
    // [any thread] Stores the value clamped to the mapped range and tells the
    // listener, unless it equals the stored value exactly.
    void SetValue(float value) noexcept;
    // [ui thread] Sets the value from a normalised one, clamped to 0..1 (with
    // a warning when it was outside); returns the new value.
    float SetNormalized(float n);

    // Value text of the current value / of any plain value; `size` >= 1 bytes.
    void GetDisplayText(char* text, int size) const;
    void GetDisplayTextFor(char* text, int size, float value) const;
    // True when the default is 0 and sits in the middle of the range.
    bool IsBipolar() const;

    // [any thread] The value as 4 bytes at *pos when they fit; always pos += 4.
    void Serialize(uint8_t* buf, int* pos, int size) const noexcept;
    // [any thread] Reads the value back (through SetValue). A parameter newer
    // than `version` gets its default instead and consumes nothing.
    void Unserialize(const uint8_t* buf, int* pos, int size, int version) noexcept;
};
