/*
 * Checks the settings format, in which a key line is followed by its value line, by loading text
 * into a SettingsMap, saving maps and comparing the exact bytes. Loading merges into the map it is
 * given, so the tests start from an empty map unless merging is the point. The last two tests
 * cover the clock behind SecondsSinceLoad, first as it runs and then with a scripted source.
 */
#include "core/util/KeyValueFile.h"

#include "core/util/Clock.h"
#include "platform/clock/ClockSource.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

TEST(KeyValueFile, RoundTripIsByteExact) {
    TempDir tmp;
    const std::string text = "ui_size_percent\n150\nui_theme\nDefault.txt\n";
    tmp.Put("userSettings.dat", text);
    SettingsMap map;
    EXPECT_TRUE(LoadKeyValueFile(tmp.Sub("userSettings.dat").c_str(), map));
    EXPECT_EQ(map, (SettingsMap{{"ui_size_percent", "150"}, {"ui_theme", "Default.txt"}}));

    // The folder "again" does not exist yet, so saving has to create it.
    ASSERT_TRUE(SaveKeyValueFile(tmp.Sub("again/userSettings.dat").c_str(), map));
    EXPECT_EQ(tmp.Get("again/userSettings.dat"), text);
}

TEST(KeyValueFile, PairsLinesAfterDroppingEmptyOnes) {
    struct Case {
        const char* text;
        SettingsMap expected;
    };
    // In the second case alpha, beta and gamma remain once the empty line is dropped; alpha takes
    // beta as its value and gamma is left without one.
    const Case cases[] = {
        {"a\nb\nc\n", {{"a", "b"}}},                     // an unpaired last line is ignored
        {"alpha\n\nbeta\ngamma\n", {{"alpha", "beta"}}}, // an empty line shifts the pairing
        {"k\r\nv\r\n", {{"k\r", "v\r"}}},                // a carriage return is no line end
        {"", {}},
    };
    for (const Case& c : cases) {
        TempDir tmp;
        tmp.Put("s.dat", c.text);
        SettingsMap map;
        EXPECT_TRUE(LoadKeyValueFile(tmp.Sub("s.dat").c_str(), map));
        EXPECT_EQ(map, c.expected) << c.text;
    }
}

TEST(KeyValueFile, EntriesThatCannotBeReadBackAreLeftOutOfTheFile) {
    TempDir tmp;
    const SettingsMap map{{"a", "1"}, {"b", "x\ny"}, {"c", ""}, {"d\ne", "2"}, {"z", "3"}};
    // An empty value or a line break would shift the pairs after it: with c written out, the lines
    // c, z and 3 would load as c = z.
    ASSERT_TRUE(SaveKeyValueFile(tmp.Sub("s.dat").c_str(), map));
    EXPECT_EQ(tmp.Get("s.dat"), "a\n1\nz\n3\n");
    SettingsMap back;
    LoadKeyValueFile(tmp.Sub("s.dat").c_str(), back);
    EXPECT_EQ(back, (SettingsMap{{"a", "1"}, {"z", "3"}}));
}

TEST(KeyValueFile, MergesIntoTheMapAndToleratesAMissingFile) {
    TempDir tmp;
    tmp.Put("s.dat", "ui_theme\nDark.txt\n");
    SettingsMap map{{"x", "1"}, {"ui_theme", "Default.txt"}};
    EXPECT_TRUE(LoadKeyValueFile(tmp.Sub("s.dat").c_str(), map));
    EXPECT_EQ(map, (SettingsMap{{"x", "1"}, {"ui_theme", "Dark.txt"}}));
    // A missing file counts as success and changes nothing.
    EXPECT_TRUE(LoadKeyValueFile(tmp.Sub("missing.dat").c_str(), map));
    EXPECT_EQ(map.size(), 2u);
}

TEST(Clock, SecondsSinceLoadNeverGoesBack) {
    double last = SecondsSinceLoad();
    EXPECT_GE(last, 0.0);
    for (int i = 0; i < 1000; ++i) {
        const double now = SecondsSinceLoad();
        ASSERT_GE(now, last);
        last = now;
    }
}

TEST(Clock, AScriptedSourceIsWhatSecondsSinceLoadReadsWhileInstalled) {
    struct Script {
        double t = 42.5;
    } script;
    // The source keeps only a pointer to script, so script has to outlive the scope, and a change
    // to t shows at the next reading.
    const platform::ClockSource source{
        [](const void* s) { return static_cast<const Script*>(s)->t; }, &script};
    {
        platform::ScopedClockSource scope(&source);
        EXPECT_DOUBLE_EQ(SecondsSinceLoad(), 42.5);
        script.t = 43.0;
        EXPECT_DOUBLE_EQ(SecondsSinceLoad(), 43.0);
    }
    EXPECT_FALSE(platform::ClockIsScripted());
    EXPECT_LT(SecondsSinceLoad(), 1e6);
}
