/*
 * Plays a host stream over a byte vector with a fixed allowance. Reads and writes advance one
 * shared position, and both check it against the limit, so together they use up the same
 * allowance. Seeking fails from the start, so the position cannot move back and a broken stream
 * stays broken. Asking for the position keeps working after the break.
 */
#pragma once
// A host stream that breaks part-way: it reads out (or takes in) the first
// `goodBytes` bytes and then answers every further call with an error, as a
// host's stream does when the disk or the network underneath it fails.

#include "platform/host/HostObjects.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

class FailingStream final : public vst3host::HostObject<vst3::IBStream> {
public:
    FailingStream(std::vector<std::uint8_t> bytes, std::size_t goodBytes)
        : mBytes(std::move(bytes)), mGood(goodBytes) {}

    vst3::tresult ORVAT_VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override {
        return QueryAs(iid, obj);
    }
    vst3::tresult ORVAT_VST3_CALL read(void* buffer, vst3::int32 numBytes,
                                       vst3::int32* numBytesRead) override {
        if (numBytesRead) *numBytesRead = 0;
        if (mPos >= mGood) return vst3::kInternalError;
        // The call that reaches the limit is shortened but still succeeds: with a limit of 10, two
        // reads of 8 give 8 and then 2 bytes, and the third fails. A negative count becomes 0, and
        // the inner min keeps the unsigned subtraction from wrapping. If the data ends before the
        // limit, reads succeed with 0 bytes.
        const std::size_t n =
            std::min({static_cast<std::size_t>(std::max(numBytes, 0)), mGood - mPos,
                      mBytes.size() - std::min(mPos, mBytes.size())});
        if (n > 0) std::memcpy(buffer, mBytes.data() + mPos, n);
        mPos += n;
        if (numBytesRead) *numBytesRead = static_cast<vst3::int32>(n);
        return vst3::kResultOk;
    }
    vst3::tresult ORVAT_VST3_CALL write(void* buffer, vst3::int32 numBytes,
                                        vst3::int32* numBytesWritten) override {
        if (numBytesWritten) *numBytesWritten = 0;
        if (mPos >= mGood) return vst3::kInternalError;
        const std::size_t n =
            std::min(static_cast<std::size_t>(std::max(numBytes, 0)), mGood - mPos);
        const auto* from = static_cast<const std::uint8_t*>(buffer);
        // Accepted bytes go to the end of the vector, after any the stream was built with, and not
        // at the current position.
        mBytes.insert(mBytes.end(), from, from + n);
        mPos += n;
        if (numBytesWritten) *numBytesWritten = static_cast<vst3::int32>(n);
        return vst3::kResultOk;
    }
    vst3::tresult ORVAT_VST3_CALL seek(vst3::int64, vst3::int32, vst3::int64*) override {
        return vst3::kInternalError;
    }
    vst3::tresult ORVAT_VST3_CALL tell(vst3::int64* pos) override {
        if (pos) *pos = static_cast<vst3::int64>(mPos);
        return vst3::kResultOk;
    }

private:
    std::vector<std::uint8_t> mBytes;
    std::size_t mGood;
    std::size_t mPos = 0;
};
