#pragma once
// FUnknown: the root of every interface. Reference counting and interface
// queries, with the same vtable layout as COM's IUnknown.
//
// Every interface below is an abstract struct with no data and no virtual
// destructor, so its vtable is exactly the documented list of methods, in
// order, after those of its base. kMethodCount is the number of vtable slots
// including the inherited ones; a test checks each method's slot.

#include "platform/vst3/abi/Types.h"

namespace vst3 {

struct FUnknown {
    static constexpr Uid iid = Uid::FromWords(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
    static constexpr int kMethodCount = 3;

    // [any thread] Sets *obj to the interface `iid` with one reference added, or to
    // null and returns kNoInterface.
    virtual tresult ORVAT_VST3_CALL queryInterface(const TUID iid, void** obj) = 0;
    // [any thread] Returns the new reference count.
    virtual uint32 ORVAT_VST3_CALL addRef() = 0;
    // [any thread] Returns the new reference count; the object is gone at 0.
    virtual uint32 ORVAT_VST3_CALL release() = 0;

protected:
    ~FUnknown() = default;
};

} // namespace vst3
