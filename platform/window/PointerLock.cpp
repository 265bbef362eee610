/*
 * Turns pointer motions into drags, measured from the lock point while the cursor can be moved
 * back and from the last position otherwise. Begin and End bracket a gesture.
 */
#include "platform/window/PointerLock.h"

namespace platform::window {

void PointerLock::Begin(bool lock) {
    mLocked = lock;
    mMoveBackWorks = true;
    mLockX = mVirtualX = mLastX;
    mLockY = mVirtualY = mLastY;
}

bool PointerLock::End() {
    const bool moveBack = mLocked && mMoveBackWorks;
    if (moveBack) {
        mLastX = mLockX;
        mLastY = mLockY;
    }
    mLocked = false;
    return moveBack;
}

PointerLock::Drag PointerLock::Move(int x, int y) {
    Drag d;
    if (mLocked && mMoveBackWorks) {
        // With the lock at 100, a motion to 103 gives dx 3 and virtual 103; after the move back,
        // 102 gives dx 2 and virtual 105.
        const int dx = x - mLockX, dy = y - mLockY;
        if (dx == 0 && dy == 0) return d; // our own move back arriving
        d.moveBack = true;
        mVirtualX += dx;
        mVirtualY += dy;
        d.send = true;
        d.x = static_cast<float>(mVirtualX);
        d.y = static_cast<float>(mVirtualY);
        d.dx = static_cast<float>(dx);
        d.dy = static_cast<float>(dy);
        return d;
    }
    const int dx = x - mLastX, dy = y - mLastY;
    mLastX = x;
    mLastY = y;
    if (mLocked) {
        // The virtual position walks on after a failed move back, so the control sees no jump.
        mVirtualX += dx;
        mVirtualY += dy;
    }
    if (dx == 0 && dy == 0) return d;
    d.send = true;
    d.x = CurrentX();
    d.y = CurrentY();
    d.dx = static_cast<float>(dx);
    d.dy = static_cast<float>(dy);
    return d;
}

void PointerLock::MoveBackFailed(int x, int y) {
    mMoveBackWorks = false;
    mLastX = x;
    mLastY = y;
}

void PointerLock::Release(int x, int y) {
    if (!mLocked) Track(x, y);
}

} // namespace platform::window
