#pragma once
// A popup menu drawn by us in override-redirect windows, so it may reach past
// the editor: one window per open level, nested submenus to the side of their
// item. Modal: the pointer and the keyboard are grabbed until the user picks
// an item, presses Escape on the top level, or clicks outside every level.
//
// Mouse: hovering opens submenus; a release on an item picks it (so a press on
// the control, a drag to the item and a release pick it too); the release of
// the press that opened the menu is ignored. Keyboard: Up/Down move, Right or
// Enter opens a submenu, Left or Escape closes one, Enter or Space picks.
//
// [ui thread]

#include "platform/graphics/IGraphicsPresenter.h"
#include "platform/graphics/IPopupMenu.h"
#include "platform/window/X11Connection.h"

namespace platform::window {

struct PopupMenuResult {
    iplug::igraphics::IPopupChoice choice;
    // The release of the button held at the start came during the menu.
    bool releaseConsumed = false;
};

// windowRect: the control's bounds in pixels of editorWindow; the menu opens
// below it (above when there is no room). scale: the editor's draw scale.
PopupMenuResult RunPopupMenu(X11Connection& connection, XId editorWindow,
                             iplug::igraphics::IPopupMenu& menu,
                             const iplug::igraphics::IRECT& windowRect, float scale,
                             bool buttonHeld);

} // namespace platform::window
