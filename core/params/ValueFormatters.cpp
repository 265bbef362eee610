/*
 * Turns plain values into short texts with a unit or side letter, using fewer decimals as numbers
 * grow. The balance text reads the channel mode at each call.
 */
#include "core/params/ValueFormatters.h"

#include "core/util/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

const ParamDisplayFunc gFrequencyFormatter = FormatFrequency;

void FormatFrequency(float v, char* text) {
    // The limits sit just below the rounding points: 9994 shows as 9.99 kHz, 9995 as 10.0 kHz.
    if (v < 999.4f)
        FormatNumber(text, 10, "%.0f Hz", static_cast<double>(v));
    else if (v < 9995.0f)
        FormatNumber(text, 10, "%.2f kHz", static_cast<double>(v) / 1000.0);
    else
        FormatNumber(text, 10, "%.1f kHz", static_cast<double>(v) / 1000.0);
}

void FormatMilliseconds(float v, char* text) {
    // Written so that NaN and infinities still give a whole number of decimals.
    const float atLeast2 = v > 2.0f ? (v < 1e30f ? v : 1e30f) : 2.0f;
    // 5 gets two decimals, 50 one and 500 none.
    const int decimals = std::max(0, 2 - static_cast<int>(std::log10(atLeast2)));
    const char* formats[] = {"%.0f ms", "%.1f ms", "%.2f ms"};
    FormatNumber(text, 16, formats[std::min(decimals, 2)], static_cast<double>(v));
}

void FormatBalance::operator()(float v, char* text) const {
    // Adding a half before truncation rounds the magnitude: -30.6 becomes 31, while 0.4 becomes 0
    // and keeps the C.
    const float magnitude = std::fabs(v) + 0.5f;
    const int amount = magnitude < 1e9f ? static_cast<int>(magnitude) : 0;
    char letter = 'C';
    if (amount != 0) {
        const bool midSide = channelMode && channelMode->value > 0.0f;
        const char* pair = midSide ? "MS" : "LR";
        letter = v < 0.0f ? pair[0] : pair[1];
    }
    std::snprintf(text, 16, "%d %c", amount, letter);
}
