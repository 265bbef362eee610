#pragma once
// The graphics layer's presenter on X11: popup menus drawn in override-redirect
// windows, a text entry field over the editor, the save prompt and message
// boxes as modal dialogs, the browser and the file manager through xdg-open,
// pointer hiding and host resizes through the view.
//
// Menus and dialogs are modal: they run a nested event loop on the view's
// connection and return once the user has chosen. The host's loop does not run
// meanwhile, so no editor frame is drawn (the editor's window still repaints
// from its last image when uncovered).
//
// Everything here is [ui thread].

#include "platform/graphics/IGraphicsPresenter.h"
#include "platform/window/TextEntryKeeper.h"
#include "platform/window/X11Connection.h"

#include <memory>
#include <vector>

namespace iplug::igraphics {
class IGraphics;
}

namespace platform::window {

class TextEntryField;

// What the presenter needs of the view that owns it.
class IViewServices {
public:
    // Asks the host for the editor's new size (see ViewSizeHandshake).
    virtual bool RequestResize(const iplug::igraphics::IResizeRequest& request) = 0;
    virtual void HideCursor(bool hide, bool lock) = 0;
    // A modal loop took the release of the button that was down when it began.
    virtual void NoteReleaseDuringModal() = 0;
    // Repaints the editor's window from its last image.
    virtual void RepaintEditor() = 0;

protected:
    ~IViewServices() = default;
};

class X11Presenter final : public iplug::igraphics::IGraphicsPresenter {
public:
    X11Presenter(X11Connection& connection, XId editorWindow, IViewServices& view);
    ~X11Presenter() override;

    // The context that owns this presenter; text entry results go to it.
    void SetGraphics(iplug::igraphics::IGraphics* graphics) { mGraphics = graphics; }

    // The editor's window was pressed at window pixel (x, y): a text entry
    // elsewhere is cancelled.
    void OnEditorPress(int x, int y);
    // A key for the open text entry (from the host's key calls or the editor's
    // window); false when no entry is open.
    bool HandleKey(const KeyInput& key);
    bool IsTextEntryOpen() const;
    // The text entry's current text (empty when none is open).
    std::string TextEntryText() const;
    // Frees fields that closed during an event; called between events.
    void Collect();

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
    bool ButtonHeld() const;
    void TextEntryDone(bool confirmed);

    X11Connection& mConnection;
    XId mEditorWindow;
    IViewServices& mView;
    iplug::igraphics::IGraphics* mGraphics = nullptr;
    TextEntryKeeper<TextEntryField> mTextEntry;
};

} // namespace platform::window
