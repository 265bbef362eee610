#pragma once
// IByteChunk: a growable byte buffer for plug-in state. Values are stored in
// the machine's byte order, which is little-endian on every platform served.
// Readers return the position after what they read, or -1 when the chunk is
// too short (nothing is read then).

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace iplug {

static_assert(std::endian::native == std::endian::little);

class IByteChunk {
public:
    IByteChunk() = default;

    int Size() const { return static_cast<int>(mBytes.size()); }
    // Sets the size; new bytes are zero. Returns the new size.
    int Resize(int newSize);
    void Clear() { mBytes.clear(); }

    std::uint8_t* GetData() { return mBytes.data(); }
    const std::uint8_t* GetData() const { return mBytes.data(); }

    // Appends bytes; returns the new size.
    int PutBytes(const void* data, int size);
    // Reads size bytes at startPos; returns the position after them, or -1.
    int GetBytes(void* data, int size, int startPos) const;

    template <typename T> int Put(const T* value) {
        static_assert(std::is_trivially_copyable_v<T>);
        return PutBytes(value, static_cast<int>(sizeof(T)));
    }
    template <typename T> int Get(T* value, int startPos) const {
        static_assert(std::is_trivially_copyable_v<T>);
        return GetBytes(value, static_cast<int>(sizeof(T)), startPos);
    }

    bool IsEqual(const IByteChunk& other) const { return mBytes == other.mBytes; }

private:
    std::vector<std::uint8_t> mBytes;
};

} // namespace iplug
