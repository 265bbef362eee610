#pragma once
// Popup menus on Windows are the system's own (TrackPopupMenuEx): they look
// and behave as every other menu the user meets there (keyboard, submenus,
// check marks, disabled items and separators, scrolling when a list is taller
// than the screen, the accessibility tools), and they can reach past the
// editor's window. The menu is built from the IPopupMenu tree for each show
// and destroyed after; an item's text is shown as it stands ("&" is no
// shortcut mark).
//
// [ui thread]

#include "platform/graphics/IGraphicsPresenter.h"
#include "platform/graphics/IPopupMenu.h"

struct HWND__;

namespace platform::window {

// Modal. windowRect: the control's bounds in pixels of owner; the menu opens
// below it, or above when there is no room, never over it.
iplug::igraphics::IPopupChoice RunNativeMenu(HWND__* owner, iplug::igraphics::IPopupMenu& menu,
                                             const iplug::igraphics::IRECT& windowRect);

} // namespace platform::window
