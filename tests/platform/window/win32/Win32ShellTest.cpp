/*
 * Checks the shell helpers: the argument text built for Explorer, the false result on failure, and
 * the conversion between UTF-8 and wide strings.
 */
#include "platform/window/win32/Win32Shell.h"

#include <gtest/gtest.h>

namespace {

using platform::window::ExplorerArguments;

TEST(Win32Shell, ExplorerGetsTheFolderOrSelectsTheFileQuoted) {
    struct Case {
        const char* path;
        bool select;
        const wchar_t* args;
    } cases[] = {
        {"C:\\ProgramData\\Brellin42\\Orvat Presets\\", false,
         L"\"C:\\ProgramData\\Brellin42\\Orvat Presets\""},
        {"C:/ProgramData/Brellin42/Orvat Data/Theme/", false,
         L"\"C:\\ProgramData\\Brellin42\\Orvat Data\\Theme\""},
        {"C:\\a, b\\Warm.orvat", true, L"/select,\"C:\\a, b\\Warm.orvat\""},
        {"C:\\", false, L"\"C:\\\""},
        {"C:\\Gr\xC3\xBC\xC3\x9F"
         "e",
         false, L"\"C:\\Gr\u00FC\u00DFe\""},
    };
    for (const Case& c : cases) EXPECT_EQ(ExplorerArguments(c.path, c.select), c.args) << c.path;
}

TEST(Win32Shell, FailuresAreReportedNotHidden) {
    EXPECT_FALSE(platform::window::ShellOpen(""));
    EXPECT_FALSE(platform::window::ShellOpen("C:\\no such folder\\manual.html"));
    EXPECT_FALSE(platform::window::ShellOpen("\xFF\xFE not UTF-8"));
    EXPECT_FALSE(platform::window::RevealInExplorer("", false));
}

// A lone C3 opens a two-byte sequence that never ends, so the whole result is empty.
TEST(Win32Shell, TextsConvertBothWaysAndRefuseBrokenInput) {
    const std::string utf8 = "S\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80";
    EXPECT_EQ(platform::window::Widen(utf8), L"S\u00FC\u00DF \U0001F600");
    EXPECT_EQ(platform::window::Narrow(platform::window::Widen(utf8)), utf8);
    EXPECT_EQ(platform::window::Widen("\xC3"), L"");
}

} // namespace
