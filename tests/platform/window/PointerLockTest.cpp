#include "platform/window/PointerLock.h"

#include <gtest/gtest.h>

namespace {

using platform::window::PointerLock;

// A locked drag: each motion is a distance from the press point, the window
// is asked to put the cursor back, and the control's position walks on.
TEST(PointerLock, ALockedDragWalksOnFromThePressPoint) {
    PointerLock p;
    p.Track(100, 50);
    p.Begin(true);
    PointerLock::Drag d = p.Move(103, 48);
    EXPECT_TRUE(d.send);
    EXPECT_TRUE(d.moveBack);
    EXPECT_EQ(d.x, 103.f);
    EXPECT_EQ(d.y, 48.f);
    EXPECT_EQ(d.dx, 3.f);
    EXPECT_EQ(d.dy, -2.f);
    // The cursor's move back arrives as a motion to the press point: nothing.
    d = p.Move(100, 50);
    EXPECT_FALSE(d.send);
    EXPECT_FALSE(d.moveBack);
    d = p.Move(104, 50);
    EXPECT_EQ(d.x, 107.f);
    EXPECT_EQ(d.dx, 4.f);
    p.Release(101, 51); // where the hidden cursor was let go does not count
    EXPECT_EQ(p.CurrentX(), 107.f);
    EXPECT_EQ(p.CurrentY(), 48.f);
    EXPECT_TRUE(p.End());
    EXPECT_EQ(p.LockX(), 100);
    EXPECT_EQ(p.LockY(), 50);
    EXPECT_EQ(p.LastX(), 100); // the cursor is back at the press point
    EXPECT_FALSE(p.Locked());
}

// A window system that refuses to move the cursor: plain distances from the
// pointer's own positions, the virtual position still walking on.
TEST(PointerLock, ARefusedMoveBackGivesPlainDistances) {
    PointerLock p;
    p.Track(10, 10);
    p.Begin(true);
    PointerLock::Drag d = p.Move(12, 10);
    ASSERT_TRUE(d.moveBack);
    p.MoveBackFailed(12, 10);
    d = p.Move(15, 11);
    EXPECT_FALSE(d.moveBack);
    EXPECT_EQ(d.x, 15.f);
    EXPECT_EQ(d.y, 11.f);
    EXPECT_EQ(d.dx, 3.f);
    EXPECT_EQ(d.dy, 1.f);
    EXPECT_FALSE(p.Move(15, 11).send);
    EXPECT_FALSE(p.End()); // nowhere to put it back
}

// Without a lock (a hidden cursor that may move, or no hiding at all) the
// control sees the pointer's own positions.
TEST(PointerLock, AnUnlockedDragFollowsThePointer) {
    for (bool hidden : {false, true}) {
        PointerLock p;
        p.Track(5, 5);
        if (hidden) p.Begin(false);
        const PointerLock::Drag d = p.Move(9, 2);
        EXPECT_TRUE(d.send);
        EXPECT_FALSE(d.moveBack);
        EXPECT_EQ(d.x, 9.f);
        EXPECT_EQ(d.y, 2.f);
        EXPECT_EQ(d.dx, 4.f);
        EXPECT_EQ(d.dy, -3.f);
        p.Release(11, 3);
        EXPECT_EQ(p.CurrentX(), 11.f);
        EXPECT_EQ(p.CurrentY(), 3.f);
        EXPECT_FALSE(p.End());
    }
}

} // namespace
