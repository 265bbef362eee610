/*
 * Runs the file helpers against the real file system: apart from the pure ordering check, each
 * test fills a fresh TempDir, calls the helpers on it and compares the outcome with known bytes,
 * names or error codes. Expected results often come from std::filesystem or the folder object
 * rather than from the helpers, so a mistake shared by a write and a read still shows. Listings
 * are compared as sets unless their order is part of the check. Link and named pipe tests are
 * built only off Windows, those for backslash separators and device names only on Windows. No test
 * relies on files another has left.
 */
#include "core/util/FileUtils.h"

#include "tests/support/TempDir.h"

#ifndef _WIN32
#include "core/util/KeyValueFile.h"
#include "tests/support/FifoGuard.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Drops order and repeats, so a file listed twice looks the same as one listed once. A check that
// cares about either has to compare the vector itself.
std::set<std::string> AsSet(const std::vector<std::string>& v) {
    return {v.begin(), v.end()};
}

#ifdef _WIN32
// Takes the path by value and changes the copy. Only forward slashes are swapped, so backslashes
// already in the path stay.
std::string Native(std::string path, char separator) {
    std::replace(path.begin(), path.end(), '/', separator);
    return path;
}
#endif

} // namespace

TEST(FileUtils, WriteCreatesMissingFoldersWhateverTheSeparators) {
    TempDir tmp;
    // generic_string gives forward slashes on Windows too, so the separators under test are just
    // the ones added below.
    const std::string base = tmp.path().generic_string();
#ifdef _WIN32
    // One path with slashes, one with backslashes after the base and one with both, so folder
    // creation has to split at either character.
    const std::string paths[] = {base + "/a/b/slash.orvat", base + "\\c\\d\\back.orvat",
                                 base + "/e\\f/mixed.orvat"};
#else
    const std::string paths[] = {base + "/a/b/slash.orvat"};
#endif
    for (const std::string& path : paths) {
        // An assertion, since the checks after it mean nothing without a written file.
        ASSERT_TRUE(WriteStringToFile("content", path)) << path;
        EXPECT_TRUE(FileExists(path)) << path;
        EXPECT_EQ(ReadFileToString(path), "content") << path;
    }
#ifdef _WIN32
    EXPECT_TRUE(std::filesystem::is_directory(tmp.path() / "c" / "d"));
    EXPECT_TRUE(std::filesystem::is_directory(tmp.path() / "e" / "f"));
#endif
}

// Names at the system's length limit, names with a backslash (a letter on
// Linux, a separator on Windows), and names beyond ASCII: each saves, is
// listed under its own name and reads back.
TEST(FileUtils, NamesAtTheLimitAndWithBackslashesSaveListAndLoad) {
    TempDir tmp;
    const std::string folder = tmp.path().generic_string() + "/Presets/";
    // With 252 bytes used, a system that limits names to 255 bytes leaves room for three more. A
    // temporary file named by adding a longer suffix to this name would be refused.
    std::string cjk; // 82 letters of three bytes: 246 bytes, 252 with ".orvat"
    for (int i = 0; i < 82; ++i) cjk += "\xe9\x9f\xb3";
    struct Case {
        std::string name;   // as written, below the folder
        std::string listed; // as ScanDirectoryRecursive gives it
    } cases[] = {
        {cjk + ".orvat", cjk + ".orvat"},
#ifdef _WIN32
        {"AC\\DC.orvat", "AC/DC.orvat"},
#else
        {std::string(249, 'n') + ".orvat", std::string(249, 'n') + ".orvat"}, // 255 bytes
        {"AC\\DC.orvat", "AC\\DC.orvat"},
#endif
    };
    std::set<std::string> expected;
    for (const Case& c : cases) {
        std::error_code error;
        const std::string path = folder + c.name;
        // Presets does not exist yet, so the first case also needs the folder creation asked for
        // by the fourth argument. The content is the file's own name, so a write that landed in
        // the wrong file shows in the read below.
        EXPECT_TRUE(WriteBytesToFile(c.name.data(), int(c.name.size()), path.c_str(), true, &error))
            << c.listed << ": " << error.message();
        EXPECT_EQ(ReadFileToString(path), c.name) << c.listed;
        EXPECT_EQ(GetPathKind(path), PathKind::File) << c.listed;
        expected.insert(c.listed);
    }
    EXPECT_EQ(AsSet(ScanDirectoryRecursive(folder)), expected) << "and no temporary file left";
}

// A failed write says why in the system's own terms.
TEST(FileUtils, FailedWritesGiveTheSystemsReason) {
    TempDir tmp;
    // A plain file where the path file/inside.orvat needs a folder, which leads to the
    // not_a_directory case.
    tmp.Put("file", "x");
    struct Case {
        std::string path;
        std::errc expected;
    } cases[] = {
#ifndef _WIN32
        {tmp.Sub(std::string(256, 'n')), std::errc::filename_too_long},
        {tmp.Sub("file/inside.orvat"), std::errc::not_a_directory},
#endif
        {tmp.path().generic_string(), std::errc::is_a_directory},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a code left by the case before cannot satisfy this one.
        std::error_code error;
        EXPECT_FALSE(WriteBytesToFile("abc", 3, c.path.c_str(), true, &error)) << c.path;
        // Two error codes are equal only when both category and number match. The write therefore
        // has to report these failures in the generic category; the same number in the system
        // category would not pass.
        EXPECT_EQ(error, std::make_error_code(c.expected)) << c.path << ": " << error.message();
    }
#ifdef _WIN32
    // A name Windows refuses: its own reason, as GetLastError gives it.
    std::error_code error;
    EXPECT_FALSE(WriteBytesToFile("abc", 3, tmp.Sub("a?b.orvat").c_str(), true, &error));
    // Unlike the is_a_directory case above, this one is expected in the system category with the
    // raw Windows number.
    EXPECT_EQ(error, std::error_code(123, std::system_category())) // ERROR_INVALID_NAME
        << error.message();
#endif
}

TEST(FileUtils, WriteReplacesAnExistingFileAndLeavesNoTemporaries) {
    TempDir tmp;
    const std::string path = tmp.Sub("settings.dat");
    ASSERT_TRUE(WriteStringToFile("a much longer first version", path));
    // The second text is the shorter one on purpose. Writing it over the old bytes without cutting
    // the file would leave "shorth longer first version".
    ASSERT_TRUE(WriteStringToFile("short", path));
    EXPECT_EQ(ReadFileToString(path), "short");
    // directory_iterator also returns names that start with a dot, which ListDirectory skips, so a
    // hidden temporary file would be counted here. The default-constructed iterator marks the end.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(FileUtils, FailedWriteKeepsTheOldFile) {
    TempDir tmp;
    const std::string path = tmp.Sub("keep.orvat");
    ASSERT_TRUE(WriteStringToFile("old", path));
    // A folder where the file's parent folder should be: the write cannot happen.
    tmp.Put("blocked", "x");
    // "blocked" is a plain file, so no folder "inner" can be made below it even though
    // WriteStringToFile creates missing folders.
    EXPECT_FALSE(WriteStringToFile("new", tmp.Sub("blocked/inner/file.orvat")));
    // Writing a path that names a folder fails and harms nothing.
    EXPECT_FALSE(WriteStringToFile("new", tmp.path().generic_string()));
    // The file checked lies beside both failed targets: a failure must leave the other content of
    // the folder as it was.
    EXPECT_EQ(ReadFileToString(path), "old");
}

TEST(FileUtils, WriteWithoutFolderCreationFailsOnMissingFolders) {
    TempDir tmp;
    const std::string path = tmp.Sub("missing/file.bin");
    // The same path is written twice, and the folder creation argument is the only difference.
    // That pins the first failure on the missing parent and shows that the failed call did not
    // create it in passing.
    EXPECT_FALSE(WriteBytesToFile("abc", 3, path.c_str(), false));
    EXPECT_FALSE(FileExists(path));
    EXPECT_TRUE(WriteBytesToFile("abc", 3, path.c_str(), true));
    EXPECT_EQ(ReadFileBytes(path.c_str()), std::vector<char>({'a', 'b', 'c'}));
}

TEST(FileUtils, ReadingMissingFilesAndBinaryContent) {
    TempDir tmp;
    // A missing file reads as empty content. The result alone does not tell it from an empty file,
    // so a caller who needs to know has to ask FileExists.
    EXPECT_TRUE(ReadFileToString(tmp.Sub("nothing-here")).empty());
    EXPECT_TRUE(ReadFileBytes(tmp.Sub("nothing-here").c_str()).empty());
    EXPECT_FALSE(FileExists(tmp.Sub("nothing-here")));
    EXPECT_FALSE(FileExists(tmp.path().generic_string())); // a folder is not a file
    // The length is passed because construction from the bare literal would stop at the first null
    // byte and keep only "a".
    const std::string binary("a\0b\0\0c", 6);
    tmp.Put("bin", binary);
    EXPECT_EQ(ReadFileToString(tmp.Sub("bin")), binary);
}

TEST(FileUtils, ListDirectorySortsWithoutCaseAndSkipsDotNames) {
    TempDir tmp;
    tmp.Put("b.txt", "");
    tmp.Put("A.txt", "");
    tmp.Put(".hidden", "");
    tmp.Put("c/inner.txt", "");
    const std::vector<DirEntry> entries = ListDirectory(tmp.path().generic_string());
    // The folder holds four entries. The dot name is dropped and c counts once, as listing does
    // not go into folders, which leaves three. The assertion also guards the indexing below.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "A.txt");
    EXPECT_FALSE(entries[0].isDir);
    EXPECT_EQ(entries[1].name, "b.txt");
    EXPECT_EQ(entries[2].name, "c");
    EXPECT_TRUE(entries[2].isDir);
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(ListDirectory(tmp.Sub("no-such-folder")).empty());
}

TEST(FileUtils, ScanDirectoryRecursiveListsFilesBelowWithSlashes) {
    TempDir tmp;
    tmp.Put("x.orvat", "");
    tmp.Put("Live/y.orvat", "");
    tmp.Put("Live/Deep/z.orvat", "");
    tmp.Put(".z.orvat", "");
    tmp.Put(".git/config", "");
    // Names are relative to the start folder and joined with slashes. A leading dot hides a file,
    // and on a folder it hides all below it, so .git/config is missing although "config" has no
    // dot.
    const std::set<std::string> expected = {"x.orvat", "Live/y.orvat", "Live/Deep/z.orvat"};
    EXPECT_EQ(AsSet(ScanDirectoryRecursive(tmp.path().generic_string())), expected);
    // The start folder may end in either separator, or in none.
    EXPECT_EQ(AsSet(ScanDirectoryRecursive(tmp.path().generic_string() + "/")), expected);
#ifdef _WIN32
    // Backslashes go in, yet the same expected set applies: results use forward slashes whatever
    // the start folder was written with.
    EXPECT_EQ(AsSet(ScanDirectoryRecursive(Native(tmp.path().generic_string(), '\\') + "\\")),
              expected);
#endif

    DirScanOptions shallow;
    // Depth counts the folder levels entered below the start. At 1 the scan reaches Live/y.orvat
    // but not Live/Deep/z.orvat; at 0 it stays in the start folder.
    shallow.depth = 1;
    EXPECT_EQ(AsSet(ScanDirectoryRecursive(tmp.path().generic_string(), shallow)),
              (std::set<std::string>{"x.orvat", "Live/y.orvat"}));
    shallow.depth = 0;
    EXPECT_EQ(AsSet(ScanDirectoryRecursive(tmp.path().generic_string(), shallow)),
              (std::set<std::string>{"x.orvat"}));
}

// Names beyond ASCII are UTF-8 in our paths and must reach the system as the
// same letters (UTF-16 on Windows, never the ANSI code page), both ways.
TEST(FileUtils, NonAsciiNamesLoadSaveAndListAsUtf8) {
    TempDir tmp;
    // The literal is split because a hex escape takes in every hex digit after it: written in one
    // piece, the letter e would become part of \x9F.
    const std::string folder = "Gr\xC3\xBC\xC3\x9F"
                               "e \xE2\x98\x83";                             // "Grüße ☃"
    const std::string file = "S\xC3\xBC\xC3\x9F \xD0\x96\xE6\xBC\xA2.orvat"; // "Süß Ж漢.orvat"
    const std::string path = tmp.path().generic_string() + "/" + folder + "/" + file;
    ASSERT_TRUE(WriteStringToFile("content", path));
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(GetPathKind(tmp.path().generic_string() + "/" + folder), PathKind::Folder);
    EXPECT_EQ(ReadFileToString(path), "content");
    // The second write has to find and replace the existing file under the same non-ASCII name,
    // not create another beside it; the count of one entry below confirms that.
    ASSERT_TRUE(WriteStringToFile("replaced", path));
    EXPECT_EQ(ReadFileToString(path), "replaced");
    // The name on disk is the one the user sees.
    const auto u8 = [](const std::string& s) {
        // A path built from char text would be read in the ANSI code page on Windows, while
        // char8_t text is taken as UTF-8 everywhere. This keeps the check independent of the
        // helpers' own conversion.
        return std::filesystem::path(std::u8string(s.begin(), s.end()));
    };
    EXPECT_TRUE(std::filesystem::is_regular_file(tmp.path() / u8(folder) / u8(file)));
    const std::vector<DirEntry> top = ListDirectory(tmp.path().generic_string());
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].name, folder);
    EXPECT_TRUE(top[0].isDir);
    EXPECT_EQ(ScanDirectoryRecursive(tmp.path().generic_string()),
              (std::vector<std::string>{folder + "/" + file}));
}

TEST(FileUtils, DirEntryOrder) {
    struct Case {
        const char* a;
        const char* b;
        bool aFirst;
    };
    // The last case pins the direction of the folding. In upper case 'a' becomes 0x41, below '_'
    // at 0x5F, so "ax" comes first; folding to lower case would give 0x61 and turn the order
    // round. The 0xC3 case fits a comparison of signed chars, where that byte is -61 and 'Z' is
    // 90.
    const Case cases[] = {
        {"abc", "ABCD", true},  // a prefix sorts first
        {"ABCD", "abc", false}, //
        {"\xC3\xA9"
         "clair",
         "Zeta", true},            // bytes from 0x80 up sort before ASCII
        {"apple", "Banana", true}, // letters compare without case
        {"Same", "same", false},   // equal names: neither is less
        {"_x", "ax", false},       // folded to upper case: '_' (0x5F) after 'A'
    };
    for (const Case& c : cases) {
        // Both entries are marked as files, so only the names decide. Equal names must give false,
        // as std::sort needs a strict ordering.
        EXPECT_EQ(DirEntryLessNoCase({c.a, false}, {c.b, false}), c.aFirst) << c.a << " " << c.b;
    }
}

TEST(FileUtils, FilesAboveTheWholeFileLimitAreRefused) {
    TempDir tmp;
    tmp.Put("limit.bin", "");
    tmp.Put("over.bin", "");
    // Sparse files: their size costs no disk space.
    std::filesystem::resize_file(tmp.path() / "limit.bin", kMaxWholeFileBytes);
    // One byte above the limit, to pin the boundary: a file of exactly kMaxWholeFileBytes is still
    // read whole, so the test needs that much memory.
    std::filesystem::resize_file(tmp.path() / "over.bin", kMaxWholeFileBytes + 1);
    EXPECT_EQ(ReadFileBytes(tmp.Sub("limit.bin").c_str()).size(),
              static_cast<size_t>(kMaxWholeFileBytes));
    // A refused file gives the same empty result as a missing one.
    EXPECT_TRUE(ReadFileBytes(tmp.Sub("over.bin").c_str()).empty());
    EXPECT_TRUE(ReadFileToString(tmp.Sub("over.bin")).empty());
}

#ifdef _WIN32
// Windows has its devices under reserved names in every folder.
TEST(FileUtils, DevicesReadAsMissing) {
    TempDir tmp;
    // Reading the null device yields no bytes in any case, so FileExists is the check that tells a
    // device from a file here.
    for (const std::string& path : {std::string("NUL"), tmp.Sub("NUL")}) {
        EXPECT_FALSE(FileExists(path)) << path;
        EXPECT_TRUE(ReadFileBytes(path.c_str()).empty()) << path;
    }
}
#endif

#ifndef _WIN32
TEST(FileUtils, NamedPipesReadAsMissingAndAreNotListedWithoutWaiting) {
    TempDir tmp;
    tmp.Put("real.txt", "x");
    tmp.Put("sub/real.orvat", "x");
    const std::string pipe = tmp.Sub("pipe.txt");
    ASSERT_TRUE(MakeFifo(pipe));
    ASSERT_TRUE(MakeFifo(tmp.Sub("sub/pipe.orvat")));
    // What counts is the kind of the file a link leads to, so a link to a pipe has to be treated
    // like the pipe itself.
    std::filesystem::create_symlink(pipe, tmp.path() / "link-to-pipe.txt");

    for (const std::string& path : {pipe, tmp.Sub("link-to-pipe.txt")}) {
        // exists and bytes start with values the calls must change, so a call that did nothing
        // would fail below. settings starts with an entry because loading merges into the map and
        // must leave it alone here.
        bool exists = true;
        std::vector<char> bytes{'?'};
        SettingsMap settings{{"kept", "1"}};
        // Opening a pipe for reading normally waits until some process opens it for writing. A
        // helper that opened first and looked at the kind afterwards could hang, so each call runs
        // under the guard and is expected not to need its help.
        EXPECT_FALSE(OpensOnlyWithHelp({path}, [&] { exists = FileExists(path); })) << path;
        EXPECT_FALSE(OpensOnlyWithHelp({path}, [&] { bytes = ReadFileBytes(path.c_str()); }));
        EXPECT_FALSE(OpensOnlyWithHelp({path}, [&] { LoadKeyValueFile(path.c_str(), settings); }));
        EXPECT_FALSE(exists);
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(settings, (SettingsMap{{"kept", "1"}}));
    }

    const std::vector<DirEntry> entries = ListDirectory(tmp.path().generic_string());
    // Of the four names in the folder, the pipe and the link to it are left out.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "real.txt");
    EXPECT_EQ(entries[1].name, "sub");
    EXPECT_EQ(AsSet(ScanDirectoryRecursive(tmp.path().generic_string())),
              (std::set<std::string>{"real.txt", "sub/real.orvat"}));
}

TEST(FileUtils, WritingThroughALinkReplacesTheFileAtItsEndAndKeepsTheLink) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        bool relative;    // the link names its target relative to its own folder
        bool chained;     // a link to a link to the file
        bool targetThere; // the file at the end exists before the write
    };
    const Case cases[] = {
        {"relative", true, false, true},
        {"absolute", false, false, true},
        {"chain", true, true, true},
        {"dangling", true, false, false},
    };
    for (const Case& c : cases) {
        TempDir tmp;
        if (c.targetThere) tmp.Put("Real/preset.orvat", "old");
        // Needed for the dangling case, where Real would otherwise be missing and the link's
        // target would have no folder. A folder that already exists is left as it is.
        fs::create_directories(tmp.path() / "Real");
        fs::create_directories(tmp.path() / "Presets");
        const fs::path file = tmp.path() / "Real" / "preset.orvat";
        const fs::path link = tmp.path() / "Presets" / "link.orvat";
        // In a chain the first link is middle.orvat, which leads to the file, and link.orvat leads
        // to middle.orvat. Otherwise first is link.orvat itself.
        const fs::path first = c.chained ? tmp.path() / "Presets" / "middle.orvat" : link;
        // The system resolves a relative target from the folder of the link: ../Real/preset.orvat
        // leaves Presets and enters Real. Resolved from the working directory it would miss the
        // file.
        fs::create_symlink(c.relative ? fs::path("../Real/preset.orvat") : file, first);
        if (c.chained) fs::create_symlink("middle.orvat", link);

        ASSERT_TRUE(WriteStringToFile("new", link.generic_string())) << c.name;
        // symlink_status looks at the link itself; status would follow it and report a regular
        // file. A write that renamed its result over the link fails here.
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link))) << c.name;
        EXPECT_EQ(tmp.Get("Real/preset.orvat"), "new") << c.name;
        EXPECT_EQ(ReadFileToString(link.generic_string()), "new") << c.name;
        // No temporary file is left in either folder.
        EXPECT_EQ(
            std::distance(fs::directory_iterator(tmp.path() / "Real"), fs::directory_iterator()), 1)
            << c.name;
        // A chain leaves two links in Presets, the other cases one.
        EXPECT_EQ(
            std::distance(fs::directory_iterator(tmp.path() / "Presets"), fs::directory_iterator()),
            c.chained ? 2 : 1)
            << c.name;
    }
}

TEST(FileUtils, ScanDirectoryRecursiveWalksDeepTreesWholeAndStopsOnlyAtLinksBackUp) {
    // 250 levels with a file on each and, at the bottom, links back to the
    // top and to the middle; a link across to a folder off the path is followed.
    TempDir tmp;
    std::set<std::string> expected;
    std::string relative;
    for (int level = 0; level < 250; ++level) {
        tmp.Put(relative + "f.orvat", "");
        expected.insert(relative + "f.orvat");
        // Adds one folder per turn, so the last file lies 249 folders down. After the loop the
        // path names a 250th folder, which gets only the links.
        relative += "d/";
    }
    tmp.Put("side/s.orvat", "");
    expected.insert("side/s.orvat");
    const std::filesystem::path bottom = tmp.path() / std::filesystem::path(relative);
    std::filesystem::create_directories(bottom);
    std::filesystem::create_directory_symlink(tmp.path(), bottom / "top");
    std::filesystem::create_directory_symlink(tmp.path() / "d" / "d" / "d", bottom / "middle");
    std::filesystem::create_directory_symlink(tmp.path() / "side", bottom / "across");
    // The file in side is expected under both of its paths. Skipping every folder seen before
    // would lose one of them; only folders on the current way down may be refused.
    expected.insert(relative + "across/s.orvat");
    EXPECT_EQ(AsSet(ScanDirectoryRecursive(tmp.path().generic_string())), expected);
}

TEST(FileUtils, ScanDirectoryRecursiveDoesNotFollowLinksBackUpTheTree) {
    TempDir tmp;
    tmp.Put("top.orvat", "");
    tmp.Put("Live/set.orvat", "");
    tmp.Put("Other/x.orvat", "");
    std::filesystem::create_directory_symlink(tmp.path(), tmp.path() / "Live" / "up");
    std::filesystem::create_directory_symlink(tmp.path(), tmp.path() / "Live" / "again");
    std::filesystem::create_directory_symlink(tmp.path() / "Other", tmp.path() / "Live" / "side");
    // Other is no ancestor of Live, so its file also appears through side. The links up and again
    // both lead to the start folder and add nothing.
    EXPECT_EQ(AsSet(ScanDirectoryRecursive(tmp.path().generic_string())),
              (std::set<std::string>{"top.orvat", "Live/set.orvat", "Other/x.orvat",
                                     "Live/side/x.orvat"}));
}

// The guard a walk of its own (one ListDirectory level at a time) uses.
TEST(FileUtils, LeadsBackUpNamesLinksToAFolderOnTheWayDown) {
    TempDir tmp;
    tmp.Put("Live/Deep/set.orvat", "");
    tmp.Put("Other/x.orvat", "");
    std::filesystem::create_directory_symlink(tmp.path(), tmp.path() / "Live" / "Deep" / "top");
    std::filesystem::create_directory_symlink(tmp.path() / "Live",
                                              tmp.path() / "Live" / "Deep" / "mid");
    // A target of "." is the folder that holds the link, so Live/self is Live again.
    std::filesystem::create_directory_symlink(".", tmp.path() / "Live" / "self");
    std::filesystem::create_directory_symlink(tmp.path() / "Other", tmp.path() / "Live" / "side");
    const std::string dir = tmp.path().generic_string() + "/";
    struct Case {
        const char* child;
        bool backUp;
    } cases[] = {{"Live/", false},         {"Live/Deep/", false}, {"Live/Deep/top/", true},
                 {"Live/Deep/mid/", true}, {"Live/self/", true},  {"Live/side/", false},
                 {"Missing/", true}};
    // A child that does not exist answers true as well, so a walk that asks before going down does
    // not enter it.
    for (const Case& k : cases) EXPECT_EQ(LeadsBackUp(dir, k.child), k.backUp) << k.child;
}
#endif
