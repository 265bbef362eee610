/*
 * Shows an IPopupMenu tree as a native popup menu and returns the item chosen. Build walks the
 * tree, creates a Windows menu for each level and records each command item in one shared list,
 * where its position gives its command id. RunNativeMenu places the menu beside the control, waits
 * for the user and uses the returned id to look up the item. The list holds pointers into the
 * tree, so the tree must stay alive and unchanged until the call returns.
 */
#include "platform/window/win32/Win32Menu.h"

#include "platform/window/win32/Win32Shell.h"

#include <windows.h>

#include <cmath>
#include <utility>
#include <vector>

namespace platform::window {

using iplug::igraphics::IPopupChoice;
using iplug::igraphics::IPopupMenu;
using iplug::igraphics::IRECT;

namespace {

// Command ids from 1 (0 is "nothing chosen"), each standing for one item.
using ItemIds = std::vector<std::pair<IPopupMenu*, int>>;

std::wstring MenuText(const char* utf8) {
    std::wstring text;
    for (wchar_t c : Widen(utf8 ? utf8 : "")) {
        // An ampersand is added here and c itself is added below, so "A & B" becomes "A && B".
        if (c == L'&') text += L'&'; // "&&" shows one ampersand
        if (c == L'\t') c = L' ';    // a tab would start the shortcut column
        text += c;
    }
    return text;
}

// Returns null only when this level's menu could not be created. A submenu that fails is left out
// along with its item, and the rest of the menu is still shown.
HMENU Build(IPopupMenu& menu, ItemIds& ids) {
    HMENU handle = CreatePopupMenu();
    if (!handle) return nullptr;
    for (int i = 0; i < menu.NItems(); ++i) {
        const IPopupMenu::Item* item = menu.GetItem(i);
        if (!item) continue;
        if (item->GetIsSeparator()) {
            AppendMenuW(handle, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const std::wstring text = MenuText(item->GetText());
        UINT flags = MF_STRING;
        if (item->GetChecked()) flags |= MF_CHECKED;
        if (IPopupMenu* sub = item->GetSubmenu()) {
            HMENU subHandle = Build(*sub, ids);
            if (!subHandle) continue;
            if (!item->GetEnabled()) flags |= MF_GRAYED;
            // The submenu now belongs to its parent, which destroys it.
            if (!AppendMenuW(handle, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(subHandle),
                             text.c_str()))
                DestroyMenu(subHandle);
            continue;
        }
        if (!item->GetIsChoosable()) flags |= MF_GRAYED;
        // Recorded before the append, so the new size is the id: the first command gets 1 and is
        // found at ids[0]. Submenus add to the same list, which keeps ids unique across the whole
        // tree; separators and items that open a submenu take none.
        ids.emplace_back(&menu, i);
        AppendMenuW(handle, flags, ids.size(), text.c_str());
    }
    return handle;
}

} // namespace

IPopupChoice RunNativeMenu(HWND owner, IPopupMenu& menu, const IRECT& windowRect) {
    ItemIds ids;
    HMENU handle = Build(menu, ids);
    if (!handle) return {};
    // Rounded outwards so the menu never covers part of the control's edge: 10.4 to 50.2 becomes
    // 10 to 51.
    POINT topLeft{static_cast<LONG>(std::floor(windowRect.L)),
                  static_cast<LONG>(std::floor(windowRect.T))};
    POINT bottomRight{static_cast<LONG>(std::ceil(windowRect.R)),
                      static_cast<LONG>(std::ceil(windowRect.B))};
    ClientToScreen(owner, &topLeft);
    ClientToScreen(owner, &bottomRight);
    TPMPARAMS params{};
    params.cbSize = sizeof params;
    params.rcExclude = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    // The choice comes back here rather than as a command message to owner.
    const UINT id =
        static_cast<UINT>(TrackPopupMenuEx(handle,
                                           TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL |
                                               TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                           topLeft.x, bottomRight.y, owner, &params));
    // Destroys the attached submenus too. The choice stays valid because ids refers to the
    // IPopupMenu tree, not to the Windows menus.
    DestroyMenu(handle);
    // 0 means the user closed the menu without choosing, or that it could not be shown; both give
    // an empty choice.
    if (id == 0 || id > ids.size()) return {};
    return IPopupChoice{ids[id - 1].first, ids[id - 1].second};
}

} // namespace platform::window
