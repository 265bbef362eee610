#pragma once
// The person at the screen, for window tests: a connection of its own that
// moves the pointer, clicks and types through the XTest extension, finds the
// windows the editor opened, reads the CLIPBOARD and takes screenshots. It may
// run on a thread of its own while the host's loop runs (menus and dialogs are
// modal, so the host's thread is busy while they are open).

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

namespace windowtest {

// The display the window tests may use (they move the pointer and type), from
// $ORVAT_TEST_DISPLAY; null when none is named. Also makes it $DISPLAY.
const char* UseTestDisplay();

// One window test at a time on a display, even when ctest runs several.
class DisplayLock {
public:
    explicit DisplayLock(const char* display);
    ~DisplayLock();
    DisplayLock(const DisplayLock&) = delete;
    DisplayLock& operator=(const DisplayLock&) = delete;

private:
    int mFd = -1;
};

// The host's window that a view is attached to: mapped at the top-left of the
// screen on a connection of its own.
class HostParentWindow {
public:
    HostParentWindow(int width, int height);
    ~HostParentWindow();
    HostParentWindow(const HostParentWindow&) = delete;
    HostParentWindow& operator=(const HostParentWindow&) = delete;
    bool Ok() const { return mWindow != 0; }
    // For IPlugView::attached.
    void* Handle() const { return reinterpret_cast<void*>(mWindow); }
    // Windows the views left inside it.
    unsigned Children() const;
    // As a host does when the view asks for a new size.
    void Resize(int width, int height);
    // The window's size on the server.
    void Size(int& width, int& height) const;

private:
    _XDisplay* mDisplay = nullptr;
    unsigned long mWindow = 0;
};

struct Geometry {
    int x = 0, y = 0, w = 0, h = 0; // root coordinates
};

struct Screenshot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // 0xRRGGBB
    std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool WritePNG(const std::string& path) const;
};

class XUser {
public:
    XUser(); // connects to $DISPLAY
    ~XUser();
    bool Ok() const { return mDisplay != nullptr; }
    _XDisplay* Display() const { return mDisplay; }

    void MoveTo(int x, int y);
    void MoveBy(int dx, int dy);
    void Press(int button = 1);
    void Release(int button = 1);
    void Click(int x, int y, int button = 1);
    // Presses at (x, y), moves by (dx, dy) steps times with stepMs between, releases.
    void Drag(int x, int y, int dx, int dy, int steps, int stepMs = 30);
    // A key by its keysym name ("Return", "Escape", "a"), with Control or Shift held.
    void Key(const char* keysymName, bool control = false, bool shift = false);
    void Type(const std::string& ascii);
    void PointerAt(int& x, int& y);
    // Waits (up to timeoutMs) for mapped override-redirect windows: at least n of them.
    std::vector<Geometry> WaitForPopups(size_t n, int timeoutMs = 3000);
    // The number of mapped override-redirect windows now.
    size_t CountPopups();
    // Waits for a mapped top-level window whose name is title.
    bool WaitForTitled(const std::string& title, Geometry& where, int timeoutMs = 3000);
    // WaitForTitled, then a moment for the dialog to draw and take the keyboard.
    bool WaitForDialog(const std::string& title, Geometry& where, int timeoutMs = 3000);
    bool WaitForNoTitled(const std::string& title, int timeoutMs = 3000);
    // The CLIPBOARD's UTF-8 text, asked of its owner (empty on failure).
    std::string ReadClipboard(int timeoutMs = 3000);
    // Owns the CLIPBOARD with text and answers requests for it for durationMs.
    void OfferClipboard(const std::string& text, int durationMs);
    // Plays a desktop's clipboard manager: owns CLIPBOARD_MANAGER, sets ready,
    // and on a SAVE_TARGETS request takes the CLIPBOARD's text from its owner.
    // Returns the text saved (empty when none came within timeoutMs).
    std::string RunClipboardManager(std::atomic<bool>& ready, int timeoutMs);
    Screenshot Grab(int x, int y, int w, int h);
    void Sync();
    static void Sleep(int ms);

private:
    _XDisplay* mDisplay = nullptr;
};

} // namespace windowtest
