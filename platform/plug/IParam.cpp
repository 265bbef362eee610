/*
 * Keeps one parameter's plain value inside its range and converts it to and from the host's 0..1
 * scale and display text. Both Init functions set type, range and shape before the default,
 * because Constrain reads them. Set goes through Constrain, so an enumerated parameter stays on
 * whole numbers whether the change comes as a plain or a normalised value. Only the value is
 * atomic; the other fields are plain and must not change while another thread reads them.
 */
#include "platform/plug/IParam.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace iplug {

// The audio thread reads and writes values, so a platform where an atomic double needs a lock must
// fail to build.
static_assert(std::atomic<double>::is_always_lock_free);

void IParam::InitDouble(const char* name, double defaultValue, double minValue, double maxValue,
                        double step, const char* label, int flags, const char* group,
                        const Shape& shape, EParamUnit unit, DisplayFunc displayFunc) {
    mType = kTypeDouble;
    mName = name ? name : "";
    mLabel = label ? label : "";
    mGroup = group ? group : "";
    mMin = std::min(minValue, maxValue);
    mMax = std::max(minValue, maxValue);
    // GetDisplay takes the logarithm of the step, so zero and negative steps are replaced.
    mStep = step > 0.0 ? step : 0.001;
    mFlags = flags;
    mUnit = unit;
    mShape = shape;
    mDisplayFunc = std::move(displayFunc);
    mValueTexts.clear();
    mDefault = Constrain(defaultValue);
    SetToDefault();
}

void IParam::InitEnum(const char* name, int defaultValue, int nValues, const char* label, int flags,
                      const char* group, std::vector<std::string> valueTexts) {
    mType = kTypeEnum;
    mName = name ? name : "";
    mLabel = label ? label : "";
    mGroup = group ? group : "";
    mMin = 0.0;
    // A count below two is treated as two, so the range never collapses: 3 values give 0..2, 1
    // value gives 0..1.
    mMax = static_cast<double>(std::max(nValues, 2) - 1);
    mStep = 1.0;
    mFlags = flags | kFlagStepped;
    mUnit = kUnitCustom;
    mShape = ShapeLinear();
    mDisplayFunc = nullptr;
    mValueTexts = std::move(valueTexts);
    mDefault = Constrain(defaultValue);
    SetToDefault();
}

double IParam::Constrain(double value) const {
    // std::clamp would let a NaN through, since comparisons with it are false.
    if (std::isnan(value)) value = mMin;
    value = std::clamp(value, mMin, mMax);
    return IsStepped() ? std::round(value) : value;
}

double IParam::ToNormalized(double value) const {
    const double range = mMax - mMin;
    if (!(range > 0.0)) return 0.0;
    value = std::clamp(std::isnan(value) ? mMin : value, mMin, mMax);
    double n;
    // Over 20..20000 the exponential shape maps 632.5 to ln(31.6) / ln(1000), about 0.5; a power
    // curve of exponent 2 over 0..10 maps 2.5 to sqrt(0.25) = 0.5.
    if (UsesExp())
        n = std::log(value / mMin) / std::log(mMax / mMin);
    else if (UsesPow())
        n = std::pow((value - mMin) / range, 1.0 / mShape.exponent);
    else
        n = (value - mMin) / range;
    return std::clamp(n, 0.0, 1.0);
}

double IParam::FromNormalized(double normalized) const {
    const double n = std::clamp(std::isnan(normalized) ? 0.0 : normalized, 0.0, 1.0);
    double v;
    if (UsesExp())
        v = mMin * std::exp(std::log(mMax / mMin) * n);
    else if (UsesPow())
        v = mMin + std::pow(n, mShape.exponent) * (mMax - mMin);
    else
        v = mMin + n * (mMax - mMin);
    return Constrain(v);
}

int IParam::GetStepCount() const {
    return IsStepped() ? static_cast<int>(mMax - mMin) : 0;
}

void IParam::GetDisplay(double value, bool normalized, WDL_String& display) const {
    if (normalized) value = FromNormalized(value);
    value = Constrain(value);
    if (mDisplayFunc) {
        mDisplayFunc(value, display);
        return;
    }
    if (IsStepped()) {
        const int index = static_cast<int>(value);
        if (index >= 0 && index < NDisplayTexts()) {
            display.Set(mValueTexts[static_cast<std::size_t>(index)].c_str());
            return;
        }
        display.SetFormatted(32, "%d", index);
        return;
    }
    // Decimals from the step (0.001 -> 3), locale-independent.
    const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(mStep) - 1e-9)), 0, 6);
    // to_chars adds no terminator, so one byte of the buffer is held back for it.
    char text[64];
    const auto result =
        std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, decimals);
    *result.ptr = '\0';
    display.Set(text);
}

bool IParam::StringToValue(const char* text, double& value) const {
    if (text == nullptr) return false;
    while (*text == ' ') ++text;
    for (std::size_t i = 0; i < mValueTexts.size(); ++i) {
        if (mValueTexts[i] == text) {
            value = static_cast<double>(i);
            return true;
        }
    }
    const char* end = text + std::strlen(text);
    double parsed = 0.0;
    const auto result = std::from_chars(text, end, parsed);
    // Text after the number is ignored, so "12 ms" reads as 12; on failure value is left as it
    // was.
    if (result.ec != std::errc() || result.ptr == text) return false;
    value = Constrain(parsed);
    return true;
}

} // namespace iplug
