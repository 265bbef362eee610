// The small support types of the base: byte chunk, queue, text.

#include "platform/plug/IByteChunk.h"
#include "platform/plug/SpscQueue.h"
#include "platform/plug/WDLString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

using iplug::IByteChunk;
using iplug::SpscQueue;

TEST(IByteChunk, GrowsWithZerosAndReadsWithinBounds) {
    IByteChunk chunk;
    const std::int32_t a = 0x01020304;
    EXPECT_EQ(chunk.Put(&a), 4);
    EXPECT_EQ(chunk.GetData()[0], 0x04) << "little-endian";
    EXPECT_EQ(chunk.Resize(10), 10);
    for (int i = 4; i < 10; ++i) EXPECT_EQ(chunk.GetData()[i], 0);
    std::int32_t b = 0;
    EXPECT_EQ(chunk.Get(&b, 0), 4);
    EXPECT_EQ(b, a);
    // Get returns the position after the read. Four bytes from 6 end exactly at 10, the size; from
    // 7 they would need an eleventh.
    EXPECT_EQ(chunk.Get(&b, 6), 10);
    EXPECT_EQ(chunk.Get(&b, 7), -1) << "past the end";
    EXPECT_EQ(chunk.Get(&b, -1), -1);
    EXPECT_EQ(chunk.Resize(2), 2);
    EXPECT_EQ(chunk.Get(&b, 0), -1);
    const char text[] = "abc";
    // The two bytes left by Resize plus three give 5; a null source adds nothing.
    EXPECT_EQ(chunk.PutBytes(text, 3), 5);
    EXPECT_EQ(chunk.PutBytes(nullptr, 3), 5);
}

TEST(SpscQueue, HoldsItsCapacityInOrder) {
    SpscQueue<int> queue(5);
    // The capacity may be larger than asked for, so the test fills the queue until it refuses and
    // compares the count with what Capacity reports.
    ASSERT_GE(queue.Capacity(), 5u);
    int pushed = 0;
    while (queue.Push(pushed)) ++pushed;
    EXPECT_EQ(static_cast<std::size_t>(pushed), queue.Capacity());
    int value = -1;
    for (int i = 0; i < pushed; ++i) {
        ASSERT_TRUE(queue.Pop(value));
        EXPECT_EQ(value, i);
    }
    EXPECT_FALSE(queue.Pop(value));
    SpscQueue<int> empty;
    EXPECT_FALSE(empty.Push(1));
}

TEST(SpscQueue, TwoThreadsPassEveryItemInOrder) {
    // The queue is far smaller than the number of items, so its places are reused many times. A
    // refused Push leaves i alone, and the same item is tried again.
    SpscQueue<int> queue(64);
    constexpr int kItems = 200000;
    std::thread producer([&] {
        for (int i = 0; i < kItems;)
            if (queue.Push(i)) ++i;
    });
    int expected = 0;
    bool inOrder = true;
    while (expected < kItems) {
        int value;
        if (queue.Pop(value)) inOrder = inOrder && value == expected++;
    }
    producer.join();
    EXPECT_TRUE(inOrder);
}

TEST(WDLString, SetsAppendsAndCuts) {
    WDL_String s("Main");
    EXPECT_STREQ(s.Get(), "Main");
    s.Append(" bus", 2);
    EXPECT_STREQ(s.Get(), "Main b");
    // The limit of 6 counts characters without the terminator: "Bus 12345" is cut to "Bus 12".
    s.SetFormatted(6, "Bus %d", 12345);
    EXPECT_STREQ(s.Get(), "Bus 12");
    EXPECT_EQ(s.GetLength(), 6);
    s.Set(nullptr);
    EXPECT_EQ(s.GetLength(), 0);
}
