#pragma once
// Numbers as text, the same whatever locale the host process has set: "." is
// always the decimal point of what is written, and typed numbers may use "."
// or ",". Value texts, typed entries, the theme and the settings all read and
// write numbers through fixed rules, so a host started under a comma locale
// shows "1.50 kHz" everywhere and reads a theme's "0.5" as a half.

#include <cstddef>
#include <string_view>

// snprintf of one double through `format` (its first conversion, such as
// "%.2f"; "%%" is a percent sign; further conversions are copied as text),
// with "." as the decimal point. Always NUL-terminates within size bytes.
void FormatNumber(char* text, std::size_t size, const char* format, double v);

// The number at the very start of `text` as the C library's string-to-double
// conversion reads it, but with "." or "," as the decimal point whatever the
// locale: a sign, then "inf" / "infinity", a hexadecimal number ("0x10" is 16,
// "0x1.8p1" is 3) or a decimal one with an optional exponent. Returns how
// many characters it read, 0 when `text` starts with no number (blanks
// included). A number beyond the double range reads as NaN.
std::size_t ReadNumberAt(std::string_view text, double& value);

// The longest leading number of `text` after blanks, as ReadNumberAt reads
// it ("1.5 kHz" gives 1.5, "1,5" 1.5, "0x10" 16). False, with `value`
// untouched, when the text does not start with a number or the number is not
// finite or lies outside the float range.
bool ParseLeadingNumber(const char* text, float& value);
