// The editor's commands driven as a user drives them: clicks on the four
// drop-downs, with the scripted presenter choosing menu entries and answering
// the save prompt, and the data folder in a fresh temporary folder.

#include "core/util/FileUtils.h"
#include "platform/plug/IHostConnection.h"
#include "plugin/services/DataFolders.h"
#include "plugin/state/DesignFile.h"
#include "plugin/state/StateChunk.h"
#include "tests/support/FifoGuard.h"
#include "tests/ui/editor/EditorFixture.h"
#include "ui/editor/EditorCommands.h"
#include "ui/editor/analyser/ScopeWidget.h"
#include "ui/toolkit/DirDropDown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using iplug::igraphics::ScriptedPresenter;

// Stands in for the plug-in's host and counts how often it is told that parameter values changed.
// The edit gestures are accepted and dropped, so a test sees value notifications and nothing else.
struct CountingHost : iplug::IHostConnection {
    void BeginEdit(int) override {}
    void PerformEdit(int, double) override {}
    void EndEdit(int) override {}
    void ParamValuesChanged() override { ++valuesChanged; }
    int valuesChanged = 0;
};

// The folder path as RevealFolder hands it on: no trailing "/", and on
// Windows "\" for "/".
std::string Shown(std::string folder) {
    // "/a/b/" becomes "/a/b". The empty check comes first because back() on an empty string is
    // undefined.
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
#ifdef _WIN32
    std::replace(folder.begin(), folder.end(), '/', '\\');
#endif
    return folder;
}

// Copies byte for byte, zero bytes included, so the result can be compared with a file read back,
// or cut and patched to make a broken one.
std::string Bytes(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A preset file's bytes with Drive at `drive`.
std::string PresetWithDrive(float drive) {
    // Drive is the one value set here; the rest stay as a new VuskFx has them. Tests recognise
    // which file was loaded by its Drive.
    VuskFx fx;
    fx.params[VuskFx::kDrive].SetValue(drive);
    return Bytes(WriteStateChunk(fx, {}, {}));
}

// Makes the parent folders first, so a test can write into a folder the plug-in has not made yet.
// ASSERT_TRUE needs a function returning void, and its failure leaves this helper but not the
// calling test.
void Put(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(WriteStringToFile(bytes, path)) << path;
}

// Fixture for the command tests. Answers are queued on the presenter first, then a click sets the
// command off, and the test reads the presenter's log, the plug-in's state and the disk. The
// presenter and the menus are reached through the editor, so Open() comes before them.
class Commands : public EditorFixture {
protected:
    ScriptedPresenter& P() { return off->Presenter(); }
    // Matches a whole line anywhere in the log since the last ClearLog. Where an earlier command
    // could have logged the same text, clear the log first.
    bool Logged(const std::string& line) {
        const auto& log = P().Log();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    bool LoggedStarting(const std::string& start) {
        for (const std::string& line : P().Log())
            if (line.compare(0, start.size(), start) == 0) return true;
        return false;
    }
    // Opens the drop-down with a click and picks the entry at that menu path.
    void Choose(DirDropDown* menu, std::vector<std::string> path) {
        // The choice has to be waiting before the click, because the menu is answered while the
        // click is being handled.
        P().QueueMenuChoice(std::move(path));
        Open(menu);
    }
    // Clicks the middle of the control. This overload would hide the fixture's own Open functions,
    // so they are brought back by the using line below.
    void Open(DirDropDown* menu) { off->Click(menu->GetRECT().MW(), menu->GetRECT().MH()); }
    using EditorFixture::Open;
    // The sign of step picks the arrow and its size is ignored: one call is one click.
    void Step(DirDropDown* menu, int step) {
        const IRECT& r = step < 0 ? menu->mLeftArrowRECT : menu->mRightArrowRECT;
        off->Click(r.MW(), r.MH());
    }
    // Reads the plug-in's own value rather than what a control shows, so no frame has to be drawn
    // first.
    float Value(int param) const { return plugin->mFx.params[static_cast<size_t>(param)].value; }
    // Index 1 is the amp section and 2 the speaker section. The same numbers appear in
    // WriteDesignFile, mDevicePresetNames and the scope's mSection.
    DirDropDown* Amps() { return gui->mSectionPresetMenus[1]; }
    DirDropDown* Speakers() { return gui->mSectionPresetMenus[2]; }
    // Every control of the context waits to be drawn.
    bool AllDirty() {
        // Hidden controls are passed over. The answer tells something about a command only if a
        // frame was drawn before it, since drawing is what clears the marks.
        IGraphics& g = off->Graphics();
        for (int i = 0; i < g.NControls(); ++i)
            if (!g.GetControl(i)->IsDirty() && !g.GetControl(i)->IsHidden()) return false;
        return true;
    }

    // Counts nothing until a test attaches it, which is done between Make() and Open().
    CountingHost host;
};

TEST_F(Commands, SettingsMenuListsCommandsThemesAndSizesAndResizes) {
    // A scale of 1.25 marks entry 1, "125%"; a scale of 3 is not on the list, so no entry is
    // marked.
    struct Case {
        float scale;
        int marked; // index of the "(current)" size, -1 none
    } cases[] = {{1.f, 0}, {1.25f, 1}, {3.f, -1}};
    const char* sizes[] = {"100%", "125%", "150%", "175%", "200%"};
    for (const Case& c : cases) {
        tmp.Put("data/Brellin42/Orvat Data/Theme/Dark.txt", "color_main_bg: #102030\n");
        Open(c.scale);
        // Cancelling still records the menu's lines, so the list can be checked without running a
        // command.
        P().QueueMenuCancel();
        Open(gui->mSettingsMenu);
        // In the recorded menu a submenu ends in "/", its entries are indented by two spaces and
        // "----" is a separator.
        std::vector<std::string> expected = {
            "Open Manual", "Show Product Info", "Show Theme Folder", "----", "Theme/",
            "  Dark",      "Resize UI/"};
        for (int i = 0; i < 5; ++i)
            expected.push_back(std::string("  ") + sizes[i] + (i == c.marked ? " (current)" : ""));
        EXPECT_EQ(P().LastMenu(), expected) << c.scale;
        Close();
    }

    Open(1.25f);
    // The editor is 644x486 at 100%, so 150% asks for 644 * 1.5 = 966 by 486 * 1.5 = 729.
    Choose(gui->mSettingsMenu, {"Resize UI", "150%"});
    EXPECT_TRUE(Logged("resize 966x729"));
    EXPECT_FLOAT_EQ(off->Graphics().GetDrawScale(), 1.5f);
    EXPECT_EQ(plugin->GetSetting("ui_size_percent"), "150");
    // The size must reach the file as part of the command, not when the editor closes.
    EXPECT_NE(ReadFileToString(GetSettingsFile()).find("150"), std::string::npos);

    // A host that refuses the new size: the editor stays as it is, so does the
    // stored size, and the menu still marks the size in force.
    P().SetResizeAnswer(false);
    Choose(gui->mSettingsMenu, {"Resize UI", "200%"});
    // The request is logged even though it is refused: 644 * 2 by 486 * 2. What shows the refusal
    // is the unchanged scale, image width and setting below.
    EXPECT_TRUE(Logged("resize 1288x972"));
    EXPECT_FLOAT_EQ(off->Graphics().GetDrawScale(), 1.5f);
    EXPECT_EQ(off->Graphics().GetImage().width, 966);
    EXPECT_EQ(plugin->GetSetting("ui_size_percent"), "150");
    P().QueueMenuCancel();
    Open(gui->mSettingsMenu);
    EXPECT_EQ(P().LastMenu().back(), "  200%");
    // The five sizes end the menu, so the last line is 200%, the one before it 175% and the third
    // from the end 150%.
    EXPECT_EQ(P().LastMenu()[P().LastMenu().size() - 3], "  150% (current)");
}

TEST_F(Commands, AnUnwritableSettingsFileLeavesTheNewSizeInForce) {
    tmp.Put("data/Brellin42/Orvat Data/userSettings.dat/blocker", "x"); // a folder in the way
    Open();
    Choose(gui->mSettingsMenu, {"Resize UI", "200%"});
    // The resize does not depend on the setting being stored.
    EXPECT_FLOAT_EQ(off->Graphics().GetDrawScale(), 2.f);
    EXPECT_TRUE(Logged("resize 1288x972"));
    EXPECT_FALSE(LoggedStarting("message")); // silently
}

TEST_F(Commands, ManualProductInfoAndThemeFolder) {
    Open();
    DirDropDown* settings = gui->mSettingsMenu;

    // No manual beside the module: a message gives where it belongs.
    const std::string manual = ManualPath();
    // Checked before anything is written, because this test creates and later deletes a file at
    // that path. A manual already there stops the test instead of being removed.
    ASSERT_FALSE(manual.empty());
    ASSERT_FALSE(fs::exists(manual));
    Choose(settings, {"Open Manual"});
    EXPECT_TRUE(LoggedStarting("message Open Manual: The manual could not be found"));
    // back() on an empty log is undefined, so this has to be fatal.
    ASSERT_FALSE(P().Log().empty());
    EXPECT_NE(P().Log().back().find(manual), std::string::npos);

    Put(manual, "<html></html>");
    P().ClearLog();
    Choose(settings, {"Open Manual"});
    EXPECT_TRUE(Logged("url " + FileAddress(manual)));
    // The manual lies beside the module and not in the temporary folder, so it is removed by hand.
    // Left behind, it would fail the check above on the next run, as well as the theme test that
    // expects the "not found" message.
    fs::remove(manual);
    fs::remove(fs::path(manual).parent_path());

    P().ClearLog();
    Choose(settings, {"Show Product Info"});
    EXPECT_TRUE(Logged("message Product Info: " + plugin->GetProductInfo()));

    Choose(settings, {"Show Theme Folder"});
    // The command reveals the data folder, which holds the Theme folder, and not the Theme folder
    // itself.
    EXPECT_TRUE(Logged("reveal " + Shown(GetDataFolder()) + " 0"));
}

TEST_F(Commands, AFolderThatCannotBeMadeIsReportedWithItsPath) {
    // A plain file under the folder's name makes creating the folder fail.
    tmp.Put("data/Brellin42/Orvat Presets", "a file where the folder should be");
    Open();
    Choose(gui->mPresetMenu, {"Show Folder"});
    EXPECT_FALSE(LoggedStarting("reveal"));
    // The message gives the path as GetPresetsFolder returns it, with its trailing "/", unlike a
    // reveal line, which goes through Shown.
    EXPECT_TRUE(
        Logged("message Show Folder: The folder could not be shown:\n" + GetPresetsFolder()));
}

TEST(FileAddressText, EncodesWhatAnAddressCannotHold) {
    // The space becomes %20, the two UTF-8 bytes of Ü become %C3%9C and the percent sign itself
    // becomes %25, while "/" and "." stay as they are.
    EXPECT_EQ(FileAddress("/a b/Ü%.html"), "file:///a%20b/%C3%9C%25.html");
#ifdef _WIN32
    // Backslashes turn into "/" and the drive letter gets a "/" in front; its colon is kept.
    EXPECT_EQ(FileAddress("C:\\Program Files\\x.html"), "file:///C:/Program%20Files/x.html");
#else
    // A backslash is a letter of a Linux name, so it is encoded like one.
    EXPECT_EQ(FileAddress("/home/u/AC\\DC.html"), "file:///home/u/AC%5CDC.html");
#endif
}

TEST_F(Commands, ThemeFilesAndTheCommandsTheirNamesCall) {
    const std::string theme = "data/Brellin42/Orvat Data/Theme/";
    tmp.Put(theme + "Dark.txt", "color_main_bg: #102030\n");
    tmp.Put(theme + "Empty.txt", "");
    tmp.Put(theme + "Invert Colors.txt", "color_main_bg: #ffffff\n");
    tmp.Put(theme + "Open Manual.txt", "color_main_bg: #ffffff\n");
    tmp.Put("data/Brellin42/Orvat Data/Backup/Theme/x.txt", "color_main_bg: #ffffff\n");
    // Two entries that have a theme's name but are not regular files. Opening a pipe for reading
    // waits until something writes to it, so an attempt to read this one could hang the editor.
    fs::create_directories(tmp.Sub(theme + "Folder.txt"));
    ASSERT_TRUE(MakeFifo(tmp.Sub(theme + "Pipe.txt")));
    Open();
    DirDropDown* settings = gui->mSettingsMenu;
    const auto bg = [&] { return plugin->GetColor("main_bg"); };
    // Taken before any theme is chosen, so this is the built-in value the later checks are worked
    // out from.
    const int defaultGreen = bg().G;

    Choose(settings, {"Theme", "Dark"});
    EXPECT_EQ(bg().R, 0x10);
    EXPECT_EQ(plugin->GetColor("device_bg").R, 0xe7); // untouched key: built-in value
    // The setting holds the file name with its extension, although the menu shows it without.
    EXPECT_EQ(plugin->GetSetting("ui_theme"), "Dark.txt");
    EXPECT_TRUE(AllDirty());
    // The pipe and the folder named like a theme are not listed.
    const auto& menu = P().LastMenu();
    EXPECT_EQ(std::count(menu.begin(), menu.end(), "  Pipe"), 0);
    EXPECT_EQ(std::count(menu.begin(), menu.end(), "  Folder"), 0);
    // Draws the controls and so clears the marks that AllDirty has just looked at.
    off->Frame();

    // Empty: the built-in theme, the stored choice kept for the next editor.
    Choose(settings, {"Theme", "Empty"});
    EXPECT_EQ(bg().G, defaultGreen);
    EXPECT_EQ(plugin->GetSetting("ui_theme"), "Dark.txt");

    // A theme file named like a command runs the command instead.
    Choose(settings, {"Theme", "Invert Colors"});
    // The inversion starts from the built-in colours that the empty theme brought back, hence 255
    // minus the default green. The stored theme is still Dark, since a command is not a choice of
    // theme.
    EXPECT_EQ(bg().G, 255 - defaultGreen);
    EXPECT_EQ(plugin->GetSetting("ui_theme"), "Dark.txt");
    P().ClearLog();
    Choose(settings, {"Theme", "Open Manual"});
    // No manual is installed here, so the command shows up as its message, and the colours stay
    // inverted.
    EXPECT_TRUE(LoggedStarting("message Open Manual:"));
    EXPECT_EQ(bg().G, 255 - defaultGreen);

    // Listed through the folder filter from elsewhere: not a theme.
    Choose(settings, {"Backup", "Theme", "x"});
    EXPECT_EQ(bg().G, 255 - defaultGreen);
    EXPECT_EQ(plugin->GetSetting("ui_theme"), "Dark.txt");
}

TEST_F(Commands, SavingPresetsAsksBeforeReplacingAndReportsFailures) {
    Make();
    // Attached before the editor opens, so that a notification from any save below would be
    // counted.
    plugin->WrapperSetHost(&host);
    Open();
    DirDropDown* presets = gui->mPresetMenu;
    const std::string folder = GetPresetsFolder();
    const std::string path = folder + "Mine.orvat";

    // Cancelled: nothing written, not even the folder.
    Choose(presets, {"Save Preset"});
    // No file choice is queued, which counts as cancelling. The dialog is still pointed at the
    // presets folder, which does not exist yet.
    EXPECT_TRUE(Logged("file save orvat " + folder));
    EXPECT_FALSE(fs::exists(folder));

    plugin->mFx.params[VuskFx::kDrive].SetValue(33.f);
    // A count above zero makes the preset modified, so the check on mModified below shows that
    // saving resets it.
    plugin->mPresetChangeCount = 2;
    P().QueueFileChoice(path);
    Choose(presets, {"Save Preset"});
    // A preset file is the plug-in's serialized state and nothing more.
    iplug::IByteChunk chunk;
    plugin->SerializeState(chunk);
    EXPECT_EQ(ReadFileToString(path),
              std::string(reinterpret_cast<const char*>(chunk.GetData()), chunk.Size()));
    EXPECT_EQ(presets->mCurrentName, "Mine");
    EXPECT_FALSE(presets->mModified);
    const std::string saved = ReadFileToString(path);

    // The same name again: No keeps the file, Yes replaces it.
    plugin->mFx.params[VuskFx::kDrive].SetValue(20.f);
    P().QueueFileChoice(path);
    P().QueueReplaceAnswer(false);
    Choose(presets, {"Save Preset"});
    EXPECT_TRUE(Logged("confirm " + path));
    EXPECT_EQ(ReadFileToString(path), saved);
    P().QueueFileChoice(path);
    P().QueueReplaceAnswer(true);
    Choose(presets, {"Save Preset"});
    EXPECT_NE(ReadFileToString(path), saved);
    // One entry after two writes to the same name: saving leaves no helper file beside the preset.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    // Failed saves, each with the system's own reason: a name that is too
    // long, a file in the way of a folder.
    struct Failed {
        // The first name is 300 + 6 = 306 bytes, beyond the usual limit of 255. The second uses
        // Mine.orvat, a regular file saved above, as if it were a folder.
        std::string path;
        std::errc reason;
    } failed[] = {{folder + std::string(300, 'n') + ".orvat", std::errc::filename_too_long},
                  {folder + "Mine.orvat/inside.orvat", std::errc::not_a_directory}};
    for (const Failed& bad : failed) {
        // Set anew in each round, so that a failed save that changes the name or the count is
        // noticed.
        plugin->mPresetName = "Mine";
        plugin->mPresetChangeCount = 4;
        P().ClearLog();
        P().QueueFileChoice(bad.path);
        Choose(presets, {"Save Preset"});
        EXPECT_TRUE(Logged("message Save Preset: Could not save " + bad.path + ": " +
                           std::make_error_code(bad.reason).message() + "."))
            << bad.path;
        EXPECT_EQ(plugin->mPresetName, "Mine");
        EXPECT_EQ(plugin->mPresetChangeCount, 4);
    }
    EXPECT_EQ(host.valuesChanged, 0); // saving tells the host nothing

    P().ClearLog();
    Choose(presets, {"Show Folder"});
    EXPECT_TRUE(Logged("reveal " + Shown(folder) + " 0"));

    // Names beyond ASCII, names as long as the system allows (82 letters of
    // three bytes) and a backslash, a letter of a Linux name: each is saved,
    // listed and loaded back.
    std::string longest;
    // 82 * 3 = 246 bytes, and 252 with ".orvat", which fits in 255.
    for (int i = 0; i < 82; ++i) longest += "\xe9\x9f\xb3";
    // The literal is split after \x9c because "b" and "e" are hex digits too and would be read as
    // part of the escape.
    const std::string names[] = {"\xc3\x9c"
                                 "berdrive",
                                 longest, "AC\\DC"};
    // Each file gets its own Drive, 27, 28 and 29. Drive is set to 1 between saving and loading,
    // so the value can only come back from the file.
    float drive = 27.f;
    for (const std::string& name : names) {
        plugin->mFx.params[VuskFx::kDrive].SetValue(drive);
        P().ClearLog();
        P().QueueFileChoice(folder + name + ".orvat");
        Choose(presets, {"Save Preset"});
        EXPECT_FALSE(LoggedStarting("message")) << name;
        plugin->mFx.params[VuskFx::kDrive].SetValue(1.f);
        Choose(presets, {name});
        EXPECT_EQ(Value(VuskFx::kDrive), drive) << name;
        EXPECT_EQ(plugin->mPresetName, name);
        drive += 1.f;
    }
}

TEST_F(Commands, AReadOnlyPresetsFolderReportsTheSave) {
    // Permission bits do not stop the superuser, so the save would succeed and the test would fail
    // for no fault.
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes anywhere";
    Open();
    const std::string folder = GetPresetsFolder();
    fs::create_directories(folder);
    // Read and execute still let the folder be listed and entered; without write, no file can be
    // created in it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    P().QueueFileChoice(folder + "x.orvat");
    Choose(gui->mPresetMenu, {"Save Preset"});
    // Given back right after the click, before the checks, so that the temporary folder can be
    // deleted afterwards.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_TRUE(Logged("message Save Preset: Could not save " + folder + "x.orvat: " +
                       std::make_error_code(std::errc::permission_denied).message() + "."));
    EXPECT_FALSE(fs::exists(folder + "x.orvat"));
}

TEST_F(Commands, ChoosingPresetsAppliesWhatLoadsAndNothingElse) {
    const std::string folder = GetPresetsFolder();
    const std::string good = PresetWithDrive(44.f);
    std::string wrongVersion = good;
    // The version starts at byte 14. The "Short" case below keeps bytes 0 to 13 and so ends just
    // before it.
    wrongVersion[14] = 0x7f; // version far above the accepted range
    // Each file's bytes and whether choosing it may change the plug-in. An extra byte at the end
    // is tolerated, while a wrong first byte is not.
    struct Case {
        const char* name;
        std::string bytes;
        bool applies;
    } cases[] = {
        {"Heavy", good, true},
        {"Spare", good + "x", true},
        {"Empty", "", false},
        {"Ten", "0123456789", false},
        {"Header", "X" + good.substr(1), false},
        {"Version", wrongVersion, false},
        {"Short", good.substr(0, 14), false},
        // Header and version pass: what is missing reads as 0, as for the
        // shorter chunks of older versions, so it is applied.
        {"Truncated", good.substr(0, 100), true},
    };
    for (const Case& c : cases) Put(folder + c.name + ".orvat", c.bytes);
    fs::create_directories(folder + "x.orvat");
    ASSERT_TRUE(MakeFifo(folder + "y.orvat"));
    Make();
    plugin->WrapperSetHost(&host);
    Open();
    DirDropDown* presets = gui->mPresetMenu;

    for (const Case& c : cases) {
        // Starting values that no file holds, set in each round, so a refused file cannot pass on
        // what an earlier one loaded.
        plugin->mFx.params[VuskFx::kDrive].SetValue(5.f);
        plugin->mPresetName = "Before";
        plugin->mPresetChangeCount = 1;
        // Clears the dirty marks and lets the drop-down take over the name "Before"; the checks on
        // both rely on it.
        off->Frame();
        const int told = host.valuesChanged;
        Choose(presets, {c.name});
        if (c.applies) {
            EXPECT_EQ(Value(VuskFx::kDrive), 44.f) << c.name;
            EXPECT_EQ(plugin->mPresetName, c.name);
            EXPECT_EQ(plugin->mPresetChangeCount, 0) << c.name;
            // One notification for the whole preset, however many parameters it changes.
            EXPECT_EQ(host.valuesChanged, told + 1) << c.name;
            EXPECT_TRUE(AllDirty()) << c.name;
            // The drop-down picks up the plug-in's new name when the next frame is drawn.
            off->Frame();
            EXPECT_EQ(presets->mCurrentName, c.name);
        } else {
            EXPECT_EQ(Value(VuskFx::kDrive), 5.f) << c.name;
            EXPECT_EQ(plugin->mPresetName, "Before") << c.name;
            EXPECT_EQ(plugin->mPresetChangeCount, 1) << c.name;
            EXPECT_EQ(host.valuesChanged, told) << c.name;
            EXPECT_EQ(presets->mCurrentName, "Before") << c.name;
            // Still modified, because the change count of 1 was left alone.
            EXPECT_TRUE(presets->mModified) << c.name;
        }
    }
    // Neither the folder nor the pipe named like presets is offered.
    const auto& menu = P().LastMenu();
    EXPECT_EQ(std::count(menu.begin(), menu.end(), "x"), 0);
    EXPECT_EQ(std::count(menu.begin(), menu.end(), "y"), 0);
}

TEST_F(Commands, ArrowsStepPastARefusedPreset) {
    const std::string folder = GetPresetsFolder();
    Put(folder + "A.orvat", PresetWithDrive(11.f));
    Put(folder + "B.orvat", "broken");
    Put(folder + "C.orvat", PresetWithDrive(33.f));
    Make();
    plugin->WrapperSetHost(&host);
    Open();
    DirDropDown* presets = gui->mPresetMenu;
    Choose(presets, {"A"});
    off->Frame();
    // The arrow's position moves on to B even though B does not load and A's name stays. Without
    // that, the next click would try B again and never reach C.
    Step(presets, +1); // B: refused
    off->Frame();
    EXPECT_EQ(Value(VuskFx::kDrive), 11.f);
    EXPECT_EQ(presets->mCurrentName, "A");
    Step(presets, +1);
    off->Frame();
    EXPECT_EQ(Value(VuskFx::kDrive), 33.f);
    EXPECT_EQ(presets->mCurrentName, "C");
    // One for A and one for C; the refused B told the host nothing. Checked before stepping back,
    // which loads A once more.
    EXPECT_EQ(host.valuesChanged, 2);
    // No frame is drawn between these two clicks, so the position has to move with the click
    // itself.
    Step(presets, -1); // back over B to A
    Step(presets, -1);
    EXPECT_EQ(Value(VuskFx::kDrive), 11.f);
}

TEST_F(Commands, DesignSelectorsSaveLoadAndShowTheirSection) {
    Make();
    plugin->WrapperSetHost(&host);
    Open();
    const std::string amps = GetAmpsFolder();

    plugin->mFx.params[VuskFx::kBias].SetValue(0.25f);
    P().QueueFileChoice(amps + "Crunch.amp");
    Choose(Amps(), {"Save Preset"});
    EXPECT_TRUE(Logged("file save amp " + amps));
    // An amp file holds section 1's design, not the plug-in's whole state as a preset does.
    EXPECT_EQ(ReadFileToString(amps + "Crunch.amp"), Bytes(WriteDesignFile(1, plugin->mFx)));
    EXPECT_EQ(Amps()->mCurrentName, "Crunch");
    EXPECT_FALSE(Amps()->mModified);

    // Bad designs change nothing.
    std::string asCab = Bytes(WriteDesignFile(1, plugin->mFx));
    // The first three bytes name the kind of design and the fourth is the version. One file gets
    // the wrong kind for its extension, the other an old version.
    asCab.replace(0, 3, "cab");
    std::string version1 = Bytes(WriteDesignFile(1, plugin->mFx));
    version1[3] = 1;
    Put(amps + "Short.amp", std::string(61, '\0'));
    Put(amps + "Cab.amp", asCab);
    Put(amps + "Old.amp", version1);

    // Bias belongs to the amp design and differs from Crunch's 0.25. Drive and output gain do not
    // belong to it, so they have to survive the load further down.
    plugin->mFx.params[VuskFx::kBias].SetValue(0.75f);
    plugin->mFx.params[VuskFx::kDrive].SetValue(40.f);
    plugin->mFx.params[VuskFx::kOutGain].SetValue(-3.f);
    const float autoGain = Value(VuskFx::kAutoGain);
    for (const char* bad : {"Short", "Cab", "Old"}) {
        Choose(Amps(), {bad});
        EXPECT_EQ(Value(VuskFx::kBias), 0.75f) << bad;
        EXPECT_EQ(Amps()->mCurrentName, "Crunch") << bad;
    }
    // Neither saving a design nor choosing a refused one brings a section up in the scope; -1
    // means none is shown.
    EXPECT_EQ(gui->mScope->mSection, -1);

    Choose(Amps(), {"Crunch"});
    EXPECT_EQ(Value(VuskFx::kBias), 0.25f);
    EXPECT_EQ(Value(VuskFx::kDrive), 40.f);
    EXPECT_EQ(Value(VuskFx::kOutGain), -3.f);
    EXPECT_EQ(Value(VuskFx::kAutoGain), autoGain);
    EXPECT_EQ(plugin->mDevicePresetNames[1], "Crunch");
    // A design that loads switches the scope to its section, with no single parameter picked out.
    EXPECT_EQ(gui->mScope->mSection, 1);
    EXPECT_EQ(gui->mScope->mActive, 1);
    EXPECT_EQ(gui->mScope->mParamIdx, -1);
    EXPECT_EQ(host.valuesChanged, 0); // designs tell the host nothing

    P().QueueFileChoice(GetSpeakersFolder() + "Box.cab");
    Choose(Speakers(), {"Save Preset"});
    EXPECT_TRUE(Logged("file save cab " + GetSpeakersFolder()));
    EXPECT_TRUE(fs::exists(GetSpeakersFolder() + "Box.cab"));
    // Box is the one speaker file, so the arrow loads it, and the scope moves from the amp section
    // to this one.
    Step(Speakers(), +1);
    EXPECT_EQ(gui->mScope->mSection, 2);
    Choose(Speakers(), {"Show Folder"});
    EXPECT_TRUE(Logged("reveal " + Shown(GetSpeakersFolder()) + " 0"));
    EXPECT_NE(P().Log().back().find("Orvat Speakers"), std::string::npos);
}

TEST_F(Commands, MissingFoldersShowTheCommandsOnly) {
    Open();
    P().QueueMenuCancel();
    Open(gui->mPresetMenu);
    // With no files to list, the menu ends after its commands, without a separator.
    EXPECT_EQ(P().LastMenu(), (std::vector<std::string>{"Save Preset", "Show Folder"}));
    P().QueueMenuCancel();
    Open(Amps());
    EXPECT_EQ(P().LastMenu(), (std::vector<std::string>{"Save Preset", "Show Folder"}));
    // A fresh machine: the folder is made so that there is something to show.
    ASSERT_FALSE(fs::exists(GetSpeakersFolder()));
    Choose(Speakers(), {"Show Folder"});
    EXPECT_TRUE(Logged("reveal " + Shown(GetSpeakersFolder()) + " 0"));
    // Showing a folder creates it, whereas cancelling a save does not.
    EXPECT_TRUE(fs::is_directory(GetSpeakersFolder()));
}

} // namespace

namespace {

TEST_F(Commands, FiveThousandPresetsInFiftyFoldersAreListedAndLoad) {
    const std::string folder = GetPresetsFolder();
    // Serialized once and reused for the 5000 files, as they have the same content.
    const std::string preset = PresetWithDrive(10.f);
    // Numbered from 1000 so that the names sort as the numbers do.
    for (int f = 10; f < 60; ++f)
        for (int i = 0; i < 100; ++i)
            tmp.Put("data/Brellin42/Orvat Presets/Bank " + std::to_string(f) + "/Preset " +
                        std::to_string(f * 100 + i) + ".orvat",
                    preset);
    // Overwrites the last file, 59 * 100 + 99 = 5999, with a Drive of its own, so the value proves
    // that this file was loaded and not one of its neighbours.
    Put(folder + "Bank 59/Preset 5999.orvat", PresetWithDrive(49.f));
    Open();
    DirDropDown* presets = gui->mPresetMenu;
    Choose(presets, {"Bank 59", "Preset 5999"});
    EXPECT_EQ(Value(VuskFx::kDrive), 49.f);
    const auto& menu = P().LastMenu();
    // Three lines come before the first folder, then 50 folder lines and 5000 presets, which puts
    // "Bank 10/" at index 3.
    ASSERT_EQ(menu.size(), 3u + 50u + 5000u);
    EXPECT_EQ(menu[3], "Bank 10/");
    EXPECT_EQ(menu.back(), "  Preset 5999");
    // The folders are not counted here: the arrows step through files alone, across folder
    // borders.
    EXPECT_EQ(presets->mFiles.size(), 5000u);
    // From the last file the next arrow wraps to the first, the previous comes back.
    Step(presets, +1);
    EXPECT_EQ(plugin->mPresetName, "Preset 1000");
    EXPECT_EQ(Value(VuskFx::kDrive), 10.f);
    Step(presets, -1);
    EXPECT_EQ(plugin->mPresetName, "Preset 5999");
}

} // namespace
