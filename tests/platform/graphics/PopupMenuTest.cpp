// Popup menu building: positions, sorted insertion, separators and pruning.

#include "platform/graphics/IPopupMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvat::test {
namespace {

using iplug::igraphics::IPopupMenu;

// The texts in menu order. A separator gives an empty string, so it shows up in the comparisons.
std::vector<std::string> Texts(const IPopupMenu& m) {
    std::vector<std::string> out;
    for (int i = 0; i < m.NItems(); ++i) out.push_back(m.GetItemText(i));
    return out;
}

// Position -2 asks for sorted insertion. BETA arrives after beta yet lands before it, as alpha
// does with Alpha, and the text that starts with byte C3 goes ahead of the ASCII letters.
TEST(PopupMenu, SortedInsertionFoldsCaseAndGoesBeforeAnEqualText) {
    IPopupMenu m;
    for (const char* t : {"beta", "Alpha", "gamma", "BETA", "\xC3\x84rger", "alpha"})
        m.AddItem(t, -2);
    EXPECT_EQ(Texts(m), (std::vector<std::string>{"\xC3\x84rger", "alpha", "Alpha", "BETA", "beta",
                                                  "gamma"}));
}

// Position -1 appends and 0 puts in front, so the list grows from b to b c to a b c. The separator
// then goes in at index 1 and moves b to index 2.
TEST(PopupMenu, PositionsSeparatorsAndTags) {
    IPopupMenu m;
    m.AddItem("b", -1, 11);
    m.AddItem("c", -1, 12);
    m.AddItem("a", 0, 10);
    m.AddSeparator(1);
    m.AddItem("z", 99); // past the end appends
    EXPECT_EQ(Texts(m), (std::vector<std::string>{"a", "", "b", "c", "z"}));
    EXPECT_TRUE(m.GetItem(1)->GetIsSeparator());
    EXPECT_EQ(m.GetItem(1)->GetTag(), -1);
    EXPECT_EQ(m.GetItem(2)->GetTag(), 11);
    EXPECT_EQ(m.GetItem(5), nullptr);
    EXPECT_EQ(m.GetChosenItem(), nullptr);
}

TEST(PopupMenu, RemoveEmptySubmenusAndClear) {
    IPopupMenu m;
    auto* empty = new IPopupMenu();
    auto* full = new IPopupMenu();
    full->AddItem("x");
    m.AddItem("Empty", empty);
    m.AddItem("Full", full);
    m.AddItem("Plain");
    m.RemoveEmptySubmenus();
    EXPECT_EQ(Texts(m), (std::vector<std::string>{"Full", "Plain"}));
    int called = 0;
    m.SetFunction([&](IPopupMenu*) { ++called; });
    // Choosing an item first makes the -1 expected after Clear a real change.
    m.SetChosenItemIdx(1);
    m.Clear();
    EXPECT_EQ(m.NItems(), 0);
    EXPECT_EQ(m.GetChosenItemIdx(), -1);
    m.ExecFunction();
    EXPECT_EQ(called, 1) << "Clear keeps the popup function";
}

} // namespace
} // namespace orvat::test
