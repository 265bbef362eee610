/*
 * Converts between doubles and text independently of the locale. Writing lets snprintf format one
 * number and then repairs its decimal point; reading normalises the point first and hands the
 * digits to from_chars. ParseLeadingNumber wraps ReadNumberAt for C strings, adding the skipping
 * of blanks and the float range check.
 */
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
    // Letters count so that exponents, hexadecimal digits, "inf" and "nan" pass through; bytes
    // from 0x80 up do not, so a multi-byte decimal point is one run.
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
        // A second conversion, or one that takes no double (such as "%d"), is copied as text,
        // because snprintf gets exactly one double. The end test comes first since strchr would
        // also match the terminating NUL.
        if (!*end || converted || !std::strchr("fFeEgGaA", *end)) {
            out.append(p, static_cast<std::size_t>(end - p) + (*end ? 1 : 0));
            p = *end ? end + 1 : end;
            continue;
        }
        const std::string spec(p, end + 1);
        char number[512];
        std::snprintf(number, sizeof number, spec.c_str(), v);
        // Only the number is repaired, so punctuation in the surrounding format stays: under a
        // comma locale "%.2f" of 1.5 prints "1,50" and becomes "1.50".
        out += WithDotDecimal(number);
        converted = true;
        p = end + 1;
    }
    // One byte is kept for the NUL: "1.50" with size 4 becomes "1.5".
    const std::size_t n = std::min(out.size(), size - 1);
    std::memcpy(text, out.data(), n);
    text[n] = 0;
}

namespace {

// The word must be given in lower case, as only the text is folded.
bool StartsWithNoCase(std::string_view s, std::string_view word) {
    if (s.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
    return true;
}

} // namespace

std::size_t ReadNumberAt(std::string_view s, double& out) {
    // from_chars takes neither "+" nor "," nor "0x"; it never reads the locale.
    constexpr std::size_t kMaxDigits = 4096;
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::string_view rest = s.substr(i);
    if (StartsWithNoCase(rest, "inf")) {
        out = negative ? -HUGE_VAL : HUGE_VAL;
        return i + (StartsWithNoCase(rest, "infinity") ? 8 : 3);
    }
    // The sign is already consumed, and from_chars would accept another minus, so "+-5" is refused
    // here.
    if (rest.empty() || rest[0] == '+' || rest[0] == '-') return 0;
    std::string digits(rest.substr(0, std::min(rest.size(), kMaxDigits)));
    // One byte replaces one byte, so offsets in the copy match the input. "1,234.5" reads as
    // 1.234, stopping at the second point.
    std::replace(digits.begin(), digits.end(), ',', '.');
    const char* begin = digits.data();
    const char* end = begin + digits.size();
    double v = 0.0;
    // Starts as an error so that the decimal conversion runs when no hexadecimal one was tried.
    std::from_chars_result r{begin, std::errc::invalid_argument};
    // "0x" before a hexadecimal digit (or point) starts a hexadecimal number;
    // otherwise the "0" alone is the number, as in the C conversion.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X') &&
        (std::isxdigit(static_cast<unsigned char>(digits[2])) || digits[2] == '.'))
        r = std::from_chars(begin + 2, end, v, std::chars_format::hex);
    // An out-of-range hexadecimal number is not retried, as the decimal conversion would take just
    // its "0".
    if (r.ec != std::errc() && r.ec != std::errc::result_out_of_range)
        r = std::from_chars(begin, end, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        v = std::nan("");
    } else if (r.ec != std::errc()) {
        return 0;
    }
    out = negative ? -v : v;
    // The sign counts too: "-1,5 kHz" gives 1 + 3 = 4.
    return i + static_cast<std::size_t>(r.ptr - begin);
}

bool ParseLeadingNumber(const char* text, float& value) {
    if (!text) return false;
    const char* p = text;
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    // The same bound as kMaxDigits, so a long text is not scanned to its end.
    std::size_t n = 0;
    while (n < 4096 && p[n]) ++n;
    double parsed = 0;
    // The NaN of an out-of-range number fails the finite test; 1e39 is a finite double but exceeds
    // FLT_MAX.
    if (ReadNumberAt(std::string_view(p, n), parsed) == 0 || !std::isfinite(parsed) ||
        std::fabs(parsed) > FLT_MAX)
        return false;
    value = static_cast<float>(parsed);
    return true;
}
