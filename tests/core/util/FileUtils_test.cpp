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

std::set<std::string> AsSet(const std::vector<std::string>& v) {
    return {v.begin(), v.end()};
}

std::string Native(std::string path, char separator) {
    std::replace(path.begin(), path.end(), '/', separator);
    return path;
}

} // namespace

TEST(FileUtils, WriteCreatesMissingFoldersWhateverTheSeparators) {
    TempDir tmp;
    const std::string base = tmp.path().generic_string();
    const std::string paths[] = {base + "/a/b/slash.orvat", base + "\\c\\d\\back.orvat",
                                 base + "/e\\f/mixed.orvat"};
    for (const std::string& path : paths) {
        ASSERT_TRUE(WriteStringToFile("content", path)) << path;
        EXPECT_TRUE(FileExists(path)) << path;
        EXPECT_EQ(ReadFileToString(path), "content") << path;
    }
#ifndef _WIN32
    // On Linux a backslash is a separator too, so these are real folders.
    EXPECT_TRUE(std::filesystem::is_directory(tmp.path() / "c" / "d"));
    EXPECT_TRUE(std::filesystem::is_directory(tmp.path() / "e" / "f"));
#endif
}

TEST(FileUtils, WriteReplacesAnExistingFileAndLeavesNoTemporaries) {
    TempDir tmp;
    const std::string path = tmp.Sub("settings.dat");
    ASSERT_TRUE(WriteStringToFile("a much longer first version", path));
    ASSERT_TRUE(WriteStringToFile("short", path));
    EXPECT_EQ(ReadFileToString(path), "short");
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
    EXPECT_FALSE(WriteStringToFile("new", tmp.Sub("blocked/inner/file.orvat")));
    // Writing a path that names a folder fails and harms nothing.
    EXPECT_FALSE(WriteStringToFile("new", tmp.path().generic_string()));
    EXPECT_EQ(ReadFileToString(path), "old");
}

TEST(FileUtils, WriteWithoutFolderCreationFailsOnMissingFolders) {
    TempDir tmp;
    const std::string path = tmp.Sub("missing/file.bin");
    EXPECT_FALSE(WriteBytesToFile("abc", 3, path.c_str(), false));
    EXPECT_FALSE(FileExists(path));
    EXPECT_TRUE(WriteBytesToFile("abc", 3, path.c_str(), true));
    EXPECT_EQ(ReadFileBytes(path.c_str()), std::vector<char>({'a', 'b', 'c'}));
}

TEST(FileUtils, ReadingMissingFilesAndBinaryContent) {
    TempDir tmp;
    EXPECT_TRUE(ReadFileToString(tmp.Sub("nothing-here")).empty());
    EXPECT_TRUE(ReadFileBytes(tmp.Sub("nothing-here").c_str()).empty());
    EXPECT_FALSE(FileExists(tmp.Sub("nothing-here")));
    EXPECT_FALSE(FileExists(tmp.path().generic_string())); // a folder is not a file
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
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "A.txt");
    EXPECT_FALSE(entries[0].isDir);
    EXPECT_EQ(entries[1].name, "b.txt");
    EXPECT_EQ(entries[2].name, "c");
    EXPECT_TRUE(entries[2].isDir);
    EXPECT_TRUE(ListDirectory(tmp.Sub("no-such-folder")).empty());
}

TEST(FileUtils, ScanDirectoryRecursiveListsFilesBelowWithSlashes) {
    TempDir tmp;
    tmp.Put("x.orvat", "");
    tmp.Put("Live/y.orvat", "");
    tmp.Put("Live/Deep/z.orvat", "");
    tmp.Put(".z.orvat", "");
    tmp.Put(".git/config", "");
    const std::set<std::string> expected = {"x.orvat", "Live/y.orvat", "Live/Deep/z.orvat"};
    EXPECT_EQ(AsSet(ScanDirectoryRecursive(tmp.path().generic_string())), expected);
    // The start folder may end in either separator, or in none.
    EXPECT_EQ(AsSet(ScanDirectoryRecursive(tmp.path().generic_string() + "/")), expected);
    EXPECT_EQ(AsSet(ScanDirectoryRecursive(Native(tmp.path().generic_string(), '\\') + "\\")),
              expected);

    DirScanOptions shallow;
    shallow.depth = 1;
    EXPECT_EQ(AsSet(ScanDirectoryRecursive(tmp.path().generic_string(), shallow)),
              (std::set<std::string>{"x.orvat", "Live/y.orvat"}));
    shallow.depth = 0;
    EXPECT_EQ(AsSet(ScanDirectoryRecursive(tmp.path().generic_string(), shallow)),
              (std::set<std::string>{"x.orvat"}));
}

TEST(FileUtils, DirEntryOrder) {
    struct Case {
        const char* a;
        const char* b;
        bool aFirst;
    };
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
        EXPECT_EQ(DirEntryLessNoCase({c.a, false}, {c.b, false}), c.aFirst) << c.a << " " << c.b;
    }
}

TEST(FileUtils, FilesAboveTheWholeFileLimitAreRefused) {
    TempDir tmp;
    tmp.Put("limit.bin", "");
    tmp.Put("over.bin", "");
    // Sparse files: their size costs no disk space.
    std::filesystem::resize_file(tmp.path() / "limit.bin", kMaxWholeFileBytes);
    std::filesystem::resize_file(tmp.path() / "over.bin", kMaxWholeFileBytes + 1);
    EXPECT_EQ(ReadFileBytes(tmp.Sub("limit.bin").c_str()).size(),
              static_cast<size_t>(kMaxWholeFileBytes));
    EXPECT_TRUE(ReadFileBytes(tmp.Sub("over.bin").c_str()).empty());
    EXPECT_TRUE(ReadFileToString(tmp.Sub("over.bin")).empty());
}

#ifndef _WIN32
TEST(FileUtils, NamedPipesReadAsMissingAndAreNotListedWithoutWaiting) {
    TempDir tmp;
    tmp.Put("real.txt", "x");
    tmp.Put("sub/real.orvat", "x");
    const std::string pipe = tmp.Sub("pipe.txt");
    ASSERT_TRUE(MakeFifo(pipe));
    ASSERT_TRUE(MakeFifo(tmp.Sub("sub/pipe.orvat")));
    std::filesystem::create_symlink(pipe, tmp.path() / "link-to-pipe.txt");

    for (const std::string& path : {pipe, tmp.Sub("link-to-pipe.txt")}) {
        bool exists = true;
        std::vector<char> bytes{'?'};
        SettingsMap settings{{"kept", "1"}};
        EXPECT_FALSE(OpensOnlyWithHelp({path}, [&] { exists = FileExists(path); })) << path;
        EXPECT_FALSE(OpensOnlyWithHelp({path}, [&] { bytes = ReadFileBytes(path.c_str()); }));
        EXPECT_FALSE(OpensOnlyWithHelp({path}, [&] { LoadKeyValueFile(path.c_str(), settings); }));
        EXPECT_FALSE(exists);
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(settings, (SettingsMap{{"kept", "1"}}));
    }

    const std::vector<DirEntry> entries = ListDirectory(tmp.path().generic_string());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "real.txt");
    EXPECT_EQ(entries[1].name, "sub");
    EXPECT_EQ(AsSet(ScanDirectoryRecursive(tmp.path().generic_string())),
              (std::set<std::string>{"real.txt", "sub/real.orvat"}));
}

TEST(FileUtils, ScanDirectoryRecursiveDoesNotFollowLinksBackUpTheTree) {
    TempDir tmp;
    tmp.Put("top.orvat", "");
    tmp.Put("Live/set.orvat", "");
    tmp.Put("Other/x.orvat", "");
    std::filesystem::create_directory_symlink(tmp.path(), tmp.path() / "Live" / "up");
    std::filesystem::create_directory_symlink(tmp.path(), tmp.path() / "Live" / "again");
    std::filesystem::create_directory_symlink(tmp.path() / "Other", tmp.path() / "Live" / "side");
    EXPECT_EQ(AsSet(ScanDirectoryRecursive(tmp.path().generic_string())),
              (std::set<std::string>{"top.orvat", "Live/set.orvat", "Other/x.orvat",
                                     "Live/side/x.orvat"}));
}
#endif
