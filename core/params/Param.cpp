/*
 * Maps control positions to plain values and back, holds the plain value inside its range, and
 * turns it into text or four stored bytes. Init fixes the mapping and its ends first; SetValue
 * then clamps to those ends, and both SetNormalized and values read by Unserialize pass through
 * it. Display text comes from the callback, the value names, the labels in the format or the
 * number format, in that order.
 */
#include "core/params/Param.h"

#include "core/util/ByteBuffer.h"
#include "core/util/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

void ReportCheckFailed() {
    std::fputs("Warning: check is false!\n", stdout);
}

float Sign(float x) {
    return x < 0.0f ? -1.0f : 1.0f;
}

} // namespace

void Param::Init(ParamShape shape_, float min, float max, float exponent_, const char* format_,
                 const char* name_, float defaultValue_, bool exposed, const char* group_,
                 int sinceVersion_) {
    format = format_;
    name = name_;
    minValue = min;
    maxValue = max;
    exponent = exponent_;
    shape = shape_;
    // FromNormalized reads the shape, limits and exponent set above, and SetValue below needs both
    // ends. A falling mapping, such as linear 10 to 0, yields them reversed, hence the swap.
    rangeLo = FromNormalized(0.0f);
    rangeHi = FromNormalized(1.0f);
    if (rangeLo > rangeHi) std::swap(rangeLo, rangeHi);
    if (group_) group = group_;
    defaultValue = defaultValue_;
    SetValue(defaultValue_);
    hostIndex = exposed ? 0 : -1;
    sinceVersion = sinceVersion_;
}

void Param::SetValueNames(const char* const* names, int count) {
    valueNames = names;
    valueNameCount = count;
}

void Param::AddDetent(float v) {
    if (detentCount < 8) detents[detentCount++] = v;
}

float Param::FromNormalized(float n) const noexcept {
    const float min = minValue, max = maxValue, e = exponent, d = max - min;
    switch (shape) {
    case ParamShape::kLinear:
        return min + d * n;
    case ParamShape::kPowCurve:
        return min + Sign(n) * std::pow(std::fabs(n), e) * d;
    case ParamShape::kPowValue: {
        const float x = min + d * n;
        return Sign(x) * std::pow(std::fabs(x), e);
    }
    case ParamShape::kExp:
        return min * std::exp(std::log(max / min) * n);
    case ParamShape::kLog:
        return e * std::log(std::max(min + d * n, 1e-30f));
    case ParamShape::kStepped:
        // With limits 0 and 3, 0.5 gives floor(1.5 + 0.5) = 2; ToNormalized(2) then returns 2/3,
        // not 0.5.
        return std::floor(d * n + (min + 0.5f));
    }
    ReportCheckFailed();
    return -1.0f;
}

float Param::ToNormalized(float v) const noexcept {
    const float min = minValue, max = maxValue, e = exponent, d = max - min;
    switch (shape) {
    case ParamShape::kLinear:
        return (v - min) / d;
    case ParamShape::kPowCurve: {
        const float t = (v - min) / d;
        return Sign(t) * std::pow(std::fabs(t), 1.0f / e);
    }
    case ParamShape::kPowValue:
        return (Sign(v) * std::pow(std::fabs(v), 1.0f / e) - min) / d;
    case ParamShape::kExp:
        return std::log(v / min) / std::log(max / min);
    case ParamShape::kLog:
        return (std::exp(v / e) - min) / d;
    case ParamShape::kStepped:
        // A range with a single step has d = 0; dividing by at least 1 gives 0 there.
        return (v - min) / std::max(d, 1.0f);
    }
    ReportCheckFailed();
    return -1.0f;
}

void Param::SetValue(float v) noexcept {
    // NaN equals nothing, so it passes on to the clamp below.
    if (v == value.load()) return;
    // max before min, in this argument order, sends a NaN to the bottom of the
    // range, so no stored value is ever outside it.
    value = std::min(rangeHi, std::max(rangeLo, v));
    if (listener) listener->OnParamChanged(this);
}

float Param::SetNormalized(float n) {
    // The negated test also warns about NaN, which a plain out-of-range test would miss.
    if (!(n >= 0.0f && n <= 1.0f)) ReportCheckFailed();
    const float clamped = n > 1.0f ? 1.0f : (n < 0.0f ? 0.0f : n);
    SetValue(FromNormalized(clamped));
    return value;
}

void Param::GetDisplayText(char* text, int size) const {
    GetDisplayTextFor(text, size, value);
}

void Param::GetDisplayTextFor(char* text, int size, float v) const {
    if (!text || size < 1) return;
    // The callback is not told the size, so the buffer must hold the 16 bytes a formatter may
    // write.
    if (displayFunc) {
        displayFunc(v, text);
        return;
    }
    // The step of the value, as a whole number counted from the range start.
    const float step = std::trunc(std::trunc(v) - minValue);
    // The bounds keep the cast to int defined; NaN fails them too and becomes -1, which matches no
    // name or label.
    const bool stepKnown = step >= 0.0f && step < 1e6f;
    const int k = stepKnown ? static_cast<int>(step) : -1;

    if (valueNames && valueNameCount > 0 && v >= 0.0f && k >= 0 && k < valueNameCount) {
        const char* src = valueNames[k];
        int i = 0;
        for (; i < size; ++i) {
            const char c = src[i];
            text[i] = c == '|' ? ' ' : c;
            if (c == 0) break;
        }
        // A name that fills the buffer has its last character replaced by the terminator.
        text[size - 1] = 0;
        return;
    }

    if (shape == ParamShape::kStepped && format && std::strchr(format, '|')) {
        int label = 0, start = 0;
        for (int i = 0; i < size; ++i) {
            const char c = format[i];
            if (c != '|' && c != 0) continue;
            // For "Off|On" and step 1, the bar at 3 sets start to 4 and the terminator at 6 closes
            // the label, so two characters are copied.
            if (label == k) {
                std::memcpy(text, format + start, static_cast<size_t>(i - start));
                text[i - start] = 0;
                return;
            }
            if (c == 0) break;
            ++label;
            start = i + 1;
        }
        text[0] = 0; // a step without a label shows nothing
        return;
    }

    const char* f = (format && *format) ? format : "%.3f";
    FormatNumber(text, static_cast<size_t>(size), f, static_cast<double>(v));
}

bool Param::IsBipolar() const {
    // Linear -12 to 12 with default 0 gives 0.5 and passes; -12 to 24 gives 0.33 and fails.
    return std::fabs(ToNormalized(defaultValue) - 0.5f) < 0.0001f && defaultValue == 0.0f;
}

void Param::Serialize(uint8_t* buf, int* pos, int size) const noexcept {
    WriteFloat(buf, pos, size, value);
}

void Param::Unserialize(const uint8_t* buf, int* pos, int size, int version) noexcept {
    // A negative version skips this test. The default is stored directly, without a listener call.
    if (version >= 0 && version < sinceVersion) {
        value = defaultValue;
        return;
    }
    // Worked out before ReadInt moves the position, and in 64 bits so the sum cannot overflow.
    // With size 10, position 6 passes and 7 leaves the value unchanged.
    const bool complete = buf && *pos >= 0 && static_cast<int64_t>(*pos) + 4 <= size;
    const uint32_t bits = static_cast<uint32_t>(ReadInt(buf, pos, size, 4, false));
    if (complete) {
        float v;
        std::memcpy(&v, &bits, 4);
        SetValue(v);
    }
}
