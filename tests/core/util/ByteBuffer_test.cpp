/*
 * Checks the helpers that write and read integers, floats and texts at a moving position in a byte
 * buffer. Writers are run once without a buffer to learn the length and again to fill it, so they
 * must advance even when nothing is stored. Readers then walk the same bytes in the same order
 * with the same widths. Matching texts in place and clamping floats are covered at the end.
 */
#include "core/util/ByteBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Takes ints so that rows can mix hex numbers and characters without narrowing errors; the cast
// keeps the low byte.
std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
    std::vector<uint8_t> out;
    for (int b : list) out.push_back(static_cast<uint8_t>(b));
    return out;
}

// A record of every field kind, written through the writers' two-pass rule.
int WriteRecord(uint8_t* buf, int size) {
    int pos = 0;
    WriteInt(buf, &pos, size, -2, 1);
    WriteInt(buf, &pos, size, 0x1234, 2);
    WriteFloat(buf, &pos, size, 1.0f);
    WriteCString(buf, &pos, size, "design", 64);
    // The explicit length puts a NUL inside the string. Writing stops there, so "tail" never
    // reaches the buffer and the field takes four bytes.
    WriteString(buf, &pos, size, std::string("amp\0tail", 8));
    WriteInt(buf, &pos, size, 65536, 4);
    return pos;
}

} // namespace

TEST(ByteBuffer, TwoPassWriteMeasuresThenWritesTheSameRecord) {
    const int length = WriteRecord(nullptr, 0);
    EXPECT_EQ(length, 1 + 2 + 4 + 7 + 4 + 4);
    // The 0xAA filler makes any byte that the second pass leaves out show up in the comparison.
    std::vector<uint8_t> buf(static_cast<size_t>(length), 0xAA);
    EXPECT_EQ(WriteRecord(buf.data(), length), length);
    // Integers are stored low byte first: 0x1234 becomes 34 12. The float 1.0 has the bits
    // 0x3F800000 and becomes 00 00 80 3F, which is read back below as a plain integer.
    EXPECT_EQ(buf, Bytes({0xFE, 0x34, 0x12, 0x00, 0x00, 0x80, 0x3F, 'd',  'e',  's',  'i',
                          'g',  'n',  0,    'a',  'm',  'p',  0,    0x00, 0x00, 0x01, 0x00}));

    int pos = 0;
    EXPECT_EQ(ReadInt(buf.data(), &pos, length, 1, true), -2);
    EXPECT_EQ(ReadInt(buf.data(), &pos, length, 2, false), 0x1234);
    EXPECT_EQ(ReadInt(buf.data(), &pos, length, 4, false), 0x3F800000);
    EXPECT_EQ(ReadCString(buf.data(), &pos, length), "design");
    EXPECT_EQ(ReadCString(buf.data(), &pos, length), "amp");
    EXPECT_EQ(ReadInt(buf.data(), &pos, length, 4, false), 65536);
    EXPECT_EQ(pos, length);
}

TEST(ByteBuffer, WriterSkipsFieldsThatDoNotFitButStillAdvances) {
    int pos = 0;
    EXPECT_FALSE(WriteInt(nullptr, &pos, 0, 65536, 4));
    EXPECT_EQ(pos, 4);

    uint8_t buf[6] = {};
    pos = 3;
    // Four bytes from position 3 would end at 7, one past the buffer.
    EXPECT_FALSE(WriteFloat(buf, &pos, 6, 2.0f));
    EXPECT_EQ(pos, 7);
    EXPECT_EQ(buf[3], 0); // nothing of the field was written

    pos = 0;
    // The limit of 2 counts characters without the terminator, so "ab" takes three bytes, and the
    // comparison of three bytes includes the NUL.
    EXPECT_TRUE(WriteCString(buf, &pos, 6, "abc", 2));
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(std::memcmp(buf, "ab", 3), 0);
    pos = 0;
    EXPECT_TRUE(WriteCString(buf, &pos, 6, "abc", 0));
    EXPECT_EQ(pos, 1);
    // This byte held 'a' from the call before, so the zero proves that the terminator was written.
    EXPECT_EQ(buf[0], 0);
}

TEST(ByteBuffer, ReadIntSignExtension) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool signExtend;
        int expected;
    };
    // The bytes 00 80 form 0x8000, which is 32768 plain and -32768 extended. Four bytes fill the
    // whole int, so FF FF FF FF is -1 even without extension.
    const Case cases[] = {
        {Bytes({0xFE}), true, -2},
        {Bytes({0xFE}), false, 254},
        {Bytes({0x80}), true, -128},
        {Bytes({0xFF}), true, -1},
        {Bytes({0x7F}), true, 127},
        {Bytes({0x00, 0x80}), true, -32768},
        {Bytes({0x00, 0x80}), false, 32768},
        {Bytes({0xFF, 0xFF, 0xFF, 0xFF}), false, -1},
        {Bytes({0xFF, 0xFF, 0xFF}), true, -1},
    };
    for (const Case& c : cases) {
        int pos = 0;
        const int n = static_cast<int>(c.bytes.size());
        EXPECT_EQ(ReadInt(c.bytes.data(), &pos, n, n, c.signExtend), c.expected)
            << "bytes " << n << " signExtend " << c.signExtend;
        EXPECT_EQ(pos, n);
    }
}

TEST(ByteBuffer, ReadsPastTheEndGiveZeroOrEmpty) {
    const uint8_t buf[6] = {1, 2, 3, 4, 5, 6};
    int pos = 5;
    EXPECT_EQ(ReadInt(buf, &pos, 6, 4, false), 0);
    EXPECT_EQ(pos, 9); // ReadInt always advances
    EXPECT_EQ(ReadInt(buf, &pos, 6, 1, false), 0);
    EXPECT_EQ(pos, 10);

    const uint8_t ab[2] = {'a', 'b'};
    pos = 0;
    EXPECT_EQ(ReadCString(ab, &pos, 2), "ab"); // no NUL: stops at the end
    // Two characters plus the terminator that would have followed them: the position ends one past
    // the buffer, and from there reads stop moving it.
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(ReadCString(ab, &pos, 2), "");
    EXPECT_EQ(pos, 3); // and no longer advances
    pos = 0;
    EXPECT_EQ(ReadCString(nullptr, &pos, 10), "");
    EXPECT_EQ(pos, 0);
}

TEST(ByteBuffer, MatchCStringComparesWholeTexts) {
    const uint8_t abcd[5] = {'a', 'b', 'c', 'd', 0};
    const uint8_t abc[4] = {'a', 'b', 'c', 0};
    // A stored text that merely starts with the wanted one is no match.
    EXPECT_FALSE(MatchCString(abcd, 0, 5, "abc", 64));
    EXPECT_TRUE(MatchCString(abc, 0, 4, "abc", 64));
    EXPECT_TRUE(MatchCString(abcd, 1, 5, "bcd", 64));
    EXPECT_TRUE(MatchCString(abcd, 0, 5, "abcdef", 4)); // only maxLen characters count
    EXPECT_FALSE(MatchCString(abc, 0, 2, "abc", 64));   // the buffer ends after "ab"
    EXPECT_TRUE(MatchCString(abc, 4, 4, "", 64));       // at the very end only "" matches
    EXPECT_FALSE(MatchCString(abc, 4, 4, "a", 64));
}

TEST(ByteBuffer, ClampTestsTheUpperBoundFirst) {
    struct Case {
        float x, lo, hi, expected;
    };
    // The last two rows have their bounds reversed, where the order of tests decides. 3 is above 2
    // and gives 2, though it is also below 4; 1 passes the upper test and is then raised to 4.
    const Case cases[] = {
        {5, 0, 1, 1}, {-1, 0, 1, 0}, {0.5f, 0, 1, 0.5f}, {3, 4, 2, 2}, {1, 4, 2, 4}};
    for (const Case& c : cases) EXPECT_EQ(Clamp(c.x, c.lo, c.hi), c.expected) << c.x;
}
