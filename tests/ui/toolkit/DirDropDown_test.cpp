// DirDropDown on real temporary folders: the menu it builds, what a choice
// and a step leave in its fields, and folder links that lead back up.

#include "ui/toolkit/DirDropDown.h"

#include "tests/support/TempDir.h"
#include "tests/ui/toolkit/ToolkitFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace orvat::test;
using Lines = std::vector<std::string>;

// Each test gets a new fixture, and with it its own scene, folder and action count. The usual
// order is Put(), Make(), then Open() or Arrow(), after which the box's fields are read.
class DropDown : public ::testing::Test {
protected:
    ToolkitScene scene{1.f, Theme::Default, 300, 100};
    TempDir tmp;
    int actions = 0;
    DirDropDown* box = nullptr;

    void Put(const std::vector<std::string>& files) {
        for (const std::string& f : files) tmp.Put(f, "x");
    }
    DirDropDown* Make(DirDropDown::Arrows arrows = DirDropDown::Sides) {
        box = scene.Attach(new DirDropDown(
            IRECT(0, 0, 200, 20), "preset", [this](IControl*) { ++actions; }, arrows));
        box->SetDirectory(Folder(), ".amp");
        return box;
    }
    // generic_string() writes forward slashes on Windows too, and the slash that ends the folder
    // is added here.
    std::string Folder() const { return tmp.path().generic_string() + "/"; }
    // Opens the menu by a click between the arrows. The answer is queued first because the menu
    // needs it during the click; no argument means cancel. Submenus are named on the way, as in
    // {"Factory", "Warm"}.
    const Lines& Open(std::vector<std::string> choice = {}) {
        if (choice.empty())
            scene.off.Presenter().QueueMenuCancel();
        else
            scene.off.Presenter().QueueMenuChoice(std::move(choice));
        // Clearing the log here lets MenuShown() speak for this click alone.
        scene.off.Presenter().ClearLog();
        scene.off.Click(100, 10);
        // Lets enough time pass that the next click isn't taken as the second half of a double
        // click.
        scene.off.AdvanceTime(1.0);
        return scene.off.Presenter().LastMenu();
    }
    bool MenuShown() {
        for (const std::string& l : scene.off.Presenter().Log())
            if (l == "menu") return true;
        return false;
    }
    void Arrow(int step) {
        scene.off.Click(step < 0 ? 5 : 195, 10);
        scene.off.AdvanceTime(1.0);
    }
};

TEST_F(DropDown, MenuListsMatchingFilesByFolderUnderTheCommandEntries) {
#ifdef _WIN32
    GTEST_SKIP() << "the fixture makes its non-ASCII names through narrow paths, which Windows "
                    "reads in its ANSI code page";
#endif
    // Left out of the menu: C.AMP for the case of its extension, the hidden file, notes.txt, and
    // folders with no matching file at any depth, such as Deep and Empty.
    Put({"A.amp", "b.amp", "c.AMP", ".hidden.amp", "notes.txt", "Factory/Warm.amp",
         "Factory/Bright.amp", "Factory/SuperWarm.amp", "User/Warm.amp", "Deep/Inner/x.txt",
         "Grüße/Süß.amp"});
    std::filesystem::create_directories(tmp.path() / "Empty");
    Make();
    box->mExtraEntries = {"Save Preset", "Show Folder", "Tools|Zeta", "Tools|Alpha"};
    // Files and folders share one alphabetical order that ignores case, so b stands before
    // Factory. A bar in a command's text makes a submenu; these groups come last, with their
    // entries sorted.
    EXPECT_EQ(Open(), (Lines{"Save Preset", "Show Folder", "----", "A", "b", "Factory/", "  Bright",
                             "  SuperWarm", "  Warm", "Grüße/", "  Süß", "User/", "  Warm",
                             "Tools/", "  Alpha", "  Zeta"}));
    EXPECT_EQ(actions, 0) << "a cancelled menu chooses nothing";

    // A file in a subfolder.
    Open({"Factory", "Warm"});
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(box->mCurrentName, "Factory/Warm");
    // The path keeps the extension, the current name drops it, and the chosen text is the bare
    // menu label.
    EXPECT_EQ(box->mSelectedPath, "Factory/Warm.amp");
    EXPECT_EQ(box->mChosenText, "Warm");
    ASSERT_GE(box->mSelectedIndex, 0);
    EXPECT_EQ(box->mFiles[box->mSelectedIndex], "Factory/Warm");

    // Commands, plain and grouped.
    box->mModified = true;
    Open({"Show Folder"});
    // The index counts the position in mExtraEntries, not in the menu: Show Folder is 1, and
    // Tools|Alpha is 3 although the menu sorts it before Zeta.
    EXPECT_EQ(box->mSelectedIndex, DirDropDown::kExtraTag + 1);
    EXPECT_EQ(box->mSelectedPath, "");
    EXPECT_EQ(box->mChosenText, "Show Folder");
    EXPECT_FALSE(box->mModified);
    EXPECT_EQ(box->mCurrentName, "Factory/Warm") << "a command leaves the name";
    Open({"Tools", "Alpha"});
    EXPECT_EQ(box->mSelectedIndex, DirDropDown::kExtraTag + 3);
    EXPECT_EQ(box->mChosenText, "Tools|Alpha");

    // Stepping onto the chosen file names it by its path.
    box->SetCurrentName("Factory/Bright");
    box->StepSelection(+1);
    EXPECT_EQ(box->mCurrentName, "Factory/SuperWarm");
    box->StepSelection(+1);
    EXPECT_EQ(box->mChosenText, "Factory/Warm");
    EXPECT_EQ(box->mSelectedPath, "Factory/Warm.amp");
}

TEST_F(DropDown, EmptyOrMissingFoldersShowOnlyTheCommandsOrNoMenu) {
    Make();
    box->mExtraEntries = {"Save Preset", "Show Folder"};
    EXPECT_EQ(Open(), (Lines{"Save Preset", "Show Folder"})) << "no separator without files";
    box->SetDirectory(Folder() + "missing/", ".amp");
    EXPECT_EQ(Open(), (Lines{"Save Preset", "Show Folder"}));
    Arrow(+1);
    EXPECT_EQ(box->mSelectedIndex, -1);
    EXPECT_EQ(actions, 0) << "arrows are idle without files";

    box->SetDirectory("", ".amp");
    EXPECT_TRUE(box->mFiles.empty()) << "no folder lists nothing, not the working folder";
    box->mExtraEntries.clear();
    Open();
    EXPECT_FALSE(MenuShown()) << "nothing to choose: no menu";

    // The owner fills the commands just before the menu is built.
    box->mMenuBuilder = [](DirDropDown* d) { d->mExtraEntries = {"Refreshed"}; };
    // The commands were cleared above, so this menu appears only if the builder runs before the
    // box decides that there is nothing to show.
    EXPECT_EQ(Open(), (Lines{"Refreshed"}));
}

TEST_F(DropDown, ArrowsStepAndWrap) {
    Put({"A.amp", "B.amp", "C.amp"});
    Make();
    struct Case {
        const char* current;
        int step;
        const char* expected;
    } cases[] = {
        {"B", +1, "C"},       {"C", +1, "A"},       {"A", -1, "C"},
        {"Nowhere", +1, "A"}, {"Nowhere", -1, "C"}, {"", +1, "A"},
    };
    for (const Case& c : cases) {
        box->mCurrentName = c.current;
        // With no index to go by, the step has to find its start from the name. An unknown name
        // stands outside the list: +1 gives the first file, -1 the last.
        box->mSelectedIndex = -1;
        const int before = actions;
        Arrow(c.step);
        EXPECT_EQ(box->mCurrentName, c.expected) << c.current << " " << c.step;
        EXPECT_EQ(box->mChosenText, c.expected);
        EXPECT_EQ(actions, before + 1);
    }
    // A double click on an arrow steps twice; the held arrow is released.
    box->mCurrentName = "A";
    scene.off.Click(195, 10);
    scene.off.AdvanceTime(0.1);
    scene.off.Click(195, 10);
    EXPECT_EQ(box->mCurrentName, "C");
    EXPECT_EQ(box->mPressedArrow, -1);
}

// "Warm" is the file Warm in any folder, never SuperWarm.
TEST_F(DropDown, StepStartsFromTheFileOfTheCurrentNameNotFromASuffix) {
    // In the first row Warm is User/Warm, the last file, so the step wraps to Factory/SuperWarm.
    // In the second the first of two equal names wins. In the third the file without a folder wins
    // over Factory/Warm, so the next is Zed.
    struct Case {
        std::vector<std::string> files;
        const char* current;
        const char* next;
    } cases[] = {
        {{"Factory/SuperWarm.amp", "User/Warm.amp"}, "Warm", "Factory/SuperWarm"},
        {{"Factory/Warm.amp", "User/Warm.amp"}, "Warm", "User/Warm"},
        {{"Factory/Warm.amp", "Warm.amp", "Zed.amp"}, "Warm", "Zed"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        for (const std::string& f : c.files) dir.Put(f, "x");
        DirDropDown d(IRECT(0, 0, 200, 20), "", nullptr, DirDropDown::Sides);
        d.SetDirectory(dir.path().generic_string() + "/", ".amp");
        d.mCurrentName = c.current;
        d.StepSelection(+1);
        EXPECT_EQ(d.mCurrentName, c.next) << c.files[0];
    }
}

TEST_F(DropDown, SetCurrentNameCutsTheExtensionAndRepaintsOnChange) {
    Make();
    // Draws the first frame, so that the later results of Frame() come from the name changes.
    scene.Frame();
    box->SetCurrentName("Warm.amp");
    EXPECT_EQ(box->mCurrentName, "Warm");
    EXPECT_TRUE(scene.Frame());
    box->SetCurrentName("Warm");
    EXPECT_FALSE(scene.Frame()) << "the same name changes nothing";
    box->SetCurrentName("Warm.amp");
    EXPECT_TRUE(scene.Frame()) << "differs from the stored text before cutting";
    EXPECT_EQ(box->mCurrentName, "Warm");
    box->SetCurrentName("Warm.AMP");
    EXPECT_EQ(box->mCurrentName, "Warm.AMP") << "the extension is matched with its case";
}

#ifndef _WIN32
TEST_F(DropDown, FolderLinksBackUpTheTreeAreNotFollowed) {
    Put({"Top.amp", "Live/Set.amp", "Other/X.amp"});
    std::filesystem::create_directory_symlink(tmp.path(), tmp.path() / "Live" / "up");
    std::filesystem::create_directory_symlink(".", tmp.path() / "Live" / "self");
    // This link leads to a sibling, not to a parent, so it is followed: X is listed under side and
    // again under Other. Following up or self would enter the same folders again and again.
    std::filesystem::create_directory_symlink(tmp.path() / "Other", tmp.path() / "Live" / "side");
    Make();
    EXPECT_EQ(Open(), (Lines{"Live/", "  Set", "  side/", "    X", "Other/", "  X", "Top"}));
    EXPECT_EQ(box->mFiles, (Lines{"Live/Set", "Live/side/X", "Other/X", "Top"}));
    box->mCurrentName = "Top";
    // Top is the last of the four files, so the step wraps to the first.
    box->StepSelection(+1);
    EXPECT_EQ(box->mCurrentName, "Live/Set");
}
#endif

} // namespace
