#pragma once
// Little-endian byte records in a caller-owned buffer at a moving position.
//
// Writers write a field only when the buffer is non-null and the whole field
// fits, but always advance the position by the field's full length, so a first
// pass with a null buffer measures a record and a second pass writes it.
// Readers never fail hard: a field past the end reads as 0 or empty.

#include <cstdint>
#include <string>

// [any thread] The `nBytes` (1..4) low bytes of `value`, least significant first.
bool WriteInt(uint8_t* buf, int* pos, int size, int value, int nBytes);
// [any thread] The 4 bytes of an IEEE 754 single.
bool WriteFloat(uint8_t* buf, int* pos, int size, float value);
// [any thread] At most `maxLen` characters of `s`, then a NUL.
bool WriteCString(uint8_t* buf, int* pos, int size, const char* s, int maxLen);
// [any thread] The characters of `s` before its first NUL, then a NUL.
bool WriteString(uint8_t* buf, int* pos, int size, std::string s);

// [any thread] The little-endian number of `nBytes` bytes, sign-extended below
// 4 bytes when asked; 0 when the bytes do not fit. Always advances by nBytes.
int ReadInt(const uint8_t* buf, int* pos, int size, int nBytes, bool signExtend);
// [any thread] The text up to the next NUL (or the end of the buffer). Once the
// position has reached the end it reads empty and no longer advances.
std::string ReadCString(const uint8_t* buf, int* pos, int size);
// [any thread] Whether the text at `pos` is exactly `s` (at most `maxLen`
// characters of it). Does not move the position.
bool MatchCString(const uint8_t* buf, int pos, int size, const char* s, int maxLen);

// `hi` when x > hi, else `lo` when x < lo, else x (the upper bound wins when lo > hi).
inline float Clamp(float x, float lo, float hi) {
    return x > hi ? hi : (lo > x ? lo : x);
}
