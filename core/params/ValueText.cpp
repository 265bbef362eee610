#include "core/params/ValueText.h"

#include "core/util/NumberText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <string_view>

namespace {

constexpr int kTextSize = 100;     // the value field's text, as the knob opens it
constexpr size_t kMaxTyped = 4096; // longer typed text is read up to here
constexpr int kMaxLabelSteps = 64; // stepped parameters whose labels are looked up

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// A text cut into an optional word before the number ("x" of "x1.50"), the
// number, and what follows it ("kHz", "L", "%").
struct Pieces {
    std::string_view prefix;
    double number = 0.0;
    std::string_view suffix;
};

bool Split(std::string_view text, Pieces& out) {
    text = Trim(text);
    size_t n = ReadNumberAt(text, out.number);
    if (n == 0) {
        size_t w = 0;
        while (w < text.size() && IsAsciiLetter(text[w])) ++w;
        if (w == 0) return false;
        out.prefix = text.substr(0, w);
        text = Trim(text.substr(w));
        n = ReadNumberAt(text, out.number);
        if (n == 0) return false;
    }
    out.suffix = Trim(text.substr(n));
    return true;
}

// A unit word of a parameter's value texts and what one of it is in the
// parameter's plain unit: "kHz" 1000 on a frequency, "L" -1 on Balance.
struct Unit {
    std::string word;
    double factor = 1.0;
};

struct Units {
    static constexpr int kMax = 16;
    Unit list[kMax];
    int count = 0;
    bool sides = false; // a word with a negative factor: the words name sides

    const Unit* Find(std::string_view word) const {
        for (int i = 0; i < count; ++i)
            if (SameWord(list[i].word, word)) return &list[i];
        return nullptr;
    }
};

// The units that the parameter's own texts carry, read off the texts of
// values across its range: the word beside the number, and the power of ten
// (with its sign) between the shown number and the value.
Units LearnUnits(const Param& p) {
    Units units;
    float samples[13] = {p.rangeLo, p.rangeHi, p.defaultValue, p.value};
    int n = 4;
    for (int k = 1; k < 8; ++k) samples[n++] = p.FromNormalized(static_cast<float>(k) / 8.0f);
    char text[kTextSize];
    for (int s = 0; s < n && units.count < Units::kMax; ++s) {
        const float v = samples[s];
        if (!std::isfinite(v)) continue;
        p.GetDisplayTextFor(text, kTextSize, v);
        Pieces pieces;
        if (!Split(text, pieces)) continue;
        const std::string_view word = pieces.prefix.empty() ? pieces.suffix : pieces.prefix;
        if (word.empty() || units.Find(word)) continue;
        const double ratio = static_cast<double>(v) / pieces.number;
        if (!std::isfinite(ratio) || ratio == 0.0) continue; // a shown 0 says nothing
        const double magnitude = std::pow(10.0, std::round(std::log10(std::fabs(ratio))));
        units.list[units.count++] = {std::string(word), ratio < 0.0 ? -magnitude : magnitude};
        units.sides = units.sides || ratio < 0.0;
    }
    return units;
}

// Units a text may carry though the parameter shows only their relative:
// "1.5 kHz" on a parameter shown in Hz alone, seconds on one shown in ms.
struct Related {
    const char* typed;
    const char* shown;
    double scale; // one typed unit in shown units
};
constexpr Related kRelated[] = {{"kHz", "Hz", 1000.0}, {"Hz", "kHz", 0.001}, {"s", "ms", 1000.0}};

bool FactorOf(const Units& units, std::string_view word, double& factor) {
    if (const Unit* u = units.Find(word)) {
        factor = u->factor;
        return true;
    }
    if (units.sides) return false; // side letters are no units to scale
    for (const Related& r : kRelated) {
        const Unit* u = SameWord(word, r.typed) ? units.Find(r.shown) : nullptr;
        if (u) {
            factor = u->factor * r.scale;
            return true;
        }
    }
    return false;
}

// The step whose label the text is ("on", "L / R"), for stepped parameters.
bool FindLabel(const Param& p, std::string_view text, float& value) {
    if (p.shape != ParamShape::kStepped || !(p.rangeHi - p.rangeLo <= kMaxLabelSteps)) return false;
    char label[kTextSize];
    for (float step = p.rangeLo; step <= p.rangeHi; step += 1.0f) {
        p.GetDisplayTextFor(label, kTextSize, step);
        const std::string_view shown = Trim(label);
        if (!shown.empty() && SameWord(shown, text)) {
            value = step;
            return true;
        }
    }
    return false;
}

std::string_view Bounded(const char* text) {
    size_t n = 0;
    while (n < kMaxTyped && text[n] != 0) ++n;
    return std::string_view(text, n);
}

} // namespace

bool ParseValueText(const Param& param, const char* text, float& value) {
    if (!text) return false;
    const std::string_view typed = Trim(Bounded(text));
    if (FindLabel(param, typed, value)) return true;
    Pieces pieces;
    if (!Split(typed, pieces) || std::isnan(pieces.number)) return false;
    const bool infinite = std::isinf(pieces.number);
    if (!infinite && std::fabs(pieces.number) > FLT_MAX) return false;

    const Units units = LearnUnits(param);
    double factor = 1.0;
    bool matched = false;
    if (!pieces.prefix.empty()) {
        // A word before the number that is none of the parameter's: the text
        // does not start with a number of this parameter.
        if (!FactorOf(units, pieces.prefix, factor)) return false;
        matched = true;
    } else if (!pieces.suffix.empty()) {
        matched = FactorOf(units, pieces.suffix, factor); // other text is ignored
    }
    // A side letter names the side: "66 L" and "-66 L" are both left.
    const double plain =
        (matched && units.sides ? std::fabs(pieces.number) : pieces.number) * factor;
    if (std::isnan(plain) || (!infinite && !(std::fabs(plain) <= FLT_MAX))) return false;
    value = std::clamp(static_cast<float>(plain), param.rangeLo, param.rangeHi);
    return true;
}

bool TypedValueChange(const Param& param, const char* text, float& value) {
    if (!text) return false;
    char shown[kTextSize];
    param.GetDisplayText(shown, kTextSize);
    if (Trim(Bounded(text)) == Trim(shown)) return false;
    float typed = 0.0f;
    if (!ParseValueText(param, text, typed)) return false;
    if (typed == static_cast<float>(param.value)) return false;
    value = typed;
    return true;
}
