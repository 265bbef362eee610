/*
 * Checks the string helpers with small tables and single calls: cutting file names and extensions,
 * splitting text and matching patterns. The file name cases differ by platform, because a
 * backslash separates folders only on Windows.
 */
#include "core/util/StringUtils.h"

#include <gtest/gtest.h>

using Pieces = std::vector<std::string>;

TEST(StringUtils, FileNameAndExtension) {
    struct Case {
        const char* path;
        const char* fileName;
    };
    const Case cases[] = {
#ifdef _WIN32
        {"C:\\Data/Presets\\Live/song.orvat", "song.orvat"},
        {"\\x", "x"},
        {"C:\\Data\\", "Data\\"},
#else
        // On Linux a backslash is a letter of the name.
        {"/home/u/Presets/AC\\DC.orvat", "AC\\DC.orvat"},
        {"\\x", "\\x"},
        {"a/b\\", "b\\"},
#endif
        {"a/b/", "b/"},
        {"plain.amp", "plain.amp"},
        {"/", "/"},
        {"", ""},
    };
    // A separator at the very end does not count as a split point: "a/b/" gives "b/", not an empty
    // name.
    for (const Case& c : cases) EXPECT_EQ(GetFileName(c.path), c.fileName) << c.path;

    EXPECT_EQ(RemoveExtension("c.tar.gz"), "c.tar");
    EXPECT_EQ(RemoveExtension("noext"), "noext");
    EXPECT_EQ(RemoveExtension("dir.v2/file"), "dir"); // the last '.', wherever it stands
    // The flag keeps the separator with the returned part, at its end here and at its start in the
    // " Cutoff" case below.
    EXPECT_EQ(SubstringBeforeLast("a.b.c", '.', true), "a.b.");
    EXPECT_EQ(SubstringAfterLast("Filter Low Cutoff", ' ', false), "Cutoff");
    EXPECT_EQ(SubstringAfterLast("Filter Low Cutoff", ' ', true), " Cutoff");
    EXPECT_EQ(SubstringAfterLast("Drive", ' ', false), "Drive");
}

TEST(StringUtils, SplitKeepsOrDropsEmptyPieces) {
    EXPECT_EQ(SplitString("a=b=c", "="), (Pieces{"a", "b", "c"}));
    EXPECT_EQ(SplitString("a||b", "|"), (Pieces{"a", "", "b"}));
    EXPECT_EQ(SplitString("a|", "|"), (Pieces{"a", ""}));
    // SplitString gives one piece more than the separators it finds, so empty text gives one empty
    // piece, where SplitStringByChar gives none.
    EXPECT_EQ(SplitString("", "|"), (Pieces{""}));
    // The separator is matched as a whole, so the single colon in "b:c" stays.
    EXPECT_EQ(SplitString("a::b:c", "::"), (Pieces{"a", "b:c"}));

    EXPECT_EQ(SplitStringByChar("a,,b,", ','), (Pieces{"a", "b"}));
    EXPECT_EQ(SplitStringByChar("\n\nkey\n\nvalue", '\n'), (Pieces{"key", "value"}));
    EXPECT_TRUE(SplitStringByChar("", ',').empty());
}

TEST(StringUtils, MatchString) {
    struct Case {
        const char* s;
        const char* pattern;
        int mode;
        bool ignoreCase;
        bool expected;
    };
    // Mode 0 looks at the start, 1 at the end and 2 anywhere. An unknown mode such as 7 acts like
    // 2, which finds the b in "abc".
    const Case cases[] = {
        {"Start.orvat", "start", 0, true, true},
        {"Start.orvat", "start", 0, false, false},
        {"x", "", 1, false, true},
        {"ab", "abc", 2, false, false},
        {"song.ORVAT", ".orvat", 1, true, true},
        {"my start preset", "START", 2, true, true},
        {"abc", "b", 0, false, false},
        {"abc", "b", 7, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchString(c.s, c.pattern, c.mode, c.ignoreCase), c.expected)
            << c.s << " / " << c.pattern << " mode " << c.mode;
}
