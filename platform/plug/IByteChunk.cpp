/*
 * Resizes, appends to and reads from the byte vector, with sizes and positions passed as int.
 */
#include "platform/plug/IByteChunk.h"

namespace iplug {

int IByteChunk::Resize(int newSize) {
    mBytes.resize(newSize > 0 ? static_cast<std::size_t>(newSize) : 0, 0);
    return Size();
}

int IByteChunk::PutBytes(const void* data, int size) {
    if (data == nullptr || size <= 0) return Size();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    mBytes.insert(mBytes.end(), bytes, bytes + size);
    return Size();
}

int IByteChunk::GetBytes(void* data, int size, int startPos) const {
    // Subtracting from Size() avoids the overflow that startPos + size could cause: with 10 bytes
    // and size 4, startPos 6 passes and 7 fails.
    if (data == nullptr || size < 0 || startPos < 0 || startPos > Size() - size) return -1;
    if (size > 0) std::memcpy(data, mBytes.data() + startPos, static_cast<std::size_t>(size));
    return startPos + size;
}

} // namespace iplug
