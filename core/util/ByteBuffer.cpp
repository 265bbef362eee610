/*
 * Packs integers, floats and NUL-terminated text into bytes and reads them back, all behind one
 * bounds check. The fixed-size writers meet in WriteField and the text writers in WriteText, so
 * both advance the position even when nothing is stored. Reads need the same order and widths as
 * the writes, since no field carries a tag.
 */
#include "core/util/ByteBuffer.h"

#include <cstring>

namespace {

// A field that ends exactly at `size` fits: position 4 with length 4 in 8 bytes passes, position 5
// does not.
bool Fits(const uint8_t* buf, int pos, int size, int length) {
    // 64-bit sum: a position far past the end must not wrap into range.
    return buf != nullptr && pos >= 0 && static_cast<int64_t>(pos) + length <= size;
}

// Writes `length` bytes of `bytes` when they fit; always advances.
bool WriteField(uint8_t* buf, int* pos, int size, const void* bytes, int length) {
    const bool fits = Fits(buf, *pos, size, length);
    if (fits && length > 0) std::memcpy(buf + *pos, bytes, static_cast<size_t>(length));
    *pos += length;
    return fits;
}

// Text and NUL are checked as one field, so a text that lacks room for its NUL is left out whole
// rather than cut.
bool WriteText(uint8_t* buf, int* pos, int size, const char* s, size_t length) {
    const int fieldLength = static_cast<int>(length) + 1;
    const bool fits = Fits(buf, *pos, size, fieldLength);
    if (fits) {
        if (length > 0) std::memcpy(buf + *pos, s, length);
        buf[*pos + static_cast<int>(length)] = 0;
    }
    *pos += fieldLength;
    return fits;
}

} // namespace

// `nBytes` must not exceed 4, the size of the local array. 0x1234 in two bytes is stored as 34 12.
bool WriteInt(uint8_t* buf, int* pos, int size, int value, int nBytes) {
    uint8_t bytes[4];
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    return WriteField(buf, pos, size, bytes, nBytes);
}

bool WriteFloat(uint8_t* buf, int* pos, int size, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return WriteInt(buf, pos, size, static_cast<int>(bits), 4);
}

bool WriteCString(uint8_t* buf, int* pos, int size, const char* s, int maxLen) {
    const size_t limit = maxLen > 0 ? static_cast<size_t>(maxLen) : 0;
    // strnlen stops at the limit, so `s` needs no NUL within its first `maxLen` characters. Null
    // writes just the NUL.
    const size_t length = s ? strnlen(s, limit) : 0;
    return WriteText(buf, pos, size, s, length);
}

bool WriteString(uint8_t* buf, int* pos, int size, std::string s) {
    return WriteText(buf, pos, size, s.data(), strnlen(s.data(), s.size()));
}

int ReadInt(const uint8_t* buf, int* pos, int size, int nBytes, bool signExtend) {
    uint32_t bits = 0;
    if (Fits(buf, *pos, size, nBytes)) {
        for (int i = 0; i < nBytes; ++i) bits |= static_cast<uint32_t>(buf[*pos + i]) << (8 * i);
        // One byte 0xFE has bit 7 set, so the bits above are filled and it reads as -2. Four bytes
        // skip this, as a shift by 32 is undefined.
        if (signExtend && nBytes < 4 && (bits >> (8 * nBytes - 1)) & 1u)
            bits |= ~0u << (8 * nBytes);
    }
    *pos += nBytes;
    return static_cast<int>(bits);
}

std::string ReadCString(const uint8_t* buf, int* pos, int size) {
    if (!buf || *pos < 0 || *pos >= size) return {};
    const char* start = reinterpret_cast<const char*>(buf + *pos);
    const size_t length = strnlen(start, static_cast<size_t>(size - *pos));
    *pos += static_cast<int>(length) + 1;
    return std::string(start, length);
}

bool MatchCString(const uint8_t* buf, int pos, int size, const char* s, int maxLen) {
    const size_t wantLength = s ? strnlen(s, maxLen > 0 ? static_cast<size_t>(maxLen) : 0) : 0;
    // Past the end counts as empty text, which matches only an empty `s`.
    if (!buf || pos < 0 || pos > size) return wantLength == 0;
    const char* start = reinterpret_cast<const char*>(buf + pos);
    const size_t haveLength = strnlen(start, static_cast<size_t>(size - pos));
    return haveLength == wantLength && (wantLength == 0 || std::memcmp(start, s, wantLength) == 0);
}
