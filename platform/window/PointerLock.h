#pragma once
// The pointer's position during a gesture, the same for every window system.
//
// While a knob is dragged the cursor hides and, where the control asks, stays
// at the press point: each motion is then a distance from that point, the
// window moves the cursor back, and the control sees a virtual position that
// walks on from the press. A window system that refuses to move the cursor
// (some remote or nested sessions) gets plain distances from then on. This
// holds the arithmetic; hiding, showing and moving the cursor stay with each
// window. Positions are the window's pixels.
//
// Everything here is [ui thread].

namespace platform::window {

class PointerLock {
public:
    // What a motion with a button down gives the control.
    struct Drag {
        bool send = false;     // false: nothing moved (or our own move back arrived)
        bool moveBack = false; // the window is to put the cursor back at the lock point
        float x = 0, y = 0, dx = 0, dy = 0;
    };

    // The pointer is at (x, y): a press, or a motion with no button down.
    void Track(int x, int y) {
        mLastX = x;
        mLastY = y;
    }
    // The cursor hides; with lock it is to stay where it is now.
    void Begin(bool lock);
    // The cursor shows again. True when the window is to put it back at the
    // lock point (LockX, LockY), where the position is taken to be from now.
    bool End();
    // A motion to (x, y) with a button down.
    Drag Move(int x, int y);
    // The window could not put the cursor back (after a Move that asked it
    // to, the pointer being at x, y): plain distances from here on.
    void MoveBackFailed(int x, int y);
    // A release at (x, y); CurrentX/Y then give its position for the control
    // (the virtual one while locked).
    void Release(int x, int y);
    // Where the gesture is now for the control; also the position of one that
    // ends without a release of its own.
    float CurrentX() const { return static_cast<float>(mLocked ? mVirtualX : mLastX); }
    float CurrentY() const { return static_cast<float>(mLocked ? mVirtualY : mLastY); }
    int LastX() const { return mLastX; }
    int LastY() const { return mLastY; }
    int LockX() const { return mLockX; }
    int LockY() const { return mLockY; }
    bool Locked() const { return mLocked; }

private:
    int mLastX = 0, mLastY = 0;
    bool mLocked = false, mMoveBackWorks = true;
    int mLockX = 0, mLockY = 0, mVirtualX = 0, mVirtualY = 0;
};

} // namespace platform::window
