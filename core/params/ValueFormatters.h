#pragma once
// Value texts of the parameters whose text is not a plain printf format.
// Each writes at most the bytes named (NUL included); 16 bytes always suffice.

#include "core/params/Param.h"

// "250 Hz", "1.50 kHz", "12.5 kHz" (at most 10 bytes): never "1000 Hz" or "10.00 kHz".
void FormatFrequency(float value, char* text);
// "4.25 ms", "12.5 ms", "150 ms" (at most 16 bytes).
void FormatMilliseconds(float value, char* text);

// "25 L", "0 C", "40 S" (at most 16 bytes): the letters follow the Channel Mode
// parameter it is given (its engine's own) at the moment the text is made:
// L / R at 0, M / S above. Without one the letters are L / R.
struct FormatBalance {
    const Param* channelMode = nullptr;
    void operator()(float value, char* text) const;
};

// The process-wide frequency formatter that frequency parameters copy.
extern const ParamDisplayFunc gFrequencyFormatter;
