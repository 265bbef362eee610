#pragma once
// Reading a typed value back into a parameter: the inverse of its value text.
//
// Every text a parameter shows reads back to its value: a unit the value text
// carries ("Hz", "kHz", "ms", "dB", "%", "oct", "m", the "x" of amounts,
// before or after the number) is skipped or scaled as that parameter's own
// texts say ("8.24 kHz" is 8240 Hz), a side letter gives the sign ("66 L" is
// -66 while the Channel Mode shows L / R, "66 M" while it shows M / S), and a
// step's label is that step ("on"). A plain number is taken in the
// parameter's own unit. Numbers are read without the locale: "." or "," as the
// decimal point, an exponent, hexadecimal as the C conversion reads it ("0x10"
// is 16, "0x1.8p1" is 3), and "inf" / "-inf" as the ends of the range.
// Other text after the number is ignored, as the standard conversion does.

#include "core/params/Param.h"

// The plain value that `text` asks for, clamped to the parameter's range.
// False, with `value` untouched, when the text holds no number (or label) or
// a number no float holds ("nan", "1e999").
bool ParseValueText(const Param& param, const char* text, float& value);

// What Enter on a value field with `text` does: true, with the new plain
// value, when the text asks for a value other than the current one. The
// current value's own text (unchanged or with blanks around it) keeps the
// value exactly where it is, whatever the rounding of the text.
bool TypedValueChange(const Param& param, const char* text, float& value);
