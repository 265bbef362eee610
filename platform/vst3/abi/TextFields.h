#pragma once
// Filling and reading the fixed text fields of the ABI records.
// Every filled field is cut to fit, always NUL-terminated, and zero after the
// text, so that a host never reads past a field or sees stale bytes. Text
// comes in as UTF-8; a cut never splits a character.

#include "platform/vst3/abi/Types.h"

#include <string>

namespace vst3 {

namespace detail {
// Decodes one UTF-8 character at text[i]; advances i. Malformed input yields U+FFFD.
inline char32_t NextCodePoint(const char* text, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(text[i++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80) return 0xFFFD; // stops at the NUL too
        cp = (cp << 6) | (b & 0x3F);
        ++i;
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}
} // namespace detail

// Copies UTF-8 `text` (null counts as empty) into an 8-bit field of `size` bytes.
inline void CopyText(char8* field, int size, const char* text) {
    if (field == nullptr || size <= 0) return;
    int n = 0;
    if (text != nullptr) {
        while (n < size - 1 && text[n] != '\0') ++n;
        // Back off from a character that the cut would split.
        if (text[n] != '\0') {
            int lead = n;
            while (lead > 0 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
            n = lead;
        }
        for (int i = 0; i < n; ++i) field[i] = text[i];
    }
    for (int i = n; i < size; ++i) field[i] = '\0';
}

// Copies UTF-8 `text` (null counts as empty) into a UTF-16 field of `size` code units.
inline void CopyText(char16* field, int size, const char* text) {
    if (field == nullptr || size <= 0) return;
    int n = 0;
    if (text != nullptr) {
        std::size_t i = 0;
        while (text[i] != '\0') {
            const char32_t cp = detail::NextCodePoint(text, i);
            const int units = cp >= 0x10000 ? 2 : 1;
            if (n + units > size - 1) break;
            if (units == 2) {
                field[n++] = static_cast<char16>(0xD800 + ((cp - 0x10000) >> 10));
                field[n++] = static_cast<char16>(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                field[n++] = static_cast<char16>(cp);
            }
        }
    }
    for (int i = n; i < size; ++i) field[i] = 0;
}

template <int N> void CopyText(char8 (&field)[N], const char* text) {
    CopyText(field, N, text);
}
template <int N> void CopyText(char16 (&field)[N], const char* text) {
    CopyText(field, N, text);
}

// UTF-8 of a UTF-16 text that ends at its NUL or after maxUnits code units.
// Unpaired surrogates become U+FFFD.
inline std::string ToUtf8(const char16* text, int maxUnits) {
    std::string out;
    if (text == nullptr) return out;
    for (int i = 0; i < maxUnits && text[i] != 0; ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < maxUnits && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

template <int N> std::string ToUtf8(const char16 (&field)[N]) {
    return ToUtf8(field, N);
}

} // namespace vst3
