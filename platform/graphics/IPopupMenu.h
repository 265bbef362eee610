#pragma once
// A popup menu: a list of items, each with a text, a tag, flags and optionally a
// submenu that the item owns. The menu's popup function is called with the menu
// that holds the chosen item once the user has chosen.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace iplug::igraphics {

class IPopupMenu {
public:
    class Item {
    public:
        enum Flags {
            kNoFlags = 0,
            kDisabled = 1 << 0,
            kTitle = 1 << 1,
            kChecked = 1 << 2,
            kSeparator = 1 << 3
        };

        Item(const char* text, int flags = kNoFlags, int tag = -1);
        Item(const char* text, IPopupMenu* submenu); // takes ownership of submenu
        ~Item();
        Item(const Item&) = delete;
        Item& operator=(const Item&) = delete;

        const char* GetText() const { return mText.c_str(); }
        void SetText(const char* text) { mText = text ? text : ""; }
        int GetTag() const { return mTag; }
        void SetTag(int tag) { mTag = tag; }
        int GetFlags() const { return mFlags; }
        bool GetEnabled() const { return !(mFlags & kDisabled); }
        bool GetChecked() const { return (mFlags & kChecked) != 0; }
        bool GetIsSeparator() const { return (mFlags & kSeparator) != 0; }
        bool GetIsTitle() const { return (mFlags & kTitle) != 0; }
        void SetEnabled(bool on) { SetFlag(kDisabled, !on); }
        void SetChecked(bool on) { SetFlag(kChecked, on); }
        IPopupMenu* GetSubmenu() const { return mSubmenu.get(); }
        bool GetIsChoosable() const;

    private:
        void SetFlag(int flag, bool on) { mFlags = on ? (mFlags | flag) : (mFlags & ~flag); }
        std::string mText;
        int mFlags = kNoFlags;
        int mTag = -1;
        std::unique_ptr<IPopupMenu> mSubmenu;
    };

    using IPopupFunction = std::function<void(IPopupMenu*)>;

    explicit IPopupMenu(const char* rootTitle = "");
    ~IPopupMenu();
    IPopupMenu(const IPopupMenu&) = delete;
    IPopupMenu& operator=(const IPopupMenu&) = delete;

    // index -1 appends; -2 inserts in case-insensitive order of the item texts
    // (ASCII letters folded), before an item of equal text; 0..n inserts there.
    Item* AddItem(Item* item, int index = -1); // takes ownership
    Item* AddItem(const char* text, int index = -1, int tag = -1);
    Item* AddItem(const char* text, IPopupMenu* submenu, int index = -1);
    Item* AddSeparator(int index = -1);

    int NItems() const { return static_cast<int>(mItems.size()); }
    Item* GetItem(int index) const;
    const char* GetItemText(int index) const;
    void RemoveItem(int index);
    // Removes the items whose submenu holds no items (one level).
    void RemoveEmptySubmenus();
    // Chosen item -1, every item and its submenu deleted. The function is kept.
    void Clear();

    void SetFunction(IPopupFunction func) { mPopupFunc = std::move(func); }
    const IPopupFunction& GetFunction() const { return mPopupFunc; }
    void ExecFunction() {
        if (mPopupFunc) mPopupFunc(this);
    }

    void SetChosenItemIdx(int index) { mChosenIdx = index; }
    int GetChosenItemIdx() const { return mChosenIdx; }
    Item* GetChosenItem() const { return GetItem(mChosenIdx); }
    // Clears the chosen index here and in every submenu.
    void ResetChosen();

    const char* GetRootTitle() const { return mRootTitle.c_str(); }
    void SetRootTitle(const char* title) { mRootTitle = title ? title : ""; }

private:
    std::string mRootTitle;
    std::vector<std::unique_ptr<Item>> mItems;
    int mChosenIdx = -1;
    IPopupFunction mPopupFunc;
};

} // namespace iplug::igraphics
