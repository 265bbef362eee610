#pragma once
// Puts premultiplied ARGB pixels into an X window: through a shared-memory image
// when the server is local and offers the extension, else with a plain
// XPutImage. The window's visual decides the pixel format; the usual 24- and
// 32-bit true-colour visuals take the pixels as they are, others are converted.
//
// [ui thread]

#include "platform/window/X11Connection.h"

#include <cstdint>
#include <memory>
#include <span>

namespace platform::window {

struct ArgbPixels {
    const std::uint8_t* data = nullptr;
    int width = 0, height = 0, stride = 0; // stride in bytes
};

class X11Image {
public:
    // For window (whose visual and depth are read once) at width x height.
    X11Image(X11Connection& connection, XId window, int width, int height);
    ~X11Image();
    X11Image(const X11Image&) = delete;
    X11Image& operator=(const X11Image&) = delete;

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    bool UsesSharedMemory() const { return mShm != nullptr; }

    // Copies the rectangle (x, y, w, h) of pixels (clipped to both sizes) to the
    // same place in the window, and waits until the server has taken it.
    void Put(const ArgbPixels& pixels, int x, int y, int w, int h);
    void PutAll(const ArgbPixels& pixels) { Put(pixels, 0, 0, pixels.width, pixels.height); }
    // The same for each rectangle (x, y, w, h) of rects, with one wait at the
    // end. The image keeps what was put before, so a frame that redrew a few
    // scattered parts copies those and not the box around them.
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    void PutEach(const ArgbPixels& pixels, std::span<const Rect> rects);

    struct Shm;

private:
    void CopyRows(const ArgbPixels& pixels, int x, int y, int w, int h);
    // Copies and sends one rectangle; false when there is nothing to send to.
    bool Send(const ArgbPixels& pixels, int x, int y, int w, int h);

    X11Connection& mConnection;
    XId mWindow;
    int mWidth, mHeight;
    void* mImage = nullptr; // XImage*
    void* mGc = nullptr;    // GC
    std::unique_ptr<Shm> mShm;
    bool mDirectFormat = false;
    std::unique_ptr<std::uint8_t[]> mBuffer; // pixels of the non-shared image
};

} // namespace platform::window
