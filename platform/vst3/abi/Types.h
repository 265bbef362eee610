#pragma once
// The basic types of the VST3 binary interface: fixed-width integers, the
// result codes, 16-byte identifiers and UTF-16 text fields.
//
// Two platform rules shape the bytes that cross the module boundary:
//  - Windows is COM-compatible: result codes are the COM HRESULT values and an
//    identifier's four 32-bit words are laid out as a COM GUID (word 1 little-
//    endian, word 2 as its high 16-bit half then its low half, each half
//    little-endian, words 3 and 4 big-endian).
//  - Everywhere else result codes are small integers and the four words are
//    stored plainly big-endian, one after the other.
// Structs use natural alignment on every platform (no packing pragmas).

#include <cstdint>

#if defined(_WIN32)
#define ORVAT_VST3_CALL __stdcall
#define ORVAT_VST3_COM_COMPATIBLE 1
#else
#define ORVAT_VST3_CALL
#define ORVAT_VST3_COM_COMPATIBLE 0
#endif

namespace vst3 {

using int8 = std::int8_t;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;

using char8 = char;
using char16 = char16_t;
using TChar = char16;
using TBool = uint8;
using tresult = int32;
using FIDString = const char8*;

// A 16-byte identifier as it is passed across the boundary.
using TUID = char[16];

// A fixed UTF-16 text field of 128 code units, NUL-terminated.
using String128 = TChar[128];

// Result codes. kResultTrue and kResultOk are the same value.
#if ORVAT_VST3_COM_COMPATIBLE
inline constexpr tresult kNoInterface = static_cast<tresult>(0x80004002);
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = 0;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kInvalidArgument = static_cast<tresult>(0x80070057);
inline constexpr tresult kNotImplemented = static_cast<tresult>(0x80004001);
inline constexpr tresult kInternalError = static_cast<tresult>(0x80004005);
inline constexpr tresult kNotInitialized = static_cast<tresult>(0x8000FFFF);
inline constexpr tresult kOutOfMemory = static_cast<tresult>(0x8007000E);
#else
inline constexpr tresult kNoInterface = -1;
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = 0;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kInvalidArgument = 2;
inline constexpr tresult kNotImplemented = 3;
inline constexpr tresult kInternalError = 4;
inline constexpr tresult kNotInitialized = 5;
inline constexpr tresult kOutOfMemory = 6;
#endif

// An identifier built from its four 32-bit words with this platform's byte order.
struct Uid {
    char bytes[16];

    static constexpr Uid FromWords(uint32 w1, uint32 w2, uint32 w3, uint32 w4) {
        Uid u{};
#if ORVAT_VST3_COM_COMPATIBLE
        PutLittle32(u.bytes, w1);
        PutLittle16(u.bytes + 4, static_cast<uint16>(w2 >> 16));
        PutLittle16(u.bytes + 6, static_cast<uint16>(w2 & 0xFFFF));
#else
        PutBig32(u.bytes, w1);
        PutBig32(u.bytes + 4, w2);
#endif
        PutBig32(u.bytes + 8, w3);
        PutBig32(u.bytes + 12, w4);
        return u;
    }

    // True when the 16 bytes at `raw` (never null) are this identifier.
    constexpr bool Matches(const char* raw) const {
        for (int i = 0; i < 16; ++i)
            if (raw[i] != bytes[i]) return false;
        return true;
    }

    friend constexpr bool operator==(const Uid& a, const Uid& b) {
        return a.Matches(b.bytes);
    }

private:
    static constexpr char Byte(uint32 v) {
        return static_cast<char>(static_cast<uint8>(v & 0xFF));
    }
    static constexpr void PutBig32(char* p, uint32 v) {
        p[0] = Byte(v >> 24);
        p[1] = Byte(v >> 16);
        p[2] = Byte(v >> 8);
        p[3] = Byte(v);
    }
    static constexpr void PutLittle32(char* p, uint32 v) {
        p[0] = Byte(v);
        p[1] = Byte(v >> 8);
        p[2] = Byte(v >> 16);
        p[3] = Byte(v >> 24);
    }
    static constexpr void PutLittle16(char* p, uint16 v) {
        p[0] = Byte(v);
        p[1] = Byte(static_cast<uint32>(v) >> 8);
    }
};
static_assert(sizeof(Uid) == 16);

// A four-character code read as a big-endian number: FourCC("Orva") == 0x4F727661.
constexpr uint32 FourCC(const char (&code)[5]) {
    return (static_cast<uint32>(static_cast<uint8>(code[0])) << 24) |
           (static_cast<uint32>(static_cast<uint8>(code[1])) << 16) |
           (static_cast<uint32>(static_cast<uint8>(code[2])) << 8) |
           static_cast<uint32>(static_cast<uint8>(code[3]));
}

static_assert(sizeof(char16) == 2 && sizeof(TBool) == 1 && sizeof(tresult) == 4);
static_assert(sizeof(void*) == 8, "the binding is written for 64-bit hosts");

} // namespace vst3
