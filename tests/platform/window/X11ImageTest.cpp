// The editor's pixels reach its window rectangle by rectangle: a frame that
// redrew scattered parts sends those and keeps what the window showed
// elsewhere, and rectangles beyond the image are cut to it.

#include "tests/support/window/XUser.h"

#include "platform/window/X11Connection.h"
#include "platform/window/X11Image.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

using namespace windowtest;
using platform::window::ArgbPixels;
using platform::window::X11Connection;
using platform::window::X11Image;

namespace {

constexpr int kW = 64, kH = 48;

struct Pixels {
    std::vector<std::uint32_t> p = std::vector<std::uint32_t>(kW * kH, 0xFF102030u);
    void Fill(int x, int y, int w, int h, std::uint32_t c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                if (i >= 0 && j >= 0 && i < kW && j < kH) p[size_t(j) * kW + i] = c;
    }
    ArgbPixels View() const {
        return {reinterpret_cast<const std::uint8_t*>(p.data()), kW, kH, kW * 4};
    }
};

// What the window shows, as 0xRRGGBB.
std::vector<std::uint32_t> Shown(Display* dpy, unsigned long window) {
    std::vector<std::uint32_t> out(kW * kH, 0);
    XImage* image = XGetImage(dpy, window, 0, 0, kW, kH, AllPlanes, ZPixmap);
    if (!image) return out;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            out[size_t(y) * kW + x] = std::uint32_t(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return out;
}

TEST(X11Image, PutsEachRectangleAndKeepsWhatLiesBetween) {
    const char* display = UseTestDisplay();
    if (!display) GTEST_SKIP() << "ORVAT_TEST_DISPLAY names no X display";
    DisplayLock lock(display);
    auto connection = X11Connection::Open();
    ASSERT_NE(connection, nullptr);
    Display* dpy = connection->Dpy();
    const unsigned long window =
        XCreateSimpleWindow(dpy, connection->Root(), 0, 0, kW, kH, 0, 0, 0);
    XMapRaised(dpy, window);
    XSync(dpy, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    {
        X11Image image(*connection, window, kW, kH);
        Pixels shown;
        image.PutAll(shown.View());

        // The next frame changes two parts and, between them, a pixel that
        // no rectangle names (it must not be sent); the third rectangle
        // reaches past the image's corner and the fourth is empty.
        Pixels next = shown;
        next.Fill(2, 3, 10, 5, 0xFFA0B0C0u);
        next.Fill(40, 30, 8, 8, 0xFF00FF00u);
        next.Fill(58, 42, 10, 10, 0xFF0000FFu);
        next.Fill(25, 20, 1, 1, 0xFFFFFFFFu);
        const X11Image::Rect rects[] = {
            {2, 3, 10, 5}, {40, 30, 8, 8}, {58, 42, 10, 10}, {5, 5, 0, 0}};
        image.PutEach(next.View(), rects);
        shown.Fill(2, 3, 10, 5, 0xFFA0B0C0u);
        shown.Fill(40, 30, 8, 8, 0xFF00FF00u);
        shown.Fill(58, 42, 10, 10, 0xFF0000FFu);

        const std::vector<std::uint32_t> got = Shown(dpy, window);
        int wrong = 0;
        for (size_t i = 0; i < got.size(); ++i)
            if (got[i] != (shown.p[i] & 0xFFFFFF)) ++wrong;
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(got[size_t(20) * kW + 25], 0x102030u);

        // Nothing to put leaves the window as it is.
        image.PutEach(next.View(), {});
        EXPECT_EQ(Shown(dpy, window), got);
    }
    XDestroyWindow(dpy, window);
    XSync(dpy, False);
}

} // namespace
