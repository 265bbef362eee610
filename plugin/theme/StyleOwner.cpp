/*
 * Parses theme text line by line into three maps and serves colour and number lookups from them.
 * Variables are replaced while a line is parsed, so the colour and number maps hold finished
 * values and the order of lines matters. Inverting and randomising rewrite the stored colours in
 * place; parsing the same theme again brings its colours back.
 */
#include "plugin/theme/StyleOwner.h"

#include "core/util/Random.h"
#include "core/util/StringUtils.h"

namespace {

bool StartsWith(const std::string& s, const char* prefix, size_t prefixLength) {
    return s.compare(0, prefixLength, prefix) == 0;
}

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r' || c == '\0';
}

} // namespace

void StyleOwner::ParseTheme(const char* text, int length, bool clearFirst) {
    if (clearFirst) {
        mColors.clear();
        mValues.clear();
    }
    if (text == nullptr || length < 1) return;
    int p = 0;
    while (p < length && text[p] != '\0') {
        while (p < length && (text[p] == ' ' || text[p] == '\r' || text[p] == '\n')) ++p;
        if (p >= length || text[p] == '\0') break;
        int end = p;
        while (end < length && !IsLineEnd(text[end])) ++end;
        // Only a "#" at the start of a line marks a comment, so "color_x: #ff0000" keeps its
        // value.
        if (text[p] != '#') ParseLine(text + p, end - p);
        if (end < length && text[end] == '\0') break; // a zero byte ends the text
        p = end + 1;
    }
}

void StyleOwner::ParseLine(const char* line, int length) {
    const std::vector<std::string> pieces = SplitStringByChar(std::string(line, length), ':');
    if (pieces.size() < 2) return;
    const std::string key = Trim(pieces[0]);
    std::string value = Trim(pieces[1]);
    // A variable must be defined on an earlier line or by an earlier parse; an unknown name stays
    // as plain text, which as a colour gives opaque red.
    if (StartsWith(value, "var_", 4)) {
        const auto var = mVariables.find(value);
        if (var != mVariables.end()) value = var->second;
    }
    if (StartsWith(key, "color_", 6)) {
        mColors[key.substr(6)] = ParseColorString(value.data(), value.size());
    } else if (StartsWith(key, "value_", 6)) {
        mValues[key.substr(6)] = ParseFloat(value.data(), static_cast<int>(value.size()));
    } else if (StartsWith(key, "var_", 4)) {
        // The value is already resolved here: after "var_a: #fff" and "var_b: var_a", var_b holds
        // "#fff", and a later change to var_a does not reach it.
        mVariables[key] = value;
    }
}

void StyleOwner::LoadTheme(std::string text, bool clearFirst) {
    ParseTheme(text.data(), static_cast<int>(text.size()), clearFirst);
}

IColor StyleOwner::GetColor(std::string key) const {
    return GetColorOr(key, IColor(255, 150, 150, 150));
}

IColor StyleOwner::GetColorOr(std::string key, const IColor& fallback) const {
    const auto it = mColors.find(key);
    return it == mColors.end() ? fallback : it->second;
}

float StyleOwner::GetValue(std::string key) const {
    return GetValueOr(key, 0.0f);
}

float StyleOwner::GetValueOr(std::string key, float fallback) const {
    const auto it = mValues.find(key);
    return it == mValues.end() ? fallback : it->second;
}

void StyleOwner::InvertColors() {
    for (auto& [key, c] : mColors) {
        c.R = 255 - c.R;
        c.G = 255 - c.G;
        c.B = 255 - c.B;
    }
}

void StyleOwner::RandomizeColors() {
    for (auto& [key, c] : mColors) {
        c.B = Rand() % 255;
        c.G = Rand() % 255;
        c.R = Rand() % 255;
        // Alpha lands in 128..254, so no colour becomes more than half transparent.
        c.A = Rand() % 127 + 128;
    }
}
