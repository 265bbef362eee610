// The editor view under a real X server (Xvfb in CI): the test plays the host
// (parent window, plug-in frame, run loop on this thread) and the user (XTest
// on a thread of its own), with a small stand-in editor. Without $DISPLAY the
// tests are skipped.

#include "tests/support/TempDir.h"
#include "tests/support/window/TestHost.h"
#include "tests/support/window/XUser.h"

#include "platform/graphics/IControl.h"
#include "platform/graphics/IGraphics.h"
#include "platform/window/X11PlugView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

// Xlib last: its macros (None, Bool, Status) clash with C++ names.
#include <X11/Xlib.h>

using namespace iplug::igraphics;
using namespace windowtest;

namespace {

// Several threads talk to the server, each on its own connection.
const bool kThreads = XInitThreads() != 0;

constexpr int kBaseW = 300, kBaseH = 200;
// Where SetUp places the host's window on the root window. RootX and RootY add these offsets and
// the screenshots start here, so clicks and pixel checks hold only while the window stays at this
// spot.
constexpr int kParentX = 40, kParentY = 30;
// Alpha comes first, then red, green and blue. The pixel checks repeat these colours in hex: 20,
// 30, 120 is 0x141E78, 200, 40, 40 is 0xC82828 and 40, 200, 40 is 0x28C828. A colour changed here
// has to change there too.
const IColor kBackground(255, 20, 30, 120), kBoxOff(255, 200, 40, 40), kBoxOn(255, 40, 200, 40);

// What the controls saw.
struct Record {
    int clicks = 0;
    float clickX = 0.f, clickY = 0.f;
    float dragX = 0.f, dragY = 0.f;
    int overs = 0, outs = 0;
    float wheel = 0.f;
    int drags = 0;
    std::string chosen;
    IPopupMenu* chosenMenu = nullptr;
    int menuCalls = 0;
    std::string entryText;
    int entryDone = 0;
    // Starts as Cancel so that an OK found later must have come from the message box.
    EMsgBoxResult boxResult = EMsgBoxResult::Cancel;
    int boxes = 0;
    // The starting value differs from the empty string that ServiceBox stores before it prompts.
    // An empty path therefore means that a prompt was asked for and gave no name.
    std::string savePath = "<none>";
    std::string saveDir = "/tmp/presets/";
};

// The background covers the whole editor, so it ignores the mouse and leaves clicks to the boxes
// attached after it.
class Fill final : public IControl {
public:
    Fill(const IRECT& r, IColor c) : IControl(r), mColor(c) { SetIgnoreMouse(true); }
    void Draw(IGraphics& g) override { g.FillRect(mColor, mRECT); }

private:
    IColor mColor;
};

class ClickBox final : public IControl {
public:
    ClickBox(const IRECT& r, Record& rec) : IControl(r), mRec(rec) {}
    // The colour follows the shared record, which lets a screenshot show whether a click has led
    // to a repaint.
    void Draw(IGraphics& g) override { g.FillRect(mRec.clicks ? kBoxOn : kBoxOff, mRECT); }
    void OnMouseDown(float x, float y, const IMouseMod&) override {
        ++mRec.clicks;
        mRec.clickX = x;
        mRec.clickY = y;
        // Asks for a repaint. Idle frames put nothing on the screen, so without this the box would
        // keep its old colour in the second screenshot.
        SetDirty(false);
    }
    void OnMouseOver(float x, float y, const IMouseMod& mod) override {
        ++mRec.overs;
        IControl::OnMouseOver(x, y, mod);
    }
    void OnMouseOut() override {
        ++mRec.outs;
        IControl::OnMouseOut();
    }
    // Sums the steps instead of keeping the last one, so a step delivered twice would show as 2
    // where the test expects 1.
    void OnMouseWheel(float, float, const IMouseMod&, float d) override { mRec.wheel += d; }

private:
    Record& mRec;
};

// Like a knob: hides and locks the pointer while dragging.
class DragBox final : public IControl {
public:
    DragBox(const IRECT& r, Record& rec) : IControl(r), mRec(rec) {}
    void Draw(IGraphics& g) override { g.FillRect(COLOR_GRAY, mRECT); }
    void OnMouseDown(float, float, const IMouseMod&) override {
        GetUI()->HideMouseCursor(true, true);
    }
    // Adds up the deltas and ignores the positions. While the pointer is held in place only the
    // sum tells how far the user dragged, in unscaled units.
    void OnMouseDrag(float, float, float dX, float dY, const IMouseMod&) override {
        mRec.dragX += dX;
        mRec.dragY += dY;
        ++mRec.drags;
    }
    // Ends the hiding begun in OnMouseDown. The drag test then expects the pointer back where it
    // was pressed.
    void OnMouseUp(float, float, const IMouseMod&) override {
        GetUI()->HideMouseCursor(false, true);
    }

private:
    Record& mRec;
};

// Opens its menu on a press and records what the menu's function reports. The top menu and its
// submenu share one function, and the recorded menu pointer tells which of them was called.
class MenuBox final : public IControl {
public:
    // With longItems, a flat list "Item 0" … taller than the screen instead.
    MenuBox(const IRECT& r, Record& rec, int longItems = 0) : IControl(r), mRec(rec) {
        auto fn = [this](IPopupMenu* m) {
            ++mRec.menuCalls;
            mRec.chosenMenu = m;
            // A menu may report no chosen item, which is recorded as an empty string instead of
            // being dereferenced.
            mRec.chosen = m->GetChosenItem() ? m->GetChosenItem()->GetText() : "";
        };
        mMenu.SetFunction(fn);
        if (longItems > 0) {
            for (int i = 0; i < longItems; ++i)
                mMenu.AddItem(("Item " + std::to_string(i)).c_str());
            // The long list has no submenu, so mSub stays null for it.
            return;
        }
        mMenu.AddItem("Alpha");
        mMenu.AddItem("Beta");
        auto* more = new IPopupMenu();
        more->SetFunction(fn);
        more->AddItem("Gamma");
        more->AddItem("Delta");
        // Kept only to compare addresses in the nested menu test. This class never deletes the
        // submenu after handing it to AddItem.
        mSub = more;
        mMenu.AddItem("More", more);
    }
    void Draw(IGraphics& g) override { g.FillRect(COLOR_WHITE, mRECT); }
    void OnMouseDown(float, float, const IMouseMod&) override {
        // The control's own rectangle is the anchor. For kMenuR, whose bottom is 110, the test
        // expects the menu's top at RootY(110), which is 140 on the root window at scale 1.
        GetUI()->CreatePopupMenu(*this, mMenu, mRECT);
    }
    IPopupMenu mMenu;
    IPopupMenu* mSub = nullptr;

private:
    Record& mRec;
};

class EntryBox final : public IControl {
public:
    EntryBox(const IRECT& r, Record& rec) : IControl(r), mRec(rec) {}
    void Draw(IGraphics& g) override { g.FillRect(COLOR_BLACK, mRECT); }
    void OnMouseDown(float, float, const IMouseMod&) override {
        GetUI()->CreateTextEntry(*this, IText(14.f), mRECT, "12.5");
    }
    // Runs only for an entry that was accepted. The Escape test relies on entryDone staying
    // unchanged when an entry is cancelled.
    void OnTextEntryCompletion(const char* str, int) override {
        mRec.entryText = str;
        ++mRec.entryDone;
    }

private:
    Record& mRec;
};

// One class for both dialogs, with the kind chosen at construction. The message box gives its
// answer as a return value, the file prompt through a callback.
class ServiceBox final : public IControl {
public:
    enum Kind { kMessage, kSave };
    ServiceBox(const IRECT& r, Record& rec, Kind kind) : IControl(r), mRec(rec), mKind(kind) {}
    void Draw(IGraphics& g) override { g.FillRect(COLOR_GREEN, mRECT); }
    void OnMouseDown(float, float, const IMouseMod&) override {
        if (mKind == kMessage) {
            // The result is the return value, so the call lasts until the box is closed. The count
            // goes up only afterwards, and boxes == 1 therefore means shown and answered.
            mRec.boxResult =
                GetUI()->ShowMessageBox("(hit ctrl+c to copy this)\r\n\r\nProduct: Test\r\n",
                                        "Product Info", EMsgBoxType::OK);
            ++mRec.boxes;
        } else {
            std::string file, dir = mRec.saveDir;
            // Cleared before the prompt opens, so a path left by an earlier prompt cannot pass for
            // the result of this one. A cancelled prompt leaves it empty.
            mRec.savePath = "";
            GetUI()->PromptForFile(
                file, dir, EFileAction::Save, "orvat",
                [this](const std::string& f, const std::string&) { mRec.savePath = f; });
        }
    }

private:
    Record& mRec;
    Kind mKind;
};

// Control rectangles (unscaled).
const IRECT kClickR(10, 10, 90, 60), kDragR(110, 10, 190, 60), kMenuR(10, 80, 120, 110),
    kEntryR(140, 80, 290, 110), kMessageR(10, 130, 90, 180), kSaveR(110, 130, 190, 180),
    kLongMenuR(210, 130, 290, 180);
constexpr int kLongMenuItems = 200; // 4400 pixels of items on a 1200-pixel screen

// Supplies the view with a graphics context and a fixed set of controls. The controls write to a
// Record owned by the test, which must outlive the view.
class StandInEditor final : public platform::window::IEditorBinding {
public:
    // The optional counter goes up once per LayoutUI call. It lives outside the editor because the
    // editor is gone after each close, while the fifty-times test adds up over all openings.
    StandInEditor(float scale, Record& rec, int* opened = nullptr)
        : mScale(scale), mRec(rec), mOpened(opened) {}
    std::unique_ptr<IGraphics> CreateGraphics() override {
        return std::make_unique<IGraphics>(nullptr, kBaseW, kBaseH, 60, mScale);
    }
    void LayoutUI(IGraphics& g) override {
        if (mOpened) ++*mOpened;
        g.EnableMouseOver(true);
        // The order matters twice. The background has to come first to lie beneath the boxes, and
        // tests fetch controls by index: GetControl(3) is the short MenuBox because Fill, ClickBox
        // and DragBox take 0 to 2.
        g.AttachControl(new Fill(IRECT(0, 0, kBaseW, kBaseH), kBackground));
        g.AttachControl(new ClickBox(kClickR, mRec));
        g.AttachControl(new DragBox(kDragR, mRec));
        g.AttachControl(new MenuBox(kMenuR, mRec));
        g.AttachControl(new EntryBox(kEntryR, mRec));
        g.AttachControl(new ServiceBox(kMessageR, mRec, ServiceBox::kMessage));
        g.AttachControl(new ServiceBox(kSaveR, mRec, ServiceBox::kSave));
        g.AttachControl(new MenuBox(kLongMenuR, mRec, kLongMenuItems));
    }
    void OnIdle() override { ++idles; }
    int idles = 0;

private:
    float mScale;
    Record& mRec;
    int* mOpened;
};

// Counts directory entries, so the result includes "." and ".." and the descriptor that opendir
// itself holds. These extras are the same on each call, which makes the number good for comparing
// before and after but not as an exact count.
int OpenFds() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n;
}

// The folder is set by the build. Callers add the slash and the file name themselves.
std::string OutputDir() {
    return ORVAT_WINDOW_TEST_OUTPUT;
}

// Plays the host for each test: it owns the parent window, the frame and the run loop, and opens
// at most one view at a time through Open and Close. The loop runs on the test's thread only while
// a test asks for it, so nothing in the view moves between those calls.
class WindowTest : public ::testing::Test {
protected:
    // GoogleTest calls TearDown even when this skips or fails part of the way, so each member set
    // here needs a null or zero that TearDown can recognise.
    void SetUp() override {
        const char* display = UseTestDisplay();
        if (!display) GTEST_SKIP() << "ORVAT_TEST_DISPLAY names no X display";
        // Taken before the first connection and given back after the last one is closed, so the
        // whole use of the display falls under the lock.
        mLock = std::make_unique<DisplayLock>(display);
        // A server may refuse a connection for a moment. Ten attempts with 20 ms between them add
        // at most 180 ms of waiting before the test fails.
        for (int attempt = 0; attempt < 10 && !mDpy; ++attempt) {
            if (attempt > 0) XUser::Sleep(20);
            mDpy = XOpenDisplay(nullptr);
        }
        ASSERT_NE(mDpy, nullptr) << "the X display " << display << " does not answer";
        // XInitThreads has to run before any other Xlib call. The constant's initialiser does that
        // before main, and this checks that it succeeded.
        ASSERT_TRUE(kThreads);
        XSetWindowAttributes a{};
        a.override_redirect = False;
        a.background_pixel = 0x303030;
        mParent = XCreateWindow(mDpy, DefaultRootWindow(mDpy), kParentX, kParentY, 1000, 700, 0,
                                CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &a);
        XMapWindow(mDpy, mParent);
        // The view receives this window's id and uses it over another connection. The server does
        // not order requests between connections, so the window must exist there before the id is
        // passed on.
        XSync(mDpy, False);
    }
    void TearDown() override {
        // The view goes first, because its window is a child of mParent and it still uses the
        // frame and the loop. A test that closed the view or destroyed the parent itself has set
        // the member to null or 0, and that step is skipped.
        if (mView) Close();
        if (mDpy) {
            if (mParent) XDestroyWindow(mDpy, mParent);
            XCloseDisplay(mDpy);
        }
        mLock.reset();
    }

    // Counts the direct children of the host's window, which is how the tests see whether the
    // view's window exists. XQueryTree allocates the list, and it must be freed with XFree.
    int ChildCount() {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        XQueryTree(mDpy, mParent, &root, &parent, &children, &n);
        if (children) XFree(children);
        return static_cast<int>(n);
    }

    // Takes a view through the host's opening sequence. The frame is set before attached because
    // the view gets its run loop through it, and the size must already be right before there is a
    // window. A failed ASSERT returns from this function only, so the calling test carries on.
    void Open(float scale, int* opened = nullptr) {
        auto editor = std::make_unique<StandInEditor>(scale, mRec, opened);
        // Taken before the move, which leaves the unique_ptr empty. The view owns the editor from
        // then on, so mEditor is valid only until Close.
        mEditor = editor.get();
        // The factory returns the interface. The cast gives the tests the members that belong to
        // X11PlugView, such as Graphics and PresentCount.
        mView = static_cast<platform::window::X11PlugView*>(
            platform::window::CreatePlugView(std::move(editor)));
        ASSERT_EQ(mView->isPlatformTypeSupported("X11EmbedWindowID"), vst3::kResultTrue);
        ASSERT_EQ(mView->setFrame(&mFrame), vst3::kResultTrue);
        vst3::ViewRect size{};
        ASSERT_EQ(mView->getSize(&size), vst3::kResultTrue);
        EXPECT_EQ(size.getWidth(), static_cast<int>(std::ceil(kBaseW * scale)));
        EXPECT_EQ(size.getHeight(), static_cast<int>(std::ceil(kBaseH * scale)));
        ASSERT_EQ(mView->attached(reinterpret_cast<void*>(mParent), "X11EmbedWindowID"),
                  vst3::kResultOk);
        mScale = scale;
    }

    // The closing sequence: detach, drop the frame, then give up the reference. A count of 0 from
    // release shows that nothing else still holds the view. Clearing mView keeps TearDown from
    // closing it again.
    void Close() {
        EXPECT_EQ(mView->removed(), vst3::kResultOk);
        mView->setFrame(nullptr);
        EXPECT_EQ(mView->release(), 0u);
        mView = nullptr;
    }

    // Root coordinates of an unscaled point of the editor.
    int RootX(float x) const { return kParentX + static_cast<int>(std::lround(x * mScale)); }
    // Rounds to the nearest pixel, so a position can come back slightly off. At scale 1.5, 35
    // becomes 52.5, then 53, which is 35.33 unscaled; the click test therefore allows a difference
    // of 1.
    int RootY(float y) const { return kParentY + static_cast<int>(std::lround(y * mScale)); }

    // The user opens the stand-in editor's Save prompt with its button.
    bool OpenSavePrompt(XUser& u, Geometry& box) {
        // The centre of kSaveR, which spans 110 to 190 across and 130 to 180 down.
        u.Click(RootX(150), RootY(155));
        return u.WaitForDialog("Save", box);
    }

    // A name the Save prompt must refuse: it stays open until Escape cancels it.
    void ExpectSaveNameRefused(XUser& u, const std::string& name) {
        Geometry box;
        ASSERT_TRUE(OpenSavePrompt(u, box));
        u.Type(name);
        u.Key("Return");
        // Gives a prompt that wrongly accepted the name time to close, so that finding it open
        // afterwards means something.
        XUser::Sleep(150);
        EXPECT_TRUE(u.WaitForTitled("Save", box, 500)) << "still asking for " << name;
        u.Key("Escape");
        EXPECT_TRUE(u.WaitForNoTitled("Save"));
    }

    // Runs the host's loop while the user acts on another thread.
    void AsUser(const std::function<void(XUser&)>& act, int timeoutMs = 10000) {
        // The user needs a thread of its own because the view's callbacks run inside mLoop on this
        // one; waiting here without running the loop would leave the clicks unanswered. A failed
        // ASSERT inside act leaves only act, so done is still set.
        std::atomic<bool> done{false};
        std::thread user([&] {
            XUser u;
            if (u.Ok())
                act(u);
            else
                ADD_FAILURE() << "the user's connection was refused";
            done = true;
        });
        mLoop.RunUntil([&] { return done.load(); }, timeoutMs);
        // Needed even when RunUntil has timed out, because the thread refers to done and act on
        // this stack. The short run afterwards lets the view handle the last events before the
        // test looks at the record.
        user.join();
        mLoop.RunFor(50);
    }

    std::unique_ptr<DisplayLock> mLock;
    Display* mDpy = nullptr;
    Window mParent = 0;
    // Must be declared before mFrame, which is constructed from it and so must also be destroyed
    // first.
    TestRunLoop mLoop;
    TestFrame mFrame{mLoop};
    Record mRec;
    StandInEditor* mEditor = nullptr;
    platform::window::X11PlugView* mView = nullptr;
    float mScale = 1.f;
};

TEST_F(WindowTest, OpensAndClosesFiftyTimesAtEachScaleWithoutLeaks) {
    // Taken after SetUp, so the fixture's own connection and lock count on both sides of the
    // comparison.
    const int fdsBefore = OpenFds();
    for (float scale : {1.f, 1.5f, 2.f}) {
        int opened = 0;
        for (int i = 0; i < 50; ++i) {
            Open(scale, &opened);
            ASSERT_EQ(ChildCount(), 1);
            // The first round at each scale gets time to settle. The others close after 5 ms, so
            // closing soon after opening is covered as well.
            mLoop.RunFor(i == 0 ? 100 : 5);
            // An open view keeps two timers and one descriptor handler registered with the host's
            // loop. All three must be gone after Close.
            EXPECT_EQ(mLoop.Timers(), 2);
            EXPECT_EQ(mLoop.Handlers(), 1);
            Close();
            XSync(mDpy, False);
            ASSERT_EQ(ChildCount(), 0) << "a window was left behind";
            EXPECT_EQ(mLoop.Timers(), 0);
            EXPECT_EQ(mLoop.Handlers(), 0);
        }
        EXPECT_EQ(opened, 50);
    }
    EXPECT_EQ(mFrame.References(), 0u);
    EXPECT_EQ(mLoop.References(), 0u);
    EXPECT_EQ(OpenFds(), fdsBefore) << "a connection or descriptor was left open";
}

TEST_F(WindowTest, ShowsTheEditorAndDeliversClicksAndDragsInUnscaledUnits) {
    Open(1.5f);
    mLoop.RunFor(150);
    XUser look;
    const Screenshot before = look.Grab(kParentX, kParentY, 450, 300);
    ASSERT_EQ(before.width, 450);
    EXPECT_EQ(before.At(5, 5), 0x141E78u) << "background at (5,5)";
    // Screenshot coordinates start at the grab's corner, so the window's offset is taken off
    // again. RootX(50) is 40 + 75 = 115, giving column 75, and RootY(35) is 30 + 53 = 83, giving
    // row 53.
    EXPECT_EQ(before.At(RootX(50) - kParentX, RootY(35) - kParentY), 0xC82828u) << "click box off";
    before.WritePNG(OutputDir() + "/window-150.png");

    AsUser([&](XUser& u) { u.Click(RootX(50), RootY(35)); });
    ASSERT_EQ(mRec.clicks, 1);
    EXPECT_NEAR(mRec.clickX, 50.f, 1.f);
    EXPECT_NEAR(mRec.clickY, 35.f, 1.f);
    mLoop.RunFor(60);
    const Screenshot after = look.Grab(kParentX, kParentY, 450, 300);
    EXPECT_EQ(after.At(RootX(50) - kParentX, RootY(35) - kParentY), 0x28C828u) << "click box on";
    after.WritePNG(OutputDir() + "/window-150-clicked.png");

    // A knob-like drag: the pointer is hidden and held in place, deltas keep coming.
    int endX = 0, endY = 0;
    AsUser([&](XUser& u) {
        u.MoveTo(RootX(150), RootY(35));
        XUser::Sleep(40);
        u.Press();
        XUser::Sleep(60);
        for (int i = 0; i < 6; ++i) {
            // Moves relative to where the pointer is now, since the view keeps putting it back.
            // The pauses give the view time to do so between two steps.
            u.MoveBy(10, -5);
            XUser::Sleep(60);
        }
        u.Release();
        XUser::Sleep(60);
        u.PointerAt(endX, endY);
    });
    EXPECT_GT(mRec.drags, 0);
    // Six steps of 10 and -5 pixels make 60 and -30, which at scale 1.5 are 40 and -20 unscaled.
    EXPECT_NEAR(mRec.dragX, 60.f / 1.5f, 4.f);
    EXPECT_NEAR(mRec.dragY, -30.f / 1.5f, 4.f);
    EXPECT_NEAR(endX, RootX(150), 2) << "the pointer comes back where it was hidden";
    EXPECT_NEAR(endY, RootY(35), 2);
    EXPECT_EQ(mRec.clicks, 1) << "the drag reached only its own control";

    // Hovering and the wheel; leaving the editor's window ends the hover.
    AsUser([&](XUser& u) {
        u.MoveTo(RootX(30), RootY(30));
        XUser::Sleep(60);
        u.Click(RootX(30), RootY(30), 4); // wheel up
        // At scale 1.5 this is 375 pixels below the window's top. The editor ends at 300 and the
        // host's window at 700, so the pointer leaves the one and stays in the other.
        u.MoveTo(RootX(30), RootY(250));  // below the editor, inside the host's window
        XUser::Sleep(60);
    });
    EXPECT_GE(mRec.overs, 1);
    EXPECT_GE(mRec.outs, 1);
    EXPECT_FLOAT_EQ(mRec.wheel, 1.f);
    EXPECT_EQ(mRec.clicks, 1) << "the wheel is no click";
}

// Menu metrics, unscaled: one pixel of border, 22 per item.
int ItemCentreY(const Geometry& menu, int item, float scale) {
    // For item 1 at scale 1 this is 1 + 22 + 11 = 34 pixels below the menu's top edge, the middle
    // of the second row.
    return menu.y + static_cast<int>((1 + 22 * item + 11) * scale);
}

TEST_F(WindowTest, PopupMenuPicksItemsInNestedMenusAndEscapeDismisses) {
    Open(1.f);
    mLoop.RunFor(100);
    // A click opens the menu below the control; a click on an item picks it.
    AsUser([&](XUser& u) {
        XUser::Sleep(450); // not a double click on the control
        u.Click(RootX(60), RootY(95));
        const auto menus = u.WaitForPopups(1);
        ASSERT_EQ(menus.size(), 1u);
        EXPECT_NEAR(menus[0].y, RootY(110), 2);
        const Screenshot shot = u.Grab(menus[0].x, menus[0].y, menus[0].w, menus[0].h);
        shot.WritePNG(OutputDir() + "/menu-100.png");
        EXPECT_EQ(shot.At(menus[0].w / 2, 2), 0xF8F8F8u) << "menu background";
        u.Click(menus[0].x + 20, ItemCentreY(menus[0], 1, 1.f));
        XUser::Sleep(100);
        EXPECT_EQ(u.CountPopups(), 0u);
    });
    EXPECT_EQ(mRec.menuCalls, 1);
    EXPECT_EQ(mRec.chosen, "Beta");

    // Hovering "More" opens its submenu; its item calls the submenu's function.
    AsUser([&](XUser& u) {
        XUser::Sleep(450); // not a double click on the control
        u.Click(RootX(60), RootY(95));
        auto menus = u.WaitForPopups(1);
        ASSERT_EQ(menus.size(), 1u);
        u.MoveTo(menus[0].x + 20, ItemCentreY(menus[0], 2, 1.f));
        XUser::Sleep(60);
        u.MoveTo(menus[0].x + 30, ItemCentreY(menus[0], 2, 1.f));
        menus = u.WaitForPopups(2);
        ASSERT_EQ(menus.size(), 2u);
        // The submenu opens to the right of its parent, so the larger x identifies it whatever
        // order the popups are listed in.
        const Geometry sub = menus[0].x > menus[1].x ? menus[0] : menus[1];
        const Screenshot shot = u.Grab(0, 0, sub.x + sub.w + 10, sub.y + sub.h + 10);
        shot.WritePNG(OutputDir() + "/submenu-100.png");
        u.MoveTo(sub.x + 20, ItemCentreY(sub, 0, 1.f));
        XUser::Sleep(60);
        u.Click(sub.x + 20, ItemCentreY(sub, 0, 1.f));
    });
    EXPECT_EQ(mRec.menuCalls, 2);
    EXPECT_EQ(mRec.chosen, "Gamma");
    // The submenu itself must be the one reported, not the menu it hangs from. The index 3 follows
    // the order of attachment in LayoutUI.
    EXPECT_EQ(mRec.chosenMenu, dynamic_cast<MenuBox*>(mView->Graphics()->GetControl(3))->mSub);

    // The keyboard: down to "More", into its submenu, down to "Delta", Enter.
    AsUser([&](XUser& u) {
        XUser::Sleep(450);
        u.Click(RootX(60), RootY(95));
        ASSERT_EQ(u.WaitForPopups(1).size(), 1u);
        // No item is selected at first, so the three Downs go to Alpha, Beta and More, and Right
        // opens the submenu with Gamma selected. That is why a single Down then reaches Delta.
        for (const char* key : {"Down", "Down", "Down", "Right"}) u.Key(key);
        ASSERT_EQ(u.WaitForPopups(2).size(), 2u);
        u.Key("Down");
        u.Key("Return");
        XUser::Sleep(100);
        EXPECT_EQ(u.CountPopups(), 0u);
    });
    EXPECT_EQ(mRec.menuCalls, 3);
    EXPECT_EQ(mRec.chosen, "Delta");

    // Escape closes the menu and calls nothing.
    AsUser([&](XUser& u) {
        XUser::Sleep(450); // not a double click on the control
        u.Click(RootX(60), RootY(95));
        ASSERT_EQ(u.WaitForPopups(1).size(), 1u);
        u.Key("Escape");
        XUser::Sleep(100);
        EXPECT_EQ(u.CountPopups(), 0u);
    });
    EXPECT_EQ(mRec.menuCalls, 3);

    // So does a click outside every menu; the editor keeps working afterwards.
    AsUser([&](XUser& u) {
        XUser::Sleep(450); // not a double click on the control
        u.Click(RootX(60), RootY(95));
        ASSERT_EQ(u.WaitForPopups(1).size(), 1u);
        u.Click(RootX(280), RootY(20));
        XUser::Sleep(100);
        EXPECT_EQ(u.CountPopups(), 0u);
        u.Click(RootX(50), RootY(35));
    });
    EXPECT_EQ(mRec.menuCalls, 3);
    EXPECT_EQ(mRec.clicks, 1);
}

TEST_F(WindowTest, TextEntryTakesTheFocusAndReturnsTheTypedText) {
    Open(2.f);
    mLoop.RunFor(100);
    AsUser([&](XUser& u) { u.Click(RootX(200), RootY(95)); });
    // The field is created while the loop runs, so the test waits for it instead of checking right
    // after the click.
    ASSERT_TRUE(mLoop.RunUntil([&] { return mView->IsTextEntryOpen(); }, 2000));
    EXPECT_EQ(mView->TextEntryText(), "12.5");
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(mDpy, &focus, &revert);
    EXPECT_NE(focus, static_cast<Window>(mView->WindowId())) << "the field, not the editor";
    {
        XUser look;
        look.Grab(kParentX, kParentY, 600, 400).WritePNG(OutputDir() + "/textentry-200.png");
    }
    // The initial text is selected: typing replaces it.
    AsUser([&](XUser& u) {
        u.Type("440");
        u.Key("Return");
    });
    ASSERT_TRUE(mLoop.RunUntil([&] { return mRec.entryDone == 1; }, 2000));
    EXPECT_EQ(mRec.entryText, "440");
    EXPECT_FALSE(mView->IsTextEntryOpen());

    // Escape cancels: nothing reaches the control. (Clicks on one control are
    // kept apart by more than the double-click time.)
    mLoop.RunFor(500);
    AsUser([&](XUser& u) { u.Click(RootX(200), RootY(95)); });
    ASSERT_TRUE(mLoop.RunUntil([&] { return mView->IsTextEntryOpen(); }, 2000));
    AsUser([&](XUser& u) {
        u.Type("9");
        u.Key("Escape");
    });
    EXPECT_FALSE(mView->IsTextEntryOpen());
    EXPECT_EQ(mRec.entryDone, 1);

    // Keys the host forwards through the view work too.
    mLoop.RunFor(500);
    AsUser([&](XUser& u) { u.Click(RootX(200), RootY(95)); });
    ASSERT_TRUE(mLoop.RunUntil([&] { return mView->IsTextEntryOpen(); }, 2000));
    // The result "7" and not "12.57" shows that a forwarded key replaces the selected text just as
    // a typed one does.
    EXPECT_EQ(mView->onKeyDown(u'7', 0, 0), vst3::kResultTrue);
    EXPECT_EQ(mView->onKeyDown(0, 4 /* return */, 0), vst3::kResultTrue);
    mLoop.RunFor(30);
    EXPECT_EQ(mRec.entryDone, 2);
    EXPECT_EQ(mRec.entryText, "7");
    // Taking a key with no field open would keep it from the host, which may have its own use for
    // it.
    EXPECT_EQ(mView->onKeyDown(u'7', 0, 0), vst3::kResultFalse) << "no entry, no key taken";
}

TEST_F(WindowTest, MessageBoxTextCanBeCopiedWithCtrlC) {
    Open(1.f);
    mLoop.RunFor(100);
    std::string copied, part;
    AsUser([&](XUser& u) {
        u.Click(RootX(50), RootY(155));
        Geometry box;
        ASSERT_TRUE(u.WaitForDialog("Product Info", box));
        u.Grab(box.x, box.y, box.w, box.h).WritePNG(OutputDir() + "/messagebox-100.png");
        // With nothing selected, Ctrl+C copies the whole text, line breaks unchanged.
        u.Key("c", true);
        copied = u.ReadClipboard();
        // A stretch chosen with the mouse: from the start of the third line
        // (16 units of margin, 19 per line) a little way in.
        u.MoveTo(box.x + 16, box.y + 16 + 2 * 19 + 9);
        u.Press();
        u.MoveTo(box.x + 16 + 30, box.y + 16 + 2 * 19 + 9);
        XUser::Sleep(50);
        u.Release();
        XUser::Sleep(50);
        u.Key("c", true);
        part = u.ReadClipboard();
        u.Key("Return");
        EXPECT_TRUE(u.WaitForNoTitled("Product Info"));
    });
    EXPECT_EQ(copied, "(hit ctrl+c to copy this)\r\n\r\nProduct: Test\r\n");
    EXPECT_FALSE(part.empty());
    EXPECT_LT(part.size(), std::string("Product: Test").size());
    // rfind with position 0 can match only at the start, so this checks that part is a prefix. How
    // many letters 30 pixels cover depends on the font, so no exact text is expected.
    EXPECT_EQ(std::string("Product: Test").rfind(part, 0), 0u) << part;
    EXPECT_EQ(mRec.boxes, 1);
    EXPECT_EQ(mRec.boxResult, EMsgBoxResult::OK);

    // Closing the editor hands the text to the desktop's clipboard manager.
    std::atomic<bool> ready{false};
    std::string saved;
    std::thread manager([&] {
        XUser u;
        if (u.Ok()) saved = u.RunClipboardManager(ready, 3000);
        // Also set when the connection was refused, as otherwise the wait below would never end.
        // The manager has to be in place before Close, since the handover takes place while the
        // view shuts down.
        ready = true;
    });
    while (!ready) XUser::Sleep(5);
    Close();
    manager.join();
    EXPECT_EQ(saved, part) << "the last copy is what the manager keeps";
}

TEST_F(WindowTest, TextEntryPastesTheClipboard) {
    Open(1.f);
    mLoop.RunFor(100);
    AsUser([&](XUser& u) { u.Click(RootX(200), RootY(95)); });
    ASSERT_TRUE(mLoop.RunUntil([&] { return mView->IsTextEntryOpen(); }, 2000));
    AsUser([&](XUser& u) {
        // Clipboard data in X stays with its owner, which must answer when the field asks for it.
        // The owner therefore runs beside the user, and the pause that follows lets it take the
        // clipboard before Ctrl+V.
        std::thread offer([] {
            XUser owner;
            if (owner.Ok()) owner.OfferClipboard("3.25 ms\n", 1500);
        });
        XUser::Sleep(200);
        u.Key("v", true);
        XUser::Sleep(700);
        u.Key("Return");
        offer.join();
    });
    ASSERT_TRUE(mLoop.RunUntil([&] { return mRec.entryDone == 1; }, 2000));
    EXPECT_EQ(mRec.entryText, "3.25 ms") << "pasted over the selection, without the line break";
}

TEST_F(WindowTest, LongMenusScrollByWheelAndKeys) {
    Open(1.f);
    mLoop.RunFor(100);
    // Opens the long menu, lets act pick an item and checks that the menu has closed. The choice
    // is then in mRec.chosen.
    const auto choose = [&](const std::function<void(XUser&, const Geometry&)>& act) {
        AsUser([&](XUser& u) {
            XUser::Sleep(450); // not a double click on the control
            u.Click(RootX(250), RootY(155));
            const auto menus = u.WaitForPopups(1);
            ASSERT_EQ(menus.size(), 1u);
            EXPECT_LE(menus[0].h, 1200) << "the menu fits the screen";
            act(u, menus[0]);
            XUser::Sleep(100);
            EXPECT_EQ(u.CountPopups(), 0u);
        });
    };
    // End reaches the last item, Home the first.
    choose([](XUser& u, const Geometry&) {
        u.Key("End");
        u.Key("Return");
    });
    EXPECT_EQ(mRec.chosen, "Item 199");
    choose([](XUser& u, const Geometry&) {
        u.Key("End");
        u.Key("Home");
        u.Key("Return");
    });
    EXPECT_EQ(mRec.chosen, "Item 0");
    // Page Down moves a screenful at a time, stopping at the last item;
    // Page Up comes back the same way.
    choose([](XUser& u, const Geometry&) {
        u.Key("Down");
        u.Key("Next");
        u.Key("Return");
    });
    // Down selects item 0, so the number of the item reached by one Page Down is the page size
    // itself. "Item " has five characters, hence substr(5). At most 54 rows of 22 pixels fit in
    // 1200.
    const int page = std::stoi(mRec.chosen.substr(5));
    EXPECT_GT(page, 30);
    EXPECT_LT(page, 60);
    choose([](XUser& u, const Geometry&) {
        // With pages of more than 30 items, ten of them go past 300, well beyond the last item,
        // 199. The selection has to stop there and not wrap round.
        for (int i = 0; i < 10; ++i) u.Key("Next");
        u.Key("Return");
    });
    EXPECT_EQ(mRec.chosen, "Item 199");
    choose([&](XUser& u, const Geometry&) {
        u.Key("Down");
        u.Key("Next");
        u.Key("Prior");
        u.Key("Return");
    });
    EXPECT_EQ(mRec.chosen, "Item 0");
    // Ten wheel steps down show items further on under the pointer.
    choose([](XUser& u, const Geometry& menu) {
        u.MoveTo(menu.x + 20, ItemCentreY(menu, 0, 1.f));
        for (int i = 0; i < 10; ++i) {
            // Button 5 is a wheel step down. Each step scrolls three items, so after ten the row
            // that showed Item 0 shows Item 30.
            u.Click(menu.x + 20, ItemCentreY(menu, 0, 1.f), 5);
            XUser::Sleep(20);
        }
        u.Click(menu.x + 20, ItemCentreY(menu, 0, 1.f));
    });
    EXPECT_EQ(mRec.chosen, "Item 30");
}

TEST_F(WindowTest, SavePromptReturnsTheNameInTheStartFolderWithTheExtension) {
    Open(1.f);
    mLoop.RunFor(100);
    AsUser([&](XUser& u) {
        Geometry box;
        ASSERT_TRUE(OpenSavePrompt(u, box));
        u.Type("My Preset");
        u.Grab(box.x, box.y, box.w, box.h).WritePNG(OutputDir() + "/saveprompt-100.png");
        u.Key("Return");
        EXPECT_TRUE(u.WaitForNoTitled("Save"));
    });
    EXPECT_EQ(mRec.savePath, "/tmp/presets/My Preset.orvat");

    // A name that would leave the folder is refused; Escape then cancels.
    AsUser([&](XUser& u) { ExpectSaveNameRefused(u, "../x"); });
    // Empty and not the earlier path: ServiceBox cleared it before this prompt, and the cancelled
    // prompt delivered no name.
    EXPECT_EQ(mRec.savePath, "");
}

TEST_F(WindowTest, SavePromptAsksBeforeReplacingAndRefusesHiddenNames) {
    TempDir folder;
    folder.Put("Old.orvat", "old");
    mRec.saveDir = folder.Sub(""); // ends in "/"
    Open(1.f);
    mLoop.RunFor(100);
    // A dot name would never be listed again: refused, the prompt stays.
    AsUser([&](XUser& u) { ExpectSaveNameRefused(u, ".hidden"); });
    EXPECT_EQ(mRec.savePath, "");
    // An existing name: No goes back to the name, Yes takes it.
    AsUser([&](XUser& u) {
        Geometry box;
        ASSERT_TRUE(OpenSavePrompt(u, box));
        // Typed without the extension. The prompt adds it before looking for an existing file, so
        // "Old" meets Old.orvat.
        u.Type("Old");
        u.Key("Return");
        ASSERT_TRUE(u.WaitForDialog("Replace File", box));
        u.Grab(box.x, box.y, box.w, box.h).WritePNG(OutputDir() + "/replace-100.png");
        u.Key("Escape"); // No
        EXPECT_TRUE(u.WaitForNoTitled("Replace File"));
        EXPECT_TRUE(u.WaitForTitled("Save", box, 500)) << "back at the name";
        // The name is still in the field after No, so Return alone brings the question up again.
        u.Key("Return");
        ASSERT_TRUE(u.WaitForDialog("Replace File", box));
        u.Key("Return"); // Yes
        EXPECT_TRUE(u.WaitForNoTitled("Save"));
    });
    EXPECT_EQ(mRec.savePath, folder.Sub("Old.orvat"));
    EXPECT_EQ(folder.Get("Old.orvat"), "old"); // the prompt itself writes nothing
}

TEST_F(WindowTest, ScaleChangesComeIntoForceOnlyOnceTheHostAgrees) {
    const struct Case {
        ResizeStyle style;
        bool agrees;
    } cases[] = {{ResizeStyle::AsksGetSize, true},
                 {ResizeStyle::CallsOnSize, true},
                 {ResizeStyle::NoOnSize, true},
                 {ResizeStyle::Refuses, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        mFrame.style = c.style;
        // The frame serves all four cases, and the count of two requests at the end is meant per
        // case.
        mFrame.requests.clear();
        int hostW = 0, hostH = 0;
        mFrame.resizeWindow = [&](int w, int h) {
            hostW = w;
            hostH = h;
        };
        Open(1.f);
        mLoop.RunFor(50);
        // To 150 % and back: the editor, its window and getSize agree with the
        // host at every step.
        for (float scale : {1.5f, 1.f}) {
            mView->Graphics()->Resize(kBaseW, kBaseH, scale, true);
            mLoop.RunFor(80);
            const int askedW = static_cast<int>(kBaseW * scale);
            const int askedH = static_cast<int>(kBaseH * scale);
            ASSERT_FALSE(mFrame.requests.empty());
            EXPECT_EQ(mFrame.requests.back().getWidth(), askedW);
            EXPECT_EQ(mFrame.requests.back().getHeight(), askedH);
            // A host that refuses must leave everything at 300 by 200: draw scale, image, window
            // and reported size. Going to 1.5 with a host that agrees gives 450 by 300.
            const int w = c.agrees ? askedW : kBaseW, h = c.agrees ? askedH : kBaseH;
            EXPECT_FLOAT_EQ(mView->Graphics()->GetDrawScale(), c.agrees ? scale : 1.f);
            EXPECT_EQ(mView->Graphics()->GetImage().width, w);
            XWindowAttributes a{};
            XGetWindowAttributes(mDpy, static_cast<Window>(mView->WindowId()), &a);
            EXPECT_EQ(a.width, w);
            EXPECT_EQ(a.height, h);
            vst3::ViewRect size{};
            ASSERT_EQ(mView->getSize(&size), vst3::kResultTrue);
            EXPECT_EQ(size.getWidth(), w);
            EXPECT_EQ(size.getHeight(), h);
            if (c.agrees) {
                EXPECT_EQ(hostW, w);
                EXPECT_EQ(hostH, h);
            }
            // The view's size is fixed: constraints give it back.
            vst3::ViewRect ask{10, 10, 100, 100};
            // The proposal is 90 by 90 at (10, 10). Its corner is kept and its size replaced, so
            // at 300 by 200 the right edge becomes 310.
            EXPECT_EQ(mView->checkSizeConstraint(&ask), vst3::kResultTrue);
            EXPECT_EQ(ask.getWidth(), w);
            EXPECT_EQ(ask.left, 10);
        }
        // One request for each scale. The refusing host is asked twice too, although its view
        // never left scale 1.
        EXPECT_EQ(mFrame.requests.size(), 2u);
        EXPECT_EQ(mView->canResize(), vst3::kResultFalse);
        Close();
    }
    // The function refers to hostW and hostH of the last case, which no longer exist here, so it
    // must not remain in the frame.
    mFrame.resizeWindow = nullptr;
}

TEST_F(WindowTest, RefusesToOpenWithoutARunLoopOrAParentWindow) {
    mFrame.offerRunLoop = false;
    // Kept in a local variable, since Open expects attaching to succeed. The same view goes
    // through every refusal, so a failed attempt must leave it fit for the next one and for a
    // normal release.
    auto* view = platform::window::CreatePlugView(std::make_unique<StandInEditor>(1.f, mRec));
    view->setFrame(&mFrame);
    EXPECT_NE(view->attached(reinterpret_cast<void*>(mParent), "X11EmbedWindowID"),
              vst3::kResultOk);
    mFrame.offerRunLoop = true;
    EXPECT_NE(view->attached(nullptr, "X11EmbedWindowID"), vst3::kResultOk);
    EXPECT_NE(view->attached(reinterpret_cast<void*>(mParent), "HWND"), vst3::kResultOk);
    EXPECT_EQ(view->isPlatformTypeSupported("HWND"), vst3::kResultFalse);
    // A window id that is no window.
    EXPECT_NE(view->attached(reinterpret_cast<void*>(0x7ffffff0ul), "X11EmbedWindowID"),
              vst3::kResultOk);
    EXPECT_EQ(ChildCount(), 0);
    view->setFrame(nullptr);
    EXPECT_EQ(view->release(), 0u);
}

TEST_F(WindowTest, AHostThatDestroysItsWindowBeforeRemovingTheViewIsSurvived) {
    Open(1.f);
    mLoop.RunFor(50);
    XDestroyWindow(mDpy, mParent); // takes our child window with it
    XSync(mDpy, False);
    // Tells TearDown that the window is gone, so it is not destroyed a second time.
    mParent = 0;
    mLoop.RunFor(50); // the view hears of it, or not yet: both must be fine
    Close();
    EXPECT_EQ(mLoop.Timers(), 0);
}

TEST_F(WindowTest, IdleFramesPutNothingOnTheScreenAndTheIdleTimerRuns) {
    Open(1.f);
    mLoop.RunFor(100);
    // Counted after 100 ms, when the first paint is over, so any later increase would come from an
    // idle frame.
    const auto before = mView->PresentCount();
    mLoop.RunFor(300); // about 18 display frames with nothing dirty
    EXPECT_EQ(mView->PresentCount(), before);
    EXPECT_GE(mEditor->idles, 5);
}

TEST_F(WindowTest, RemovedFromInsideItsOwnTimerCallbackIsHarmless) {
    // A host that closes the editor from a callback of the editor's own timer.
    Open(1.f);
    mLoop.RunFor(50);
    // The view is detached and released while its own timer is still calling into it. Clearing
    // mView lets the test see that the callback ran, and keeps a further tick or TearDown from
    // touching the released view.
    mView->Graphics()->SetDisplayTickFunction([this] {
        if (!mView) return;
        mView->removed();
        mView->setFrame(nullptr);
        mView->release();
        mView = nullptr;
    });
    mLoop.RunFor(100);
    EXPECT_EQ(mView, nullptr);
    EXPECT_EQ(mLoop.Timers(), 0);
    XSync(mDpy, False);
    EXPECT_EQ(ChildCount(), 0);
}

} // namespace
