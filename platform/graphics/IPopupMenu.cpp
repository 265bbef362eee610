/*
 * Keeps an ordered list of owned menu items together with the index of the chosen one. The AddItem
 * overloads for text, submenus and separators build an Item and pass it to the overload that takes
 * ownership and picks the position. Removal goes through RemoveItem, which keeps the chosen index
 * on the same item. Since an item owns its submenu, deleting an item deletes the whole tree below
 * it.
 */
#include "platform/graphics/IPopupMenu.h"

namespace iplug::igraphics {

namespace {
// ASCII-only case folding; bytes from 0x80 upwards sort before ASCII.
int FoldedCompare(const char* a, const char* b) {
    // Letters fold to upper case, so '_' (0x5F) sorts after every letter. High bytes become
    // negative: 0x80 gives -128.
    auto key = [](unsigned char c) -> int {
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
        return c >= 0x80 ? static_cast<int>(c) - 0x100 : static_cast<int>(c);
    };
    for (;; ++a, ++b) {
        const int ka = key(static_cast<unsigned char>(*a));
        const int kb = key(static_cast<unsigned char>(*b));
        // The end of a string is tested before the keys decide. Its key 0 would otherwise sort
        // after the negative keys of high bytes, and a prefix would no longer come before the
        // longer text.
        if (*a == 0 || *b == 0 || ka != kb) {
            if (*a == 0 && *b == 0) return 0;
            if (*a == 0) return -1;
            if (*b == 0) return 1;
            return ka < kb ? -1 : 1;
        }
    }
}
} // namespace

IPopupMenu::Item::Item(const char* text, int flags, int tag)
    : mText(text ? text : ""), mFlags(flags), mTag(tag) {}

IPopupMenu::Item::Item(const char* text, IPopupMenu* submenu)
    : mText(text ? text : ""), mSubmenu(submenu) {}

IPopupMenu::Item::~Item() = default;

bool IPopupMenu::Item::GetIsChoosable() const {
    return GetEnabled() && !GetIsSeparator() && !GetIsTitle() && !mSubmenu;
}

IPopupMenu::IPopupMenu(const char* rootTitle) : mRootTitle(rootTitle ? rootTitle : "") {}

IPopupMenu::~IPopupMenu() = default;

IPopupMenu::Item* IPopupMenu::AddItem(Item* item, int index) {
    // Takes ownership first, so the item is freed if the insertion throws. The raw pointer stays
    // usable after the move below because the vector then owns the same object.
    std::unique_ptr<Item> owned(item);
    const int n = NItems();
    size_t at = static_cast<size_t>(n);
    if (index == -2) {
        // Bisection over the texts; the new item goes before an equal one.
        int lo = 0, hi = n;
        // Needs a list already in this order. Adding "gain" to Alpha, Gain, Pan narrows 0..3 to
        // 0..1, then to 1..1, and lands before Gain.
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (FoldedCompare(mItems[static_cast<size_t>(mid)]->GetText(), item->GetText()) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        at = static_cast<size_t>(lo);
    } else if (index >= 0 && index < n) {
        at = static_cast<size_t>(index);
    }
    mItems.insert(mItems.begin() + static_cast<std::ptrdiff_t>(at), std::move(owned));
    return item;
}

IPopupMenu::Item* IPopupMenu::AddItem(const char* text, int index, int tag) {
    return AddItem(new Item(text, Item::kNoFlags, tag), index);
}

IPopupMenu::Item* IPopupMenu::AddItem(const char* text, IPopupMenu* submenu, int index) {
    return AddItem(new Item(text, submenu), index);
}

IPopupMenu::Item* IPopupMenu::AddSeparator(int index) {
    return AddItem(new Item("", Item::kSeparator, -1), index);
}

IPopupMenu::Item* IPopupMenu::GetItem(int index) const {
    if (index < 0 || index >= NItems()) return nullptr;
    return mItems[static_cast<size_t>(index)].get();
}

const char* IPopupMenu::GetItemText(int index) const {
    const Item* item = GetItem(index);
    return item ? item->GetText() : "";
}

void IPopupMenu::RemoveItem(int index) {
    if (index < 0 || index >= NItems()) return;
    mItems.erase(mItems.begin() + index);
    // Removing item 1 while item 3 is chosen leaves 2 chosen, which is the same item.
    if (mChosenIdx == index)
        mChosenIdx = -1;
    else if (mChosenIdx > index)
        --mChosenIdx;
}

void IPopupMenu::RemoveEmptySubmenus() {
    // Runs from the end, since RemoveItem shifts the later items down and a forward loop would
    // skip one.
    for (int i = NItems() - 1; i >= 0; --i) {
        const IPopupMenu* sub = mItems[static_cast<size_t>(i)]->GetSubmenu();
        if (sub && sub->NItems() == 0) RemoveItem(i);
    }
}

void IPopupMenu::Clear() {
    mItems.clear();
    mChosenIdx = -1;
}

void IPopupMenu::ResetChosen() {
    mChosenIdx = -1;
    for (auto& item : mItems)
        if (item->GetSubmenu()) item->GetSubmenu()->ResetChosen();
}

} // namespace iplug::igraphics
