#include "core/util/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool IsNumberByte(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u < 0x80 && std::isalnum(u)) || c == '+' || c == '-' || c == ' ';
}

// The printed number with every run of other bytes (the locale's decimal
// point, one or more bytes) replaced by one ".".
std::string WithDotDecimal(const char* printed) {
    std::string out;
    for (const char* p = printed; *p;) {
        if (IsNumberByte(*p)) {
            out += *p++;
            continue;
        }
        out += '.';
        while (*p && !IsNumberByte(*p)) ++p;
    }
    return out;
}

} // namespace

void FormatNumber(char* text, std::size_t size, const char* format, double v) {
    if (!text || size == 0) return;
    std::string out;
    bool converted = false;
    for (const char* p = format ? format : ""; *p;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            p += 2;
            continue;
        }
        // A conversion: flags, width and precision up to its letter.
        const char* end = p + 1;
        while (*end && std::strchr("-+ #0123456789.", *end)) ++end;
        if (!*end || converted || !std::strchr("fFeEgGaA", *end)) {
            out.append(p, static_cast<std::size_t>(end - p) + (*end ? 1 : 0));
            p = *end ? end + 1 : end;
            continue;
        }
        const std::string spec(p, end + 1);
        char number[512];
        std::snprintf(number, sizeof number, spec.c_str(), v);
        out += WithDotDecimal(number);
        converted = true;
        p = end + 1;
    }
    const std::size_t n = std::min(out.size(), size - 1);
    std::memcpy(text, out.data(), n);
    text[n] = 0;
}

bool ParseLeadingNumber(const char* text, float& value) {
    if (!text) return false;
    const char* p = text;
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    // from_chars takes neither "+" nor ","; it never reads the locale.
    std::string s;
    if (*p == '+' && p[1] != '-' && p[1] != '+') ++p;
    for (; *p && s.size() < 4096; ++p) s += *p == ',' ? '.' : *p;
    double parsed = 0;
    const auto result =
        std::from_chars(s.data(), s.data() + s.size(), parsed, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(parsed) || std::fabs(parsed) > FLT_MAX)
        return false;
    value = static_cast<float>(parsed);
    return true;
}
