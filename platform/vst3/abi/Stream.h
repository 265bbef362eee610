#pragma once
// IBStream: a byte stream that the host hands over to save or restore state.
// Every call may move fewer bytes than asked; callers check the counts.

#include "platform/vst3/abi/FUnknown.h"

namespace vst3 {

struct IBStream : FUnknown {
    static constexpr Uid iid = Uid::FromWords(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
    static constexpr int kMethodCount = FUnknown::kMethodCount + 4;

    enum SeekMode : int32 { kIBSeekSet = 0, kIBSeekCur = 1, kIBSeekEnd = 2 };

    // [ui thread] Reads up to numBytes; *numBytesRead (may be null) gets the count.
    virtual tresult ORVAT_VST3_CALL read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
    // [ui thread] Writes up to numBytes; *numBytesWritten (may be null) gets the count.
    virtual tresult ORVAT_VST3_CALL write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
    // [ui thread] Moves the position; *result (may be null) gets the new position.
    virtual tresult ORVAT_VST3_CALL seek(int64 pos, int32 mode, int64* result) = 0;
    // [ui thread] *pos gets the current position.
    virtual tresult ORVAT_VST3_CALL tell(int64* pos) = 0;

protected:
    ~IBStream() = default;
};

} // namespace vst3
