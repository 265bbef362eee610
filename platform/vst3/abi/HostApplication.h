#pragma once
// IHostApplication: the host context that a host passes to initialize().

#include "platform/vst3/abi/FUnknown.h"

namespace vst3 {

struct IHostApplication : FUnknown {
    static constexpr Uid iid = Uid::FromWords(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
    static constexpr int kMethodCount = FUnknown::kMethodCount + 2;

    // [ui thread] The host's name.
    virtual tresult ORVAT_VST3_CALL getName(String128 name) = 0;
    // [ui thread] Host-side objects (messages, attribute lists) for the plug-in.
    virtual tresult ORVAT_VST3_CALL createInstance(TUID cid, TUID iid, void** obj) = 0;

protected:
    ~IHostApplication() = default;
};

} // namespace vst3
