#pragma once
// A MIDI message. The base feeds none (its plug-ins take no MIDI); the type
// exists for the ProcessMidiMsg hook.

namespace iplug {

struct IMidiMsg {
    int mOffset = 0;
    unsigned char mStatus = 0;
    unsigned char mData1 = 0;
    unsigned char mData2 = 0;
};

} // namespace iplug
