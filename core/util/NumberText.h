#pragma once
// Numbers as text, the same whatever locale the host process has set: "." is
// always the decimal point of what is written, and typed numbers may use "."
// or ",". Value texts, typed entries, the theme and the settings all read and
// write numbers through fixed rules, so a host started under a comma locale
// shows "1.50 kHz" everywhere and reads a theme's "0.5" as a half.

#include <cstddef>

// snprintf of one double through `format` (its first conversion, such as
// "%.2f"; "%%" is a percent sign; further conversions are copied as text),
// with "." as the decimal point. Always NUL-terminates within size bytes.
void FormatNumber(char* text, std::size_t size, const char* format, double v);

// The longest leading decimal number of `text` after blanks, with "." or ","
// as its decimal point and an optional exponent ("1.5 kHz" gives 1.5, "1,5"
// 1.5). False, with `value` untouched, when the text does not start with a
// number or the number is not finite or lies outside the float range.
bool ParseLeadingNumber(const char* text, float& value);
