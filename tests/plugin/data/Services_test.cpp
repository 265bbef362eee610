/*
 * Tests the services around the plugin: where its data folders lie, how user settings are read and
 * created, what the product information text says, and which preset is tried at start. Folder and
 * host tests exist once per platform, because paths and system names differ. Tests that touch
 * files work in a temporary folder of their own. The start preset tests record the paths offered
 * to a callback, so the order of attempts can be checked without loading a real preset.
 */
#include "plugin/services/DataFolders.h"
#include "plugin/services/ProductInfo.h"
#include "plugin/services/UserSettings.h"
#include "plugin/state/StartPreset.h"

#include "core/util/FileUtils.h"
#include "core/util/Random.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/TempDir.h"
#ifndef _WIN32
#include "tests/plugin/support/ScopedDataHome.h"
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

#ifndef _WIN32
TEST(DataFolders, FollowXdgDataHomeElseTheHomeFolder) {
    {
        // The override holds for this block; the next block sets its own.
        ScopedDataHome home("/data/here");
        EXPECT_EQ(GetDataRoot(), "/data/here/Brellin42/");
        EXPECT_EQ(GetDataFolder(), "/data/here/Brellin42/Orvat Data/");
        EXPECT_EQ(GetPresetsFolder(), "/data/here/Brellin42/Orvat Presets/");
        EXPECT_EQ(GetThemeFolder(), "/data/here/Brellin42/Orvat Data/Theme/");
        EXPECT_EQ(GetAmpsFolder(), "/data/here/Brellin42/Orvat Amps/");
        EXPECT_EQ(GetSpeakersFolder(), "/data/here/Brellin42/Orvat Speakers/");
        EXPECT_EQ(GetSettingsFile(), "/data/here/Brellin42/Orvat Data/userSettings.dat");
    }
    {
        // A relative XDG_DATA_HOME is ignored, as the XDG rules demand, and the default below the
        // home folder takes its place.
        ScopedDataHome relative("not/absolute");
        const char* home = std::getenv("HOME");
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(GetDataRoot(), std::string(home) + "/.local/share/Brellin42/");
    }
}
#endif

#ifdef _WIN32
TEST(DataFolders, LieInTheSystemsSharedDataFolder) {
    // The shell's known folder, which the system also names in the environment.
    const char* programData = std::getenv("ProgramData");
    ASSERT_NE(programData, nullptr);
    const std::string root = std::string(programData) + "\\Brellin42\\";
    // The strings are compared literally, closing separators included, since callers append file
    // names to them.
    EXPECT_EQ(GetDataRoot(), root);
    EXPECT_EQ(GetDataFolder(), root + "Orvat Data\\");
    EXPECT_EQ(GetPresetsFolder(), root + "Orvat Presets\\");
    EXPECT_EQ(GetThemeFolder(), root + "Orvat Data\\Theme/");
    EXPECT_EQ(GetAmpsFolder(), root + "Orvat Amps\\");
    EXPECT_EQ(GetSpeakersFolder(), root + "Orvat Speakers\\");
    EXPECT_EQ(GetSettingsFile(), root + "Orvat Data\\userSettings.dat");
}
#endif

TEST(UserSettings, MissingFileIsWrittenWithTheDefaultThemeThenMerged) {
    TempDir tmp;
    const std::string path = tmp.Sub("Orvat Data/userSettings.dat");
    // The file holds a key on one line and its value on the next. As it does not exist yet, the
    // default theme joins the entry already in the map and both are written out, the missing
    // folder being created on the way.
    SettingsMap settings{{"keep", "1"}};
    ReadUserSettingsAtStart(settings, path);
    EXPECT_EQ(tmp.Get("Orvat Data/userSettings.dat"), "keep\n1\nui_theme\nDefault.txt\n");
    EXPECT_EQ(settings.at("ui_theme"), "Default.txt");

    tmp.Put("Orvat Data/userSettings.dat", "ui_size_percent\n150\nui_theme\nDark.txt\n");
    // Starting from an empty map shows that both values come from the file and that a stored theme
    // wins over the default.
    SettingsMap again;
    ReadUserSettingsAtStart(again, path);
    EXPECT_EQ(again, (SettingsMap{{"ui_size_percent", "150"}, {"ui_theme", "Dark.txt"}}));
}

TEST(UserSettings, UnwritableFolderIsNoFailure) {
    TempDir tmp;
    // An ordinary file stands where a parent folder is needed, so the settings file cannot be
    // created. The default theme must reach the map all the same.
    tmp.Put("blocker", "a file where the folder should be");
    SettingsMap settings;
    ReadUserSettingsAtStart(settings, tmp.Sub("blocker/Orvat Data/userSettings.dat"));
    EXPECT_EQ(settings.at("ui_theme"), "Default.txt");
}

// Whole percentages from 10 to 1000 count, and everything else falls back to 1.0: 5 and 1001 lie
// outside, and the long number must not wrap into the range. Parsing skips a leading blank and
// stops at the first character that is no digit, so "200x" gives 2.0.
TEST(UserSettings, EditorScaleFromSizeSetting) {
    struct Case {
        const char* text;
        float scale;
    };
    const Case cases[] = {
        {"150", 1.5f},  {"100", 1.0f},  {"10", 0.1f},   {"1000", 10.0f},
        {"1001", 1.0f}, {"5", 1.0f},    {"abc", 1.0f},  {"", 1.0f},
        {"-150", 1.0f}, {"200x", 2.0f}, {" 120", 1.2f}, {"99999999999999999999", 1.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(EditorScaleFromSetting(c.text), c.scale) << c.text;
    // The editor's window at 150 percent.
    EXPECT_EQ(static_cast<int>(644 * EditorScaleFromSetting("150")), 966);
    EXPECT_EQ(static_cast<int>(486 * EditorScaleFromSetting("150")), 729);
}

TEST(UserSettings, SizePercentReadsTheSameUnderACommaLocale) {
    ScopedCommaLocale comma;
    // The test needs a locale with a decimal comma installed on the machine; without one it is
    // skipped instead of passing unproven.
    if (!comma.Active()) GTEST_SKIP() << comma.Why();
    EXPECT_FLOAT_EQ(EditorScaleFromSetting("150"), 1.5f);
    EXPECT_FLOAT_EQ(EditorScaleFromSetting("125"), 1.25f);
}

TEST(ProductInfo, LinesForTheBlockStatistics) {
    // Equal smallest and largest block sizes print as one number, and the sample rate is cut, not
    // rounded: 48000.7 gives 48000.
    ProductInfoFacts facts{"/usr/bin/host", "Linux 6.1.0", 512, 512, 48000.7f, 2};
    EXPECT_EQ(BuildProductInfo(facts),
              "(hit ctrl+c to copy this)\r\n\r\nProduct: Orvat\r\nVersion: 1.0.0\r\n"
              "Format: VST3\r\nArch: x86-64\r\nHost: /usr/bin/host\r\nOS: Linux 6.1.0\r\n"
              "Buffersize: 512\r\nSamplerate: 48000\r\nChannels: 2\r\n");
    // Once the two sizes differ, they print as a range.
    facts.minBlock = 256;
    EXPECT_NE(BuildProductInfo(facts).find("\r\nBuffersize: 256 - 512\r\n"), std::string::npos);
    // Start values from before any block was seen print as they stand: 0x20000000 is 536870912,
    // and -1 remains -1.
    const ProductInfoFacts initial{"", "Linux x", 0x20000000, -1, 0.0f, -1};
    const std::string text = BuildProductInfo(initial);
    EXPECT_NE(text.find("\r\nBuffersize: 536870912 - -1\r\nSamplerate: 0\r\nChannels: -1\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("\r\nHost: \r\n"), std::string::npos);
}

#ifndef _WIN32
TEST(ProductInfo, HostPathAndSystemOfThisProcess) {
    const std::string exe = GetHostExecutablePath();
    EXPECT_EQ(exe.front(), '/');
    EXPECT_TRUE(FileExists(exe));
    EXPECT_EQ(GetOsVersionText().rfind("Linux ", 0), 0u);
    // "Linux " has six characters, so a longer text proves that a release follows it.
    EXPECT_GT(GetOsVersionText().size(), 6u);
}
#endif

#ifdef _WIN32
TEST(ProductInfo, HostPathAndSystemOfThisProcess) {
    const std::string exe = GetHostExecutablePath();
    EXPECT_TRUE(FileExists(exe)) << exe;
    // The running program is the test itself, so this must match the name of the built executable;
    // renaming the target means changing it here.
    const std::string name = "orvat_plugin_data_tests.exe";
    // Without this check a shorter path would make the subtraction below wrap around.
    ASSERT_GE(exe.size(), name.size());
    EXPECT_EQ(exe.substr(exe.size() - name.size()), name);
    // The version the system keeps in the page it shares with every process
    // (its layout is fixed): the real one, not the one it tells programs
    // without a manifest.
    const auto* shared = reinterpret_cast<const volatile unsigned long*>(0x7FFE026C);
    // An unsigned long has 32 bits on Windows, so the second element is the minor version right
    // behind the major one.
    EXPECT_EQ(GetOsVersionText(),
              "Windows " + std::to_string(shared[0]) + "." + std::to_string(shared[1]));
}
#endif

class StartPresetChoice : public ::testing::Test {
protected:
    // Runs the choice with a loader that succeeds for the accepted names alone, and returns the
    // paths tried, in order, relative to the preset folder. The + 1 skips the slash after the
    // folder name.
    std::vector<std::string> Run(std::vector<std::string> accepted) {
        std::vector<std::string> tried;
        LoadStartPreset(tmp.Sub("Presets") + "/", [&](const std::string& path) {
            tried.push_back(path.substr(tmp.Sub("Presets").size() + 1));
            for (const std::string& a : accepted)
                if (tried.back() == a) return true;
            return false;
        });
        return tried;
    }
    TempDir tmp;
};

TEST_F(StartPresetChoice, FirstCompleteFileNamedStart) {
    tmp.Put("Presets/Bass.orvat", "x");
    tmp.Put("Presets/start here.orvat", "x");
    // Bass.orvat comes first by name but is never tried, because the start file is accepted at
    // once.
    EXPECT_EQ(Run({"start here.orvat"}), (std::vector<std::string>{"start here.orvat"}));
}

// "start" is looked for in the whole relative path and in either case, so the folder MyStart
// qualifies its file. The list holds one file, hence the random pick can only name the same one
// again.
TEST_F(StartPresetChoice, FolderNamesCountAndFailedStartsFallBackToRandom) {
    tmp.Put("Presets/MyStart/a.orvat", "x");
    const std::vector<std::string> tried = Run({});
    // The one "start" candidate fails; then one random pick from the list.
    ASSERT_EQ(tried.size(), 2u);
    EXPECT_EQ(tried[0], "MyStart/a.orvat");
    EXPECT_EQ(tried[1], "MyStart/a.orvat");
}

TEST_F(StartPresetChoice, WithoutStartOneRandomFileAndEmptyFolderNothing) {
    EXPECT_TRUE(Run({}).empty()); // missing folder
    tmp.Put("Presets/Bass.orvat", "x");
    tmp.Put("Presets/Lead.orvat", "x");
    tmp.Put("Presets/.Start.orvat", "x"); // hidden: never listed
    SeedRand(1);
    const std::vector<std::string> tried = Run({});
    // No visible name contains "start", so there is a single random attempt, and its failure is
    // not followed by another. Had the hidden file been listed, it would have been tried first.
    ASSERT_EQ(tried.size(), 1u);
    EXPECT_TRUE(tried[0] == "Bass.orvat" || tried[0] == "Lead.orvat") << tried[0];
}

} // namespace
