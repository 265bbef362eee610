#pragma once
// The small colour and text functions that the theme store and the widgets
// share: theme notations for colours and numbers, trimming, upper-casing, and
// the colour arithmetic of the widgets' drawing. Colours are the graphics
// layer's straight (not premultiplied) A, R, G, B channels of 0..255.

#include "platform/graphics/types/IGraphicsTypes.h"

#include <cstddef>
#include <string>

using IColor = iplug::igraphics::IColor;

// "#" and 3 or 4 hexadecimal digits (each digit times 17) or 6 or 8 digits
// (each pair one channel), in the order R, G, B, A; a missing alpha is 255.
// Text not beginning with "#" is opaque red; any other digit count is opaque
// black. Characters that are not hexadecimal digits count as 0.
IColor ParseColorString(const char* s, size_t length);
// Optional leading spaces, optional "-", digits, optional "." and digits; no
// exponent. Characters are not validated: every one other than "." counts as
// a digit by its code, so "5x" reads as 122.
float ParseFloat(const char* s, int length);
// Copy without leading and trailing spaces (the space character only).
std::string Trim(std::string s);
// Copy with the ASCII letters upper-cased.
std::string ToUpper(std::string s);

// Per channel (1 - t)·a + t·b, rounded half up; not clamped.
IColor LerpColor(const IColor& a, const IColor& b, float t);
// (1 - t)·a + b·t.
float Lerp(float a, float b, float t);
// Alpha scaled by f (rounded at .3), clamped to 0..255; a visible colour
// scaled by a positive factor keeps at least alpha 1.
IColor ColorScaleAlpha(IColor c, float f);
// R, G, B scaled by f, rounded half up and clamped to 0..255.
IColor ColorScaleRGB(IColor c, float f);
// R, G, B plus delta, clamped to 0..255.
IColor ColorAddBrightness(IColor c, int delta);
