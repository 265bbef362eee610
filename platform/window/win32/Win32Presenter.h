#pragma once
// The graphics layer's presenter on Windows: the system's popup menus, its
// edit control for typed values, its message boxes, our small save prompt,
// the shell for the browser and Explorer, and the cursor and host resizes
// through the view.
//
// Menus and dialogs are modal: they run the system's nested message loop and
// return once the user has chosen. That loop still delivers the editor
// window's timer messages; the view runs no frame and no idle work while
// InModal() (a frame inside the control's own mouse call that opened the
// menu is not one the editor expects), and the window repaints from its last
// pixels.
//
// Everything here is [ui thread].

#include "platform/graphics/IGraphicsPresenter.h"
#include "platform/window/TextEntryKeeper.h"

#include <memory>

struct HWND__;

namespace iplug::igraphics {
class IGraphics;
}

namespace platform::window {

class Win32TextEntry;

// What the presenter needs of the view that owns it.
class IWin32ViewServices {
public:
    // The editor's new size, asked of the host; true once it is in force.
    virtual bool RequestResize(const iplug::igraphics::IResizeRequest& request) = 0;
    virtual void HideCursor(bool hide, bool lock) = 0;

protected:
    ~IWin32ViewServices() = default;
};

class Win32Presenter final : public iplug::igraphics::IGraphicsPresenter {
public:
    Win32Presenter(HWND__* editorWindow, IWin32ViewServices& view);
    ~Win32Presenter() override;

    // The context that owns this presenter; text entry results go to it.
    void SetGraphics(iplug::igraphics::IGraphics* graphics) { mGraphics = graphics; }

    // The editor's window was pressed at window pixel (x, y): a text entry
    // elsewhere is cancelled.
    void OnEditorPress(int x, int y);
    // A key for the open text entry (the host's key calls); false when none is open.
    bool HandleKey(const KeyInput& key);
    bool IsTextEntryOpen() const;
    std::string TextEntryText() const;
    // The brush for the text entry's colours (WM_CTLCOLOREDIT), or null.
    void* TextEntryColour(void* dc, HWND__* control) const;
    // Frees fields that closed during a message; called between messages.
    void Collect();
    // A menu or dialog of ours is open.
    bool InModal() const { return mModalDepth > 0; }

    // IGraphicsPresenter
    iplug::igraphics::IPopupChoice
    ShowPopupMenu(iplug::igraphics::IPopupMenu& menu,
                  const iplug::igraphics::IRECT& windowRect) override;
    void CreateTextEntry(const iplug::igraphics::IText& style,
                         const iplug::igraphics::IRECT& windowRect,
                         const std::string& initialText) override;
    void RemoveTextEntry() override;
    std::string PromptForFile(iplug::igraphics::EFileAction action, const std::string& fileName,
                              const std::string& startDir, const std::string& ext) override;
    iplug::igraphics::EMsgBoxResult ShowMessageBox(const std::string& text,
                                                   const std::string& caption,
                                                   iplug::igraphics::EMsgBoxType type) override;
    bool OpenURL(const std::string& url) override;
    bool RevealPath(const std::string& path, bool select) override;
    void HideMouseCursor(bool hide, bool lock) override;
    bool RequestResize(const iplug::igraphics::IResizeRequest& request) override;

private:
    float Scale() const;
    // Counts a modal call for InModal while it runs.
    template <class Call> auto Modal(Call call) {
        struct Depth {
            int& depth;
            explicit Depth(int& d) : depth(d) { ++depth; }
            ~Depth() { --depth; }
        } depth(mModalDepth);
        return call();
    }
    void TextEntryDone(bool confirmed);

    HWND__* mEditorWindow;
    IWin32ViewServices& mView;
    iplug::igraphics::IGraphics* mGraphics = nullptr;
    TextEntryKeeper<Win32TextEntry> mTextEntry;
    int mModalDepth = 0;
};

} // namespace platform::window
