/*
 * Backs a plug-in's state and parameter traffic with plain in-memory storage. The stream keeps one
 * position that reads, writes and seeks share, so a reader must go back to the start after
 * writing. Parameter changes are grouped into one queue per parameter id, and points are appended
 * to that queue. The handler only logs calls in the order they arrive.
 */
#include "platform/host/HostObjects.h"

#include "platform/vst3/abi/TextFields.h"

#include <algorithm>
#include <cstring>

namespace vst3host {

using namespace vst3;

tresult MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead) {
    if (numBytesRead) *numBytesRead = 0;
    if (buffer == nullptr || numBytes < 0) return kInvalidArgument;
    // The inner min keeps the subtraction from wrapping when a seek has left the position past the
    // end. With 10 bytes, position 8 and a request for 4, n is 2; at or past the end it is 0 and
    // the call still succeeds, so callers must check the count.
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(numBytes),
                                          mBytes.size() - std::min(mPos, mBytes.size()));
    if (mMaxPerCall > 0) n = std::min<std::size_t>(n, static_cast<std::size_t>(mMaxPerCall));
    if (n > 0) std::memcpy(buffer, mBytes.data() + mPos, n);
    mPos += n;
    if (numBytesRead) *numBytesRead = static_cast<int32>(n);
    return kResultOk;
}

tresult MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten) {
    if (numBytesWritten) *numBytesWritten = 0;
    if (buffer == nullptr || numBytes < 0) return kInvalidArgument;
    std::size_t n = static_cast<std::size_t>(numBytes);
    if (mMaxPerCall > 0) n = std::min<std::size_t>(n, static_cast<std::size_t>(mMaxPerCall));
    // Overwrites in place and grows only when needed; a gap left by seeking past the end is filled
    // with zeros. With 4 bytes and position 6, writing 3 gives 9 bytes, of which 4 and 5 are zero.
    if (mBytes.size() < mPos + n) mBytes.resize(mPos + n);
    if (n > 0) std::memcpy(mBytes.data() + mPos, buffer, n);
    mPos += n;
    if (numBytesWritten) *numBytesWritten = static_cast<int32>(n);
    return kResultOk;
}

tresult MemoryStream::seek(int64 pos, int32 mode, int64* result) {
    int64 base = 0;
    if (mode == IBStream::kIBSeekCur)
        base = static_cast<int64>(mPos);
    else if (mode == IBStream::kIBSeekEnd)
        base = static_cast<int64>(mBytes.size());
    else if (mode != IBStream::kIBSeekSet)
        return kInvalidArgument;
    const int64 target = base + pos;
    // A refused seek leaves the position unchanged, while a target beyond the end is accepted.
    if (target < 0) return kInvalidArgument;
    mPos = static_cast<std::size_t>(target);
    if (result) *result = target;
    return kResultOk;
}

tresult MemoryStream::tell(int64* pos) {
    if (pos == nullptr) return kInvalidArgument;
    *pos = static_cast<int64>(mPos);
    return kResultOk;
}

tresult ParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value) {
    if (index < 0 || index >= mCount) return kInvalidArgument;
    sampleOffset = mOffsets[index];
    value = mValues[index];
    return kResultOk;
}

tresult ParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index) {
    // Points keep their call order and are not sorted; when the queue is full, index is left
    // untouched.
    if (mCount >= kMaxPoints) return kResultFalse;
    mOffsets[mCount] = sampleOffset;
    mValues[mCount] = value;
    index = mCount++;
    return kResultOk;
}

IParamValueQueue* ParameterChanges::getParameterData(int32 index) {
    return index >= 0 && index < mCount ? &mQueues[index] : nullptr;
}

IParamValueQueue* ParameterChanges::addParameterData(const ParamID& id, int32& index) {
    // Searches only the queues in use, so ones left over from before a Clear never match.
    for (int32 i = 0; i < mCount; ++i) {
        if (mQueues[i].getParameterId() == id) {
            index = i;
            return &mQueues[i];
        }
    }
    if (mCount >= kMaxParameters) return nullptr;
    // The slot may still hold an earlier block's points, so it is emptied before reuse.
    mQueues[mCount].Reset(id);
    index = mCount++;
    return &mQueues[index];
}

bool ParameterChanges::Add(ParamID id, int32 sampleOffset, ParamValue normalized) {
    int32 index = 0;
    IParamValueQueue* queue = addParameterData(id, index);
    int32 pointIndex = 0;
    // Fails on a 129th distinct parameter or a 65th point for one parameter.
    return queue != nullptr && queue->addPoint(sampleOffset, normalized, pointIndex) == kResultOk;
}

tresult ComponentHandler::beginEdit(ParamID id) {
    calls.push_back({Kind::Begin, id, 0.0, 0});
    return kResultOk;
}

tresult ComponentHandler::performEdit(ParamID id, ParamValue valueNormalized) {
    calls.push_back({Kind::Perform, id, valueNormalized, 0});
    return kResultOk;
}

tresult ComponentHandler::endEdit(ParamID id) {
    calls.push_back({Kind::End, id, 0.0, 0});
    return kResultOk;
}

tresult ComponentHandler::restartComponent(int32 flags) {
    calls.push_back({Kind::Restart, 0, 0.0, flags});
    return kResultOk;
}

tresult HostApplication::getName(String128 name) {
    if (name == nullptr) return kInvalidArgument;
    CopyText(name, 128, "Orvat test host");
    return kResultOk;
}

tresult HostApplication::createInstance(TUID cid, TUID iid, void** obj) {
    (void)cid;
    (void)iid;
    if (obj) *obj = nullptr;
    return kNotImplemented;
}

} // namespace vst3host
