#pragma once
// DirDropDown: a browser for the files with one extension below a folder. It
// shows the current file's name, opens a popup menu of every such file
// (subfolders as submenus, folders without such files left out) under a few
// command entries, and steps to the previous or next file with two arrows.
// It loads nothing itself: every choice or step runs the action function,
// which reads mChosenText, mSelectedPath and mSelectedIndex.
//
// Files are listed afresh at every opening and every step, one folder level
// at a time; a folder link that leads back up the tree is not followed.
// [ui thread] only; the menu is modal, so the choice and the action run
// before OnMouseDown returns.

#include "core/util/FileUtils.h"
#include "platform/graphics/IPopupMenu.h"
#include "ui/toolkit/Widget.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class DirDropDown : public Widget {
public:
    enum Arrows : int32_t { None = 0, Sides = 3 };
    // Tags of the command entries start here (1000000 + position in mExtraEntries).
    static constexpr int kExtraTag = 1000000;

    DirDropDown(const IRECT& bounds, std::string styleKey,
                std::function<void(IControl*)> actionFunc, Arrows arrows);

    // Stores the folder (ending in a separator) and extension (with its dot)
    // and lists the folder into mFiles.
    void SetDirectory(std::string folder, std::string extension);
    // The name to show; a trailing mExtension is cut off. Repaints on a change.
    void SetCurrentName(std::string name);
    // -1 previous, +1 next file, wrapping; nothing on an empty listing.
    void StepSelection(int step);
    // The action could not use the file just chosen or stepped to: the name
    // and mark shown before come back, and the next step starts from that
    // file, so that the arrows get past it.
    void NoteRefused();

    void OnAttached() override;
    void OnMouseDown(float x, float y, const IMouseMod& mod) override;
    void OnMouseUp(float x, float y, const IMouseMod& mod) override;
    void Draw(IGraphics& g) override;

    std::string mFolder;
    std::string mExtension;
    std::string mPathFilter; // a listed file's relative path must contain it
    // Command entries above the files; "Group|Item" puts the item into a
    // submenu named Group.
    std::vector<std::string> mExtraEntries;
    std::function<void(DirDropDown*)> mMenuBuilder; // runs before each menu is built
    std::vector<std::string> mFiles;                // relative, "/"-separated, no extension
    std::string mCurrentName;
    int32_t mSelectedIndex = -1; // position in mFiles, kExtraTag + entry, or -1
    std::string mSelectedPath;   // relative path with extension of the last chosen file
    std::string mChosenText;
    bool mModified = false; // shows "*" after the name
    iplug::igraphics::IColor mBgColor = iplug::igraphics::COLOR_WHITE;
    iplug::igraphics::IColor mTextColor = iplug::igraphics::COLOR_BLACK;
    iplug::igraphics::IColor mOutlineColor = iplug::igraphics::COLOR_TRANSPARENT;
    float mTextSize = -0.55f; // negative: that fraction of the height
    EAlign mTextAlign = EAlign::Near;
    IRECT mTextRECT, mLeftArrowRECT, mRightArrowRECT;
    int32_t mPressedArrow = -1; // 0 left, 1 right while held
    iplug::igraphics::IPopupMenu mMenu;

    // The built-in arrow icons (16 x 16 view box, one filled path each).
    static const char* const kArrowLeftSvg;
    static const char* const kArrowRightSvg;

private:
    // Lists mFolder + subpath into mFiles (and into menu, when given) and
    // returns how many files it added.
    int ScanDirectory(iplug::igraphics::IPopupMenu* menu, const std::string& subpath);
    void OpenMenu();
    // The folders the listing is inside: a link back up the tree is not followed.
    FolderWalkGuard mWalk;
    void OnMenuChoice(iplug::igraphics::IPopupMenu* menu);
    // Whether a listed entry is the file `name`: equal, or ending in "/" + name.
    static bool IsEntryFor(const std::string& entry, const std::string& name);

    // Remembers what is shown before a choice or step changes it.
    void KeepShownName();

    ISVG mArrowLeft, mArrowRight;
    std::string mNameBefore;
    bool mModifiedBefore = false;
    std::string mRefusedEntry; // listed entry the next step starts from
};
