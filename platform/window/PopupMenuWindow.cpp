/*
 * Shows a popup menu in its own X11 windows and blocks in a modal loop until an item is chosen or
 * the menu is dismissed. The open menus form a stack, the root menu first and each submenu above
 * its parent, and they close from the deepest one. The root menu's window grabs pointer and
 * keyboard, so input is matched to a level by root coordinates and not by the event's window.
 * Finish only records the outcome; the loop sees it and ends, and the session's destructor then
 * releases the grabs and closes the windows.
 */
#include "platform/window/PopupMenuWindow.h"

#include "platform/window/PanelCanvas.h"
#include "platform/window/X11Keys.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace platform::window {

using namespace iplug::igraphics;

namespace {

// Metrics in unscaled units; the editor's draw scale applies.
constexpr float kItemH = 22.f, kSepH = 9.f, kPadX = 12.f, kArrowW = 18.f, kCheckW = 14.f;
constexpr float kFontSize = 14.f, kMinW = 80.f, kBorder = 1.f;
const IColor kBg(255, 248, 248, 248), kText(255, 20, 20, 20), kDim(255, 150, 150, 150),
    kHoverBg(255, 58, 110, 200), kHoverText(255, 255, 255, 255), kEdge(255, 140, 140, 140);

double NowSeconds() {
    using namespace std::chrono;
    // The steady clock keeps a change of the system time from upsetting the short-click test.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// One open menu. Its place is in root pixels to match pointer events, while its rows are laid out
// unscaled. The canvas's paint callback keeps a plain pointer to it, so a Level must stay at one
// address, which holding it by unique_ptr ensures.
struct Level {
    IPopupMenu* menu = nullptr;
    Window win = 0;
    int x = 0, y = 0, w = 0, h = 0; // root pixels
    std::vector<float> top;         // unscaled top of each item
    float contentH = 0.f;           // unscaled
    float scroll = 0.f;             // unscaled
    // Index of the highlighted item, -1 for none.
    int hover = -1;
    std::unique_ptr<PanelCanvas> canvas;
};

class MenuSession final : public X11EventSink {
public:
    MenuSession(X11Connection& c, float scale, bool buttonHeld)
        : mConn(c), mScale(scale > 0.f ? scale : 1.f), mButtonHeld(buttonHeld),
          mMeasure(std::make_unique<IGraphics>(nullptr, 1, 1, 60, 1.f)) {
        Display* dpy = mConn.Dpy();
        mScreenW = DisplayWidth(dpy, DefaultScreen(dpy));
        mScreenH = DisplayHeight(dpy, DefaultScreen(dpy));
        mStart = NowSeconds();
    }

    ~MenuSession() {
        Display* dpy = mConn.Dpy();
        // On a lost connection no X request is made, but the sinks and canvases are still taken
        // down.
        if (!mConn.IsLost()) {
            XUngrabPointer(dpy, CurrentTime);
            XUngrabKeyboard(dpy, CurrentTime);
        }
        while (!mLevels.empty()) CloseDeepest();
        // Xlib buffers requests; the flush sends the ungrabs and window closings now.
        if (!mConn.IsLost()) XFlush(dpy);
    }

    bool Open(IPopupMenu& menu, int rootX, int rootY, int anchorTop) {
        if (!OpenLevel(menu, rootX, rootY, anchorTop)) return false;
        Display* dpy = mConn.Dpy();
        const Window grab = mLevels[0]->win;
        // A grab fails while another client holds one, so it is tried up to 20 times with 10 ms
        // between, about 200 ms in all.
        for (int attempt = 0; attempt < 20; ++attempt) {
            const int p = XGrabPointer(dpy, grab, False,
                                       ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                       GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
            const int k =
                XGrabKeyboard(dpy, grab, False, GrabModeAsync, GrabModeAsync, CurrentTime);
            if (p == GrabSuccess && k == GrabSuccess) return true;
            // One of the two may have succeeded; neither is kept during the wait.
            XUngrabPointer(dpy, CurrentTime);
            XUngrabKeyboard(dpy, CurrentTime);
            struct timespec ts {
                0, 10 * 1000 * 1000
            };
            nanosleep(&ts, nullptr);
        }
        // Without the grab a click outside could not close the menu.
        return false;
    }

    bool Finished() const { return mFinished; }
    IPopupChoice Choice() const { return mChoice; }
    bool ReleaseConsumed() const { return mReleaseConsumed; }

    void HandleXEvent(const _XEvent& ev) override {
        switch (ev.type) {
        case Expose:
            // The count tells how many Expose events are still to follow, so the canvas is shown
            // once, at the last.
            for (auto& l : mLevels)
                if (l->win == ev.xexpose.window && ev.xexpose.count == 0) l->canvas->Present();
            break;
        case MotionNotify: {
            // Motions already queued are skipped up to the newest, so a slow redraw does not make
            // the highlight trail behind the pointer.
            XEvent newer;
            XMotionEvent m = ev.xmotion;
            while (XCheckTypedEvent(mConn.Dpy(), MotionNotify, &newer)) m = newer.xmotion;
            // More than 4 pixels from the press on either axis counts as a drag, and stays so:
            // from 100, a motion to 104 does not count, 105 does.
            if (std::abs(m.x_root - mPressX) > 4 || std::abs(m.y_root - mPressY) > 4) mMoved = true;
            OnPointer(m.x_root, m.y_root);
            break;
        }
        case ButtonPress: {
            const auto& b = ev.xbutton;
            // X11 reports the wheel as buttons 4 and 5. A notch scrolls the level under the
            // pointer by three items, 66 unscaled units.
            if (b.button == Button4 || b.button == Button5) {
                const int li = LevelAt(b.x_root, b.y_root);
                if (li >= 0) Scroll(*mLevels[li], b.button == Button4 ? -3 * kItemH : 3 * kItemH);
                break;
            }
            if (LevelAt(b.x_root, b.y_root) < 0) Finish({}); // a click outside dismisses
            break;
        }
        case ButtonRelease: {
            const auto& b = ev.xbutton;
            // Wheel buttons send releases too; they must not pick an item.
            if (b.button > Button3) break;
            // When the menu opened with the button down, the first release belongs to that press.
            // It is noted even if it picks nothing, so the caller can tell that the menu took it.
            const bool first = mButtonHeld && !mReleaseConsumed;
            if (first) mReleaseConsumed = true;
            int li = -1, item = -1;
            Hit(b.x_root, b.y_root, li, item);
            if (li < 0 || item < 0) break;
            // The release of the opening press picks only after a real drag.
            if (first && !mMoved && NowSeconds() - mStart < 0.3) break;
            Activate(li, item, false);
            break;
        }
        case KeyPress:
            OnKey(TranslateKeyEvent(ev));
            break;
        default:
            break;
        }
    }

    void SetPressPoint(int x, int y) {
        mPressX = x;
        mPressY = y;
    }

private:
    // Whether picking the item ends the menu. Callers test for a submenu separately, so an item
    // with one can be hovered and opened even when this says no.
    bool Choosable(const IPopupMenu::Item* it) const {
        return it && !it->GetIsSeparator() && !it->GetIsTitle() && it->GetEnabled();
    }

    float TextW(const char* s) {
        IText t(kFontSize);
        IRECT r;
        return s && *s ? mMeasure->MeasureText(t, s, r) : 0.f;
    }

    // Lays out and shows one menu with its top left corner at (x, y) in root pixels. flipBottom is
    // where its bottom edge goes when it has to open upwards.
    bool OpenLevel(IPopupMenu& menu, int x, int y, int flipBottom) {
        auto level = std::make_unique<Level>();
        level->menu = &menu;
        float maxText = 0.f, yy = kBorder;
        for (int i = 0; i < menu.NItems(); ++i) {
            const IPopupMenu::Item* it = menu.GetItem(i);
            // An item, a separator and an item get the tops 1, 23 and 32, and the content ends at
            // 55 with the lower border.
            level->top.push_back(yy);
            yy += it->GetIsSeparator() ? kSepH : kItemH;
            maxText = std::max(maxText, TextW(it->GetText()));
        }
        level->contentH = yy + kBorder;
        // Text 100 wide gives 14 + 100 + 12 + 18 = 144 units, or 216 pixels at scale 1.5.
        const float wU = std::max(kMinW, kCheckW + maxText + kPadX + kArrowW);
        level->w = static_cast<int>(std::ceil(wU * mScale));
        // A menu taller than the screen is cut to its height; the remaining items are reached by
        // scrolling.
        level->h = std::min(static_cast<int>(std::ceil(level->contentH * mScale)), mScreenH);
        // Below the anchor when it fits, else above it, and always on screen.
        if (y + level->h > mScreenH && flipBottom - level->h >= 0) y = flipBottom - level->h;
        // The inner max keeps the clamp's upper bound from falling below 0 when the menu is wider
        // than the screen.
        level->x = std::clamp(x, 0, std::max(0, mScreenW - level->w));
        level->y = std::clamp(y, 0, std::max(0, mScreenH - level->h));

        Display* dpy = mConn.Dpy();
        XSetWindowAttributes attrs{};
        // The window manager must neither place nor decorate the menu, or the computed position
        // would not hold.
        attrs.override_redirect = True;
        attrs.save_under = True;
        attrs.event_mask =
            ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask;
        attrs.background_pixel = WhitePixel(dpy, DefaultScreen(dpy));
        level->win = XCreateWindow(
            dpy, mConn.Root(), level->x, level->y, static_cast<unsigned>(level->w),
            static_cast<unsigned>(level->h), 0, CopyFromParent, InputOutput, CopyFromParent,
            CWOverrideRedirect | CWSaveUnder | CWEventMask | CWBackPixel, &attrs);
        if (!level->win) return false;
        const Atom type = mConn.Intern("_NET_WM_WINDOW_TYPE");
        const Atom popup = mConn.Intern("_NET_WM_WINDOW_TYPE_POPUP_MENU");
        // Xlib takes format 32 data as an array of longs, which an Atom matches.
        XChangeProperty(dpy, level->win, type, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&popup), 1);
        // The sink is in place before the window is mapped, so its first Expose finds a receiver.
        mConn.AddSink(level->win, this);
        XMapRaised(dpy, level->win);
        // Taken before the unique_ptr moves into the stack; the Level itself does not move.
        Level* raw = level.get();
        level->canvas =
            std::make_unique<PanelCanvas>(mConn, level->win, level->w, level->h, mScale,
                                          [this, raw](IGraphics& g) { Paint(g, *raw); });
        mLevels.push_back(std::move(level));
        mLevels.back()->canvas->Redraw();
        return true;
    }

    // Needs at least one open level. The sink goes first so that no later event for this window is
    // sent here, and the canvas goes before the window it draws on.
    void CloseDeepest() {
        Level& l = *mLevels.back();
        mConn.RemoveSink(l.win);
        l.canvas.reset();
        if (!mConn.IsLost()) XDestroyWindow(mConn.Dpy(), l.win);
        mLevels.pop_back();
    }

    // Keeps the levels 0 to li and closes the deeper ones.
    void CloseAbove(int li) {
        while (static_cast<int>(mLevels.size()) > li + 1) CloseDeepest();
    }

    void Paint(IGraphics& g, const Level& l) {
        const float w = l.w / mScale, h = l.h / mScale;
        g.FillRect(kBg, IRECT(0.f, 0.f, w, h));
        for (int i = 0; i < l.menu->NItems(); ++i) {
            const IPopupMenu::Item* it = l.menu->GetItem(i);
            // Tops are stored for the unscrolled content, so scrolling changes only this offset
            // and never the layout.
            const float t = l.top[static_cast<size_t>(i)] - l.scroll;
            if (it->GetIsSeparator()) {
                g.FillRect(kEdge,
                           IRECT(kPadX / 2, t + kSepH / 2, w - kPadX / 2, t + kSepH / 2 + 1));
                continue;
            }
            const IRECT row(kBorder, t, w - kBorder, t + kItemH);
            const bool hot = i == l.hover && (Choosable(it) || it->GetSubmenu() != nullptr);
            if (hot) g.FillRect(kHoverBg, row);
            // Titles and disabled items are dimmed unless they lead to a submenu.
            const IColor& fg =
                hot ? kHoverText : (Choosable(it) || it->GetSubmenu() ? kText : kDim);
            if (it->GetChecked()) g.FillCircle(fg, kCheckW / 2 + 2.f, t + kItemH / 2, 3.f);
            IText style(kFontSize, fg, nullptr, EAlign::Near, EVAlign::Middle);
            g.DrawText(style, it->GetText(), IRECT(kCheckW, t, w - kArrowW, t + kItemH));
            if (it->GetSubmenu()) {
                const float cx = w - kArrowW / 2, cy = t + kItemH / 2;
                g.PathClear();
                g.PathMoveTo(cx - 3.f, cy - 4.5f);
                g.PathLineTo(cx + 2.f, cy);
                g.PathLineTo(cx - 3.f, cy + 4.5f);
                g.PathClose();
                g.PathFill(IPattern(fg));
            }
        }
        // Drawn last, so that scrolled rows do not cover the edge.
        g.DrawRect(kEdge, IRECT(0.5f, 0.5f, w - 0.5f, h - 0.5f));
    }

    int LevelAt(int rx, int ry) const {
        // Searched from the deepest level, as a submenu overlaps its parent and lies above it.
        for (int i = static_cast<int>(mLevels.size()) - 1; i >= 0; --i) {
            const Level& l = *mLevels[static_cast<size_t>(i)];
            if (rx >= l.x && rx < l.x + l.w && ry >= l.y && ry < l.y + l.h) return i;
        }
        return -1;
    }

    // Gives the level and item at a root position, -1 for each where there is none. Separators
    // count as items here; the callers sort them out.
    void Hit(int rx, int ry, int& li, int& item) const {
        li = LevelAt(rx, ry);
        item = -1;
        if (li < 0) return;
        const Level& l = *mLevels[static_cast<size_t>(li)];
        // With the window at y = 200, scale 2 and scroll 22, a pointer at 230 gives 15 + 22 = 37,
        // which falls in the row from 23 to 45.
        const float yu = (ry - l.y) / mScale + l.scroll;
        for (int i = 0; i < l.menu->NItems(); ++i) {
            const float t = l.top[static_cast<size_t>(i)];
            const float hgt = l.menu->GetItem(i)->GetIsSeparator() ? kSepH : kItemH;
            if (yu >= t && yu < t + hgt) {
                item = i;
                return;
            }
        }
    }

    void SetHover(int li, int item) {
        Level& l = *mLevels[static_cast<size_t>(li)];
        if (l.hover == item) return;
        l.hover = item;
        l.canvas->Redraw();
    }

    void Scroll(Level& l, float by) {
        // Content of 1000 units in a window showing 600 can scroll by at most 400; content that
        // fits gives 0.
        const float maxScroll = std::max(0.f, l.contentH - l.h / mScale);
        const float s = std::clamp(l.scroll + by, 0.f, maxScroll);
        if (s == l.scroll) return;
        l.scroll = s;
        l.canvas->Redraw();
    }

    // Scrolls just far enough to show the whole row. With 600 units visible from 0, a row at 650
    // needs 650 + 22 - 600 = 72.
    void EnsureVisible(Level& l, int item) {
        if (item < 0) return;
        const float t = l.top[static_cast<size_t>(item)], viewH = l.h / mScale;
        if (t < l.scroll) Scroll(l, t - l.scroll);
        if (t + kItemH > l.scroll + viewH) Scroll(l, t + kItemH - l.scroll - viewH);
    }

    void OpenSubmenu(int li, int item) {
        // Only one branch of submenus is open at a time. This happens even when the item turns out
        // to have no submenu to show.
        CloseAbove(li);
        Level& l = *mLevels[static_cast<size_t>(li)];
        IPopupMenu* sub = l.menu->GetItem(item)->GetSubmenu();
        if (!sub || sub->NItems() == 0) return;
        const int itemY =
            l.y + static_cast<int>((l.top[static_cast<size_t>(item)] - l.scroll) * mScale);
        // The submenu overlaps its parent by 2 units, so the pointer crosses no gap on its way
        // there.
        int x = l.x + l.w - static_cast<int>(2 * mScale);
        // Moved up by the border so that the first row lines up with the parent's item; if it
        // flips, its bottom edge meets that item's lower edge.
        OpenLevel(*sub, x, itemY - static_cast<int>(kBorder * mScale),
                  itemY + static_cast<int>(kItemH * mScale));
        Level& opened = *mLevels.back();
        if (opened.x < x) { // pushed back from the right edge: open to the left instead
            // A parent at x = 1700, 200 wide, on a 1920 screen at scale 1 asks for 1898. A submenu
            // 150 wide is pushed back to 1770, so it moves to 1700 - 150 + 2 = 1552. Where the
            // left has no room either, it stays where it was pushed.
            const int left = l.x - opened.w + static_cast<int>(2 * mScale);
            if (left >= 0) {
                opened.x = left;
                XMoveWindow(mConn.Dpy(), opened.win, opened.x, opened.y);
            }
        }
    }

    void OnPointer(int rx, int ry) {
        int li = -1, item = -1;
        Hit(rx, ry, li, item);
        // Outside every level the highlight and the open submenus stay as they are.
        if (li < 0) return;
        Level& l = *mLevels[static_cast<size_t>(li)];
        const IPopupMenu::Item* it = l.menu->GetItem(item);
        // Moving back to a parent level closes what lies beyond the item hovered.
        if (li + 1 < static_cast<int>(mLevels.size()) &&
            !(item == l.hover && it && it->GetSubmenu()))
            CloseAbove(li);
        SetHover(li, (it && (Choosable(it) || it->GetSubmenu())) ? item : -1);
        // Opens only from the deepest level, so resting on the item whose submenu is already open
        // does not open it again.
        if (it && it->GetSubmenu() && li + 1 == static_cast<int>(mLevels.size()))
            OpenSubmenu(li, item);
    }

    // Opens the item's submenu or ends the menu with it as the choice. An item that can do neither
    // is ignored and the menu stays open.
    void Activate(int li, int item, bool fromKeyboard) {
        Level& l = *mLevels[static_cast<size_t>(li)];
        IPopupMenu::Item* it = l.menu->GetItem(item);
        if (!it) return;
        if (it->GetSubmenu()) {
            if (li + 1 == static_cast<int>(mLevels.size())) OpenSubmenu(li, item);
            // The keyboard goes on in the submenu, so its first usable item is highlighted;
            // MoveHover acts on the deepest level, which is now the new one.
            if (fromKeyboard && li + 1 < static_cast<int>(mLevels.size())) MoveHover(1);
            return;
        }
        if (!Choosable(it)) return;
        Finish({l.menu, item});
    }

    void MoveHover(int dir) {
        Level& l = *mLevels.back();
        const int n = l.menu->NItems();
        if (n == 0) return;
        int i = l.hover;
        for (int step = 0; step < n; ++step) {
            // Wraps at both ends: of 5 items, down from 4 gives 0 and up from 0 gives (0 - 1 + 5)
            // % 5 = 4. With nothing highlighted, down starts at the first item and up at the last.
            i = i < 0 ? (dir > 0 ? 0 : n - 1) : (i + dir + n) % n;
            const IPopupMenu::Item* it = l.menu->GetItem(i);
            if (Choosable(it) || it->GetSubmenu()) break;
        }
        SetHover(static_cast<int>(mLevels.size()) - 1, i);
        EnsureVisible(l, i);
    }

    // Hovers the first item that can be hovered from `target` on in direction
    // dir (or, with none there, back the other way), without wrapping.
    void HoverNear(int target, int dir) {
        Level& l = *mLevels.back();
        const int n = l.menu->NItems();
        if (n == 0) return;
        const auto hoverable = [&](int i) {
            const IPopupMenu::Item* it = l.menu->GetItem(i);
            return it && (Choosable(it) || it->GetSubmenu());
        };
        // Paging may aim beyond either end; it then starts from the first or last item.
        target = std::clamp(target, 0, n - 1);
        int found = -1;
        for (int i = target; i >= 0 && i < n && found < 0; i += dir)
            if (hoverable(i)) found = i;
        for (int i = target; i >= 0 && i < n && found < 0; i -= dir)
            if (hoverable(i)) found = i;
        if (found < 0) return;
        SetHover(static_cast<int>(mLevels.size()) - 1, found);
        EnsureVisible(l, found);
    }

    // Items in one screenful of the deepest level, at least one.
    int PageItems() const {
        const Level& l = *mLevels.back();
        // One row less than fits, so a page step keeps a row in common: 660 pixels at scale 1 hold
        // 30 rows and give 29. Separators are not allowed for.
        return std::max(1, static_cast<int>(l.h / mScale / kItemH) - 1);
    }

    // Keys act on the deepest open level, wherever the pointer is.
    void OnKey(const KeyInput& k) {
        using K = KeyInput::Key;
        const int deepest = static_cast<int>(mLevels.size()) - 1;
        Level& l = *mLevels.back();
        switch (k.key) {
        case K::Escape:
            // Escape goes back one level at a time and dismisses the menu only from the root
            // level.
            if (deepest == 0)
                Finish({});
            else
                CloseDeepest();
            break;
        case K::Left:
            if (deepest > 0) CloseDeepest();
            break;
        case K::Down:
            MoveHover(1);
            break;
        case K::Up:
            MoveHover(-1);
            break;
        case K::Home:
            HoverNear(0, 1);
            break;
        case K::End:
            HoverNear(l.menu->NItems() - 1, -1);
            break;
        case K::PageDown:
            // With nothing highlighted the step counts from the first item.
            HoverNear(std::max(l.hover, 0) + PageItems(), 1);
            break;
        case K::PageUp:
            HoverNear(l.hover < 0 ? 0 : l.hover - PageItems(), -1);
            break;
        case K::Right:
            // Right only enters submenus; Enter and space also pick.
            if (l.hover >= 0 && l.menu->GetItem(l.hover)->GetSubmenu())
                Activate(deepest, l.hover, true);
            break;
        case K::Enter:
            if (l.hover >= 0) Activate(deepest, l.hover, true);
            break;
        case K::Char:
            if (k.ch == U' ' && l.hover >= 0) Activate(deepest, l.hover, true);
            break;
        default:
            break;
        }
    }

    // Closes nothing itself: the event handler that called it may still be using a level. An empty
    // choice means dismissed.
    void Finish(IPopupChoice choice) {
        mChoice = choice;
        mFinished = true;
    }

    X11Connection& mConn;
    float mScale;
    bool mButtonHeld;
    // Only measures text: a level's width must be known before its window and canvas can be made.
    std::unique_ptr<IGraphics> mMeasure;
    int mScreenW = 0, mScreenH = 0;
    std::vector<std::unique_ptr<Level>> mLevels;
    bool mFinished = false;
    bool mReleaseConsumed = false;
    bool mMoved = false;
    int mPressX = 0, mPressY = 0;
    double mStart = 0.0;
    IPopupChoice mChoice;
};

} // namespace

PopupMenuResult RunPopupMenu(X11Connection& connection, XId editorWindow, IPopupMenu& menu,
                             const IRECT& windowRect, float scale, bool buttonHeld) {
    PopupMenuResult result;
    // An empty menu opens no window and gives the default result.
    if (menu.NItems() == 0) return result;
    Display* dpy = connection.Dpy();
    int rootX = 0, rootY = 0, rootTop = 0;
    Window child = 0;
    // The menu hangs from the rectangle's lower left corner, rounded outwards to whole pixels and
    // converted to root coordinates.
    XTranslateCoordinates(dpy, editorWindow, connection.Root(),
                          static_cast<int>(std::floor(windowRect.L)),
                          static_cast<int>(std::ceil(windowRect.B)), &rootX, &rootY, &child);
    // The rectangle's top, for opening upwards: from 10.4 to 30.2 it covers pixels 10 to 31, so
    // the top lies 21 above rootY.
    rootTop = rootY - static_cast<int>(std::ceil(windowRect.B) - std::floor(windowRect.T));
    Window root = 0;
    int px = 0, py = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    // The pointer's present place stands for the press point from which a drag is measured.
    XQueryPointer(dpy, editorWindow, &root, &child, &px, &py, &wx, &wy, &mask);

    MenuSession session(connection, scale, buttonHeld);
    session.SetPressPoint(px, py);
    // If the menu could not open or get its grabs, the loop is skipped and the choice stays empty.
    if (session.Open(menu, rootX, rootY, rootTop))
        connection.RunModal([&] { return session.Finished(); });
    result.choice = session.Choice();
    result.releaseConsumed = session.ReleaseConsumed();
    return result;
}

} // namespace platform::window
