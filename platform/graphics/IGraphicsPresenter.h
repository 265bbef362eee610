#pragma once
// What the graphics context needs from the window system: menus, a text entry
// field, file and message dialogs, the browser, the file manager, the mouse
// cursor and the size of the window. The window supplies the real one; the
// headless ScriptedPresenter plays back choices that a test has queued.
//
// Menus and dialogs are modal: the call returns once the user has chosen.
// Rectangles are in window pixels (the unscaled rectangle times the draw scale).

#include "platform/graphics/IGraphicsStructs.h"

#include <string>

namespace iplug::igraphics {

class IPopupMenu;

// A new size of the editor: its base size in unscaled units, its draw scale,
// and the window pixels these give.
struct IResizeRequest {
    int width = 0, height = 0;
    float scale = 1.f;
    int windowWidth = 0, windowHeight = 0;
};

// The menu that holds the chosen item and the item's index in it; a null menu
// means nothing was chosen.
struct IPopupChoice {
    IPopupMenu* menu = nullptr;
    int index = -1;
};

class IGraphicsPresenter {
public:
    virtual ~IGraphicsPresenter() = default;

    virtual IPopupChoice ShowPopupMenu(IPopupMenu& menu, const IRECT& windowRect) = 0;

    // Opens an edit field; the window later reports the typed text with
    // IGraphics::CompleteTextEntry (or IGraphics::CancelTextEntry).
    virtual void CreateTextEntry(const IText& style, const IRECT& windowRect,
                                 const std::string& initialText) = 0;
    virtual void RemoveTextEntry() = 0;

    // Returns the full path chosen, empty when cancelled. ext has no dot.
    virtual std::string PromptForFile(EFileAction action, const std::string& fileName,
                                      const std::string& startDir, const std::string& ext) = 0;
    // The text must be selectable so the user can copy it.
    virtual EMsgBoxResult ShowMessageBox(const std::string& text, const std::string& caption,
                                         EMsgBoxType type) = 0;
    virtual bool OpenURL(const std::string& url) = 0;
    virtual bool RevealPath(const std::string& path, bool select) = 0;

    // Hide and show the pointer. With lock the pointer stays where it was hidden
    // (the window then reports relative motion) and reappears there.
    virtual void HideMouseCursor(bool hide, bool lock) = 0;

    // Asks the host to give the window the request's size. True once the host
    // has agreed: the context then takes the new size and scale (the window may
    // have given them to it already while the host answered). False leaves the
    // size and scale as they are.
    virtual bool RequestResize(const IResizeRequest& request) = 0;
};

} // namespace iplug::igraphics
