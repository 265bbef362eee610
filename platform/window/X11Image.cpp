/*
 * Moves rectangles of ARGB pixels from client memory into one X window. The constructor builds a
 * single XImage, backed by a shared-memory segment where the server can attach it and by a private
 * buffer otherwise, and works out whether pixels can be copied unconverted. After that, PutEach
 * clips each rectangle through Send, which has CopyRows fill the image and then queues the
 * request. One XSync at the end keeps the image from being rewritten while the server still reads
 * it. The connection must outlive the image, because the destructor uses it to detach and to free
 * the GC.
 */
#include "platform/window/X11Image.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <algorithm>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace platform::window {

// XShmCreateImage keeps the address of info inside the XImage, so the struct lives on the heap:
// moving the unique_ptr into mShm leaves that address unchanged.
struct X11Image::Shm {
    XShmSegmentInfo info{};
};

namespace {
XImage* AsImage(void* p) {
    return static_cast<XImage*>(p);
}
} // namespace

X11Image::X11Image(X11Connection& connection, XId window, int width, int height)
    : mConnection(connection), mWindow(window), mWidth(std::max(width, 1)),
      mHeight(std::max(height, 1)) {
    Display* dpy = mConnection.Dpy();
    // Zeroed first, so a failed query leaves no visual and depth 0, and the screen's defaults are
    // taken below.
    XWindowAttributes attrs{};
    XGetWindowAttributes(dpy, window, &attrs);
    Visual* visual = attrs.visual ? attrs.visual : DefaultVisual(dpy, DefaultScreen(dpy));
    const int depth = attrs.depth > 0 ? attrs.depth : DefaultDepth(dpy, DefaultScreen(dpy));
    mGc = XCreateGC(dpy, window, 0, nullptr);

    if (mConnection.HasShm()) {
        auto shm = std::make_unique<Shm>();
        XImage* image =
            XShmCreateImage(dpy, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &shm->info,
                            static_cast<unsigned>(mWidth), static_cast<unsigned>(mHeight));
        if (image) {
            // bytes_per_line includes the row padding: 100 x 50 pixels at 32 bits give 400 bytes a
            // row and 20000 bytes in all.
            const size_t size = static_cast<size_t>(image->bytes_per_line) * image->height;
            shm->info.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
            void* addr = shm->info.shmid >= 0 ? shmat(shm->info.shmid, nullptr, 0) : (void*)-1;
            if (addr != (void*)-1) {
                shm->info.shmaddr = image->data = static_cast<char*>(addr);
                shm->info.readOnly = False;
                // A remote server cannot attach; that shows as an error, not a result.
                const int errorsBefore = mConnection.ErrorCount();
                XShmAttach(dpy, &shm->info);
                // XShmAttach only queues a request. The round trip makes a refusal arrive now, so
                // that the error handler has counted it before the comparison below.
                XSync(dpy, False);
                // Freed once both sides have detached.
                shmctl(shm->info.shmid, IPC_RMID, nullptr);
                if (mConnection.ErrorCount() == errorsBefore) {
                    // A non-null mShm is what later selects the shared path in Send and the detach
                    // in the destructor, so it is set only together with an attached image.
                    mImage = image;
                    mShm = std::move(shm);
                } else {
                    shmdt(addr);
                    // The segment is already unmapped, so the image must not carry its address
                    // into XDestroyImage.
                    image->data = nullptr;
                    XDestroyImage(image);
                }
            } else {
                if (shm->info.shmid >= 0) shmctl(shm->info.shmid, IPC_RMID, nullptr);
                XDestroyImage(image);
            }
        }
    }
    // Reached without the extension and also after any failed step above. mBuffer owns the pixels
    // here; the image only points at them.
    if (!mImage) {
        XImage* image =
            XCreateImage(dpy, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                         static_cast<unsigned>(mWidth), static_cast<unsigned>(mHeight), 32, 0);
        if (image) {
            mBuffer.reset(
                new std::uint8_t[static_cast<size_t>(image->bytes_per_line) * image->height]);
            image->data = reinterpret_cast<char*>(mBuffer.get());
            mImage = image;
        }
    }
    if (XImage* image = AsImage(mImage)) {
        // Rows can be copied whole only if the image stores 0xAARRGGBB words in this machine's
        // byte order. On a little-endian machine 0xFFFF8000 lies in memory as 00 80 FF FF, which
        // an LSBFirst image reads the same way.
        mDirectFormat = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                        image->green_mask == 0xFF00 && image->blue_mask == 0xFF &&
                        image->byte_order == (ImageByteOrder(dpy));
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        mDirectFormat = mDirectFormat && image->byte_order == LSBFirst;
#else
        mDirectFormat = mDirectFormat && image->byte_order == MSBFirst;
#endif
    }
}

X11Image::~X11Image() {
    Display* dpy = mConnection.Dpy();
    const bool lost = mConnection.IsLost();
    if (XImage* image = AsImage(mImage)) {
        if (mShm) {
            if (!lost) {
                XShmDetach(dpy, &mShm->info);
                // Lets the server finish with the segment before this side unmaps it.
                XSync(dpy, False);
            }
            // A plain system call, not an X request, so it is also made after a lost connection.
            shmdt(mShm->info.shmaddr);
        }
        image->data = nullptr; // our buffer or the segment, released apart
        XDestroyImage(image);  // client memory only: no request
    }
    if (mGc && lost)
        mConnection.KeepAfterLoss(mGc);
    else if (mGc)
        XFreeGC(dpy, static_cast<GC>(mGc));
}

// Expects a rectangle already clipped to both the image and pixels, as Send passes it; nothing is
// checked here.
void X11Image::CopyRows(const ArgbPixels& pixels, int x, int y, int w, int h) {
    XImage* image = AsImage(mImage);
    for (int row = y; row < y + h; ++row) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(
                              pixels.data + static_cast<size_t>(row) * pixels.stride) +
                          x;
        if (mDirectFormat) {
            std::memcpy(image->data + static_cast<size_t>(row) * image->bytes_per_line + x * 4, src,
                        static_cast<size_t>(w) * 4);
            continue;
        }
        for (int col = 0; col < w; ++col) {
            const std::uint32_t p = src[col];
            const unsigned long r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Scales 0..255 to the width of the mask with rounding, then shifts it into place. For
            // mask 0xF800 the shift is 11 and max 31, so v = 128 gives (3968 + 127) / 255 = 16,
            // stored as 0x8000. An empty mask has to leave early, since the search for its lowest
            // bit would find none.
            auto channel = [](unsigned long v, unsigned long mask) {
                if (!mask) return 0UL;
                int shift = 0;
                while (!((mask >> shift) & 1)) ++shift;
                const unsigned long max = mask >> shift;
                return ((v * max + 127) / 255) << shift;
            };
            XPutPixel(image, x + col, row,
                      channel(r, image->red_mask) | channel(g, image->green_mask) |
                          channel(b, image->blue_mask));
        }
    }
}

bool X11Image::Send(const ArgbPixels& pixels, int x, int y, int w, int h) {
    XImage* image = AsImage(mImage);
    if (!image || !pixels.data || mConnection.IsLost()) return false;
    const int maxW = std::min(mWidth, pixels.width), maxH = std::min(mHeight, pixels.height);
    // Both edges are clamped, not the width, so a part that sticks out on the left is cut off: x =
    // -10, w = 30 becomes 0..20. A rectangle wholly outside collapses to nothing and returns
    // false.
    const int x0 = std::clamp(x, 0, maxW), y0 = std::clamp(y, 0, maxH);
    const int x1 = std::clamp(x + w, 0, maxW), y1 = std::clamp(y + h, 0, maxH);
    if (x1 <= x0 || y1 <= y0) return false;
    CopyRows(pixels, x0, y0, x1 - x0, y1 - y0);
    Display* dpy = mConnection.Dpy();
    GC gc = static_cast<GC>(mGc);
    // The image mirrors the window, so source and destination corners are the same.
    if (mShm)
        XShmPutImage(dpy, mWindow, gc, image, x0, y0, x0, y0, static_cast<unsigned>(x1 - x0),
                     static_cast<unsigned>(y1 - y0), False);
    else
        XPutImage(dpy, mWindow, gc, image, x0, y0, x0, y0, static_cast<unsigned>(x1 - x0),
                  static_cast<unsigned>(y1 - y0));
    return true;
}

void X11Image::Put(const ArgbPixels& pixels, int x, int y, int w, int h) {
    const Rect rect{x, y, w, h};
    PutEach(pixels, std::span<const Rect>(&rect, 1));
}

void X11Image::PutEach(const ArgbPixels& pixels, std::span<const Rect> rects) {
    bool sent = false;
    // Send stands first in the expression so that it runs for every rectangle; with sent in front,
    // the first success would skip the rest. Overlapping rectangles need no wait between them, as
    // they write the same pixels again.
    for (const Rect& r : rects) sent = Send(pixels, r.x, r.y, r.w, r.h) || sent;
    // The shared segment is ours again only once the server has read it.
    if (sent) XSync(mConnection.Dpy(), False);
}

} // namespace platform::window
