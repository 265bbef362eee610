/*
 * Keeps a flat list of files, mFiles, and lets a menu choice or an arrow step pick an entry by its
 * index. ScanDirectory fills the list and, for OpenMenu, the menu whose file tags are those
 * indices, so a tag holds only until the next listing. OnMenuChoice and StepSelection both save
 * the shown name, store the new selection and then run the action through SetDirty(true). The
 * action may call NoteRefused from there, which needs the saved name and leaves a starting point
 * for the next step.
 */
#include "ui/toolkit/DirDropDown.h"

#include "core/util/FileUtils.h"
#include "core/util/StringUtils.h"
#include "plugin/theme/StyleOwner.h"
#include "ui/toolkit/ValueBox.h"

#include <cmath>
#include <cstring>

using iplug::igraphics::IColor;
using iplug::igraphics::IPopupMenu;

const char* const DirDropDown::kArrowLeftSvg =
    R"(<svg width="16" height="16" viewBox="0 0 16 16" xmlns="http://www.w3.org/2000/svg">)"
    R"(<path d="M4.98595 9.11864L11.0139 15.0796L12.1451 13.961L6.11717 8L12.1451 2.03911L11.0139 )"
    R"(0.920468L3.85474 8L3.85481 8.00006L4.98595 9.11864Z" fill="black"/></svg>)";
const char* const DirDropDown::kArrowRightSvg =
    R"(<svg width="16" height="16" viewBox="0 0 16 16" xmlns="http://www.w3.org/2000/svg">)"
    R"(<path d="M11.0139 6.88136L4.98595 0.92041L3.85474 2.03905L9.88271 8L3.8548 13.9609L4.98602 )"
    R"(15.0795L12.1451 8L12.1451 7.99994L11.0139 6.88136Z" fill="black"/></svg>)";

DirDropDown::DirDropDown(const IRECT& bounds, std::string styleKey,
                         std::function<void(IControl*)> actionFunc, Arrows arrows)
    : Widget(bounds, std::move(actionFunc)) {
    mStyleKey = std::move(styleKey);
    mDblAsSingleClick = true; // a double click on an arrow steps twice
    // A height of 25 gives arrows round(14.0) = 14 px wide; without arrows both rectangles have no
    // width, so a press reaches OpenMenu.
    const float a = arrows == Sides ? std::round(0.56f * bounds.H()) : 0.f;
    mLeftArrowRECT = IRECT(bounds.L, bounds.T, bounds.L + a, bounds.B);
    mRightArrowRECT = IRECT(bounds.R - a, bounds.T, bounds.R, bounds.B);
    mTextRECT = IRECT(bounds.L + a + 4.f, bounds.T, bounds.R - a - 4.f, bounds.B);
    // ScanDirectory and OpenMenu hand this function on to the submenus, so a choice at any depth
    // arrives in OnMenuChoice.
    mMenu.SetFunction([this](IPopupMenu* menu) { OnMenuChoice(menu); });
}

void DirDropDown::OnAttached() {
    IGraphics* ui = GetUI();
    mArrowLeft = ui->LoadSVG("arrowLeft", kArrowLeftSvg,
                             static_cast<int>(std::strlen(kArrowLeftSvg)), "px", 72.f);
    mArrowRight = ui->LoadSVG("arrowRight", kArrowRightSvg,
                              static_cast<int>(std::strlen(kArrowRightSvg)), "px", 72.f);
}

void DirDropDown::SetDirectory(std::string folder, std::string extension) {
    mFolder = std::move(folder);
    mExtension = std::move(extension);
    mFiles.clear();
    if (!mFolder.empty()) ScanDirectory(nullptr, ""); // no folder: not the working one
}

void DirDropDown::SetCurrentName(std::string name) {
    if (name == mCurrentName) return;
    if (!mExtension.empty() && MatchString(name, mExtension, 1, false))
        name.resize(name.size() - mExtension.size());
    mCurrentName = std::move(name);
    SetDirty(false);
}

int DirDropDown::ScanDirectory(IPopupMenu* menu, const std::string& subpath) {
    // A link back to a folder the walk is inside would never end.
    if (!mWalk.Enter(mFolder + subpath)) return 0;
    int added = 0;
    for (const DirEntry& e : ListDirectory(mFolder + subpath)) {
        const std::string relative = subpath + e.name;
        if (e.isDir) {
            if (!menu) {
                added += ScanDirectory(nullptr, relative + "/");
                continue;
            }
            auto* sub = new IPopupMenu();
            sub->SetFunction(menu->GetFunction());
            menu->AddItem(e.name.c_str(), sub, -2);
            added += ScanDirectory(sub, relative + "/");
            continue;
        }
        if (!MatchString(e.name, mExtension, 1, false) ||
            !MatchString(relative, mPathFilter, 2, false))
            continue;
        // With the extension ".wav", "Bass/Warm.wav" is stored as "Bass/Warm".
        mFiles.push_back(relative.substr(0, relative.size() - mExtension.size()));
        if (menu)
            menu->AddItem(e.name.substr(0, e.name.size() - mExtension.size()).c_str(), -1,
                          static_cast<int>(mFiles.size()) - 1);
        ++added;
    }
    if (menu) menu->RemoveEmptySubmenus();
    // Pairs with the Enter above; without it a later listing would take this folder for one it is
    // still inside.
    mWalk.Leave();
    return added;
}

void DirDropDown::OpenMenu() {
    // The builder runs first because it may change mExtraEntries or the folder, which are read
    // below.
    if (mMenuBuilder) mMenuBuilder(this);
    mMenu.Clear();
    mFiles.clear();
    if (!mFolder.empty()) ScanDirectory(&mMenu, "");
    const int folderItems = mMenu.NItems();

    int ungrouped = 0;
    std::vector<std::pair<std::string, IPopupMenu*>> groups;
    // Back to front, as each ungrouped entry goes in at position 0 and pushes the earlier ones
    // down: they end up in the order of mExtraEntries.
    for (int i = static_cast<int>(mExtraEntries.size()) - 1; i >= 0; --i) {
        const std::vector<std::string> pieces = SplitStringByChar(mExtraEntries[i], '|');
        // The tag keeps the position in mExtraEntries, so entry 2 has tag 1000002 whatever its
        // place in the menu.
        const int tag = kExtraTag + i;
        if (pieces.size() <= 1) {
            mMenu.AddItem(new IPopupMenu::Item(mExtraEntries[i].c_str(), 0, tag), 0);
            ++ungrouped;
            continue;
        }
        IPopupMenu* group = nullptr;
        for (auto& [name, menu] : groups)
            if (name == pieces[0]) group = menu;
        if (!group) {
            group = new IPopupMenu();
            group->SetFunction(mMenu.GetFunction());
            mMenu.AddItem(pieces[0].c_str(), group, -1);
            groups.emplace_back(pieces[0], group);
        }
        group->AddItem(pieces[1].c_str(), -2, tag);
    }
    // The ungrouped entries fill positions 0 to ungrouped − 1, so this index puts the separator
    // right below them.
    if (!mExtraEntries.empty() && folderItems > 0)
        mMenu.AddItem(new IPopupMenu::Item("", IPopupMenu::Item::kSeparator, -1), ungrouped);

    // Nothing to choose from: no menu at all.
    if (mMenu.NItems() == 0) return;
    if (IGraphics* ui = GetUI()) ui->CreatePopupMenu(*this, mMenu, mRECT);
}

void DirDropDown::OnMenuChoice(IPopupMenu* menu) {
    const IPopupMenu::Item* item = menu ? menu->GetChosenItem() : nullptr;
    if (!item) return;
    const int tag = item->GetTag();
    const bool isFile = tag >= 0 && tag < static_cast<int>(mFiles.size());
    // Must come before mCurrentName changes, or NoteRefused would bring the new name back.
    KeepShownName();
    mRefusedEntry.clear();
    if (isFile) {
        mCurrentName = mFiles[tag];
        mSelectedPath = mFiles[tag] + mExtension;
    } else {
        mSelectedPath.clear();
    }
    mSelectedIndex = tag;
    // Tag 1000002 gives entry 2 whole, as in "Group|Item", where the menu item's own text would be
    // "Item" alone.
    const int extra = tag - kExtraTag;
    if (extra >= 0 && extra < static_cast<int>(mExtraEntries.size()))
        mChosenText = mExtraEntries[extra];
    else
        mChosenText = item->GetText();
    mModified = false;
    SetDirty(true);
}

bool DirDropDown::IsEntryFor(const std::string& entry, const std::string& name) {
    // "Warm" is Factory/Warm but not Factory/SuperWarm.
    if (entry == name) return true;
    // For "Factory/Warm" and "Warm" the index is 12 − 4 − 1 = 7, the slash. The longer-than test
    // keeps it from going below 0.
    return entry.size() > name.size() && MatchString(entry, name, 1, false) &&
           entry[entry.size() - name.size() - 1] == '/';
}

void DirDropDown::StepSelection(int step) {
    const size_t oldCount = mFiles.size();
    mFiles.clear();
    if (!mFolder.empty()) ScanDirectory(nullptr, "");
    const int n = static_cast<int>(mFiles.size());
    // A changed count means files came or went, so the old index may point at another file; the
    // selection is then looked up again by name.
    if (mFiles.size() != oldCount) mSelectedIndex = -1;

    int refused = -1;
    // The refused file takes precedence over the shown name, which NoteRefused set back to the
    // earlier file; starting from that one would lead to the refused file again.
    for (int i = 0; i < n && refused < 0 && !mRefusedEntry.empty(); ++i)
        if (mFiles[i] == mRefusedEntry) refused = i;
    mRefusedEntry.clear();
    if (refused >= 0) {
        mSelectedIndex = refused;
    } else if (mSelectedIndex >= 0 && mSelectedIndex < n &&
               !IsEntryFor(mFiles[mSelectedIndex], mCurrentName)) {
        // The listing changed at the same count, or the name was set from outside: the index no
        // longer belongs to the shown file.
        mSelectedIndex = -1;
    }
    if ((mSelectedIndex < 0 || mSelectedIndex >= n) && !mCurrentName.empty()) {
        mSelectedIndex = -1;
        // The exact path is tried over the whole list before an ending, so "Warm" finds the file
        // at the top level ahead of "Factory/Warm".
        for (int i = 0; i < n && mSelectedIndex < 0; ++i)
            if (mFiles[i] == mCurrentName) mSelectedIndex = i;
        for (int i = 0; i < n && mSelectedIndex < 0; ++i)
            if (IsEntryFor(mFiles[i], mCurrentName)) mSelectedIndex = i;
    }
    if (n == 0) {
        mSelectedIndex = -1;
        return;
    }
    // An index beyond the listing that no name placed counts as none.
    if (mSelectedIndex >= n) mSelectedIndex = -1;
    mSelectedIndex += step;
    // From no selection, −1 + 1 gives the first file, and −1 − 1 = −2 wraps to the last. With n =
    // 5, stepping on from 4 gives 5 and wraps to 0.
    if (mSelectedIndex < 0 || mSelectedIndex >= n) mSelectedIndex = step < 1 ? n - 1 : 0;
    const std::string& entry = mFiles[mSelectedIndex];
    KeepShownName();
    mSelectedPath = entry + mExtension;
    mChosenText = entry;
    mCurrentName = entry;
    mModified = false;
    SetDirty(true);
}

void DirDropDown::KeepShownName() {
    mNameBefore = mCurrentName;
    mModifiedBefore = mModified;
}

void DirDropDown::NoteRefused() {
    // Kept as a name, since the next step lists the folder anew. A command's index lies beyond
    // mFiles and is not kept.
    if (mSelectedIndex >= 0 && mSelectedIndex < static_cast<int>(mFiles.size()))
        mRefusedEntry = mFiles[static_cast<size_t>(mSelectedIndex)];
    mCurrentName = mNameBefore;
    mModified = mModifiedBefore;
    SetDirty(false);
}

void DirDropDown::OnMouseDown(float x, float y, const IMouseMod&) {
    if (mLeftArrowRECT.Contains(x, y)) {
        mPressedArrow = 0;
        StepSelection(-1);
    } else if (mRightArrowRECT.Contains(x, y)) {
        mPressedArrow = 1;
        StepSelection(+1);
    } else {
        OpenMenu();
    }
}

void DirDropDown::OnMouseUp(float, float, const IMouseMod&) {
    if (mPressedArrow < 0) return;
    mPressedArrow = -1;
    SetDirty(false);
}

void DirDropDown::Draw(IGraphics& g) {
    const StyleOwner& theme = ThemeOf(g);
    const std::string& k = mStyleKey;
    ValueBoxStyle box{mBgColor, 0.f, 0.f, IColor(0, 0, 0, 0)};
    // With an empty key the colours set by the owner stay in use.
    if (!k.empty()) {
        mBgColor = theme.GetColor(k + "_bg");
        mTextColor = theme.GetColor(k + "_text");
        box.fill = mBgColor;
        box.corner = theme.GetValue(k + "_corner");
        box.border = theme.GetValue(k + "_border");
        if (box.border > 0.f) box.borderColor = theme.GetColor(k + "_border");
    }
    DrawValueBox(g, theme, k, mRECT, box);
    g.DrawRect(mOutlineColor, mRECT, nullptr, 1.f);

    const float size = mTextSize < 0.f ? -mTextSize * mRECT.H() : mTextSize;
    const IText style(size, mTextColor, "mainFont", mTextAlign, EVAlign::Middle);
    std::string text = GetFileName(mCurrentName);
    if (mModified) text += "*";

    const struct {
        const ISVG& svg;
        const IRECT& r;
        int index;
    } arrows[] = {{mArrowLeft, mLeftArrowRECT, 0}, {mArrowRight, mRightArrowRECT, 1}};
    for (const auto& a : arrows) {
        if (!(a.r.W() > 0.f) || !a.svg.IsValid()) continue;
        // Fitted into its rectangle keeping its proportions, then scaled down.
        const float fit = std::min(a.r.W() / a.svg.W(), a.r.H() / a.svg.H()) *
                          (mPressedArrow == a.index ? 0.95f : 0.75f);
        // A 16 × 16 icon in a 14 × 25 rectangle gets fit 0.875 · 0.75 = 0.656, about 10.5 px;
        // while held it grows to 13.3 px.
        g.DrawSVG(a.svg, a.r.GetCentredInside(a.svg.W() * fit, a.svg.H() * fit), nullptr,
                  &mTextColor, &mTextColor);
    }
    // Clipped last, so that the arrows are drawn whole and a long name ends before them.
    g.PathClipRegion(mTextRECT);
    g.DrawText(style, text.c_str(), mTextRECT);
}
