#pragma once
// Whole-file reading and writing, and folder listings. Synchronous, on the
// calling thread; callers use them from the user-interface thread only.
// Files are read and written whole. Reading takes regular files only (a named
// pipe, device or socket reads as missing and is never waited on) of at most
// kMaxWholeFileBytes: presets, designs, themes and settings are small, and a
// larger file is refused before anything of it is read.

#include "platform/file/FileIO.h"

#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

#include <cstdint>

// The largest file that the whole-file read takes: the largest state chunk
// that the plug-in accepts from a host.
constexpr int64_t kMaxWholeFileBytes = int64_t(64) << 20;

struct DirScanOptions {
    int depth = 999;          // folder levels ScanDirectoryRecursive descends into
    bool skipDotNames = true; // ListDirectory leaves out names beginning with '.'
    bool sortByName = true;   // ListDirectory sorts with DirEntryLessNoCase

    // The options for the next level down.
    DirScanOptions Descend() const {
        DirScanOptions next = *this;
        --next.depth;
        return next;
    }
};

struct DirEntry {
    std::string name; // UTF-8, no folder part
    bool isDir = false;
};

// Whether the path names a regular file that can be opened for reading.
bool FileExists(std::string path);
// What a path names (links followed).
enum class PathKind { Missing, File, Folder, Other };
PathKind GetPathKind(std::string path);
// The size in bytes of the regular file at path (links followed), from the
// file system's record alone: nothing is read. -1 when it is no such file.
int64_t GetFileSize(std::string path);
// The UTF-8 path of the loaded module (the plug-in inside its bundle, or the
// program); empty when the system does not say.
std::string GetModuleFilePath();
// The whole file; empty when it cannot be opened, is no regular file or is
// larger than kMaxWholeFileBytes.
std::vector<char> ReadFileBytes(const char* path);
// The same bytes as a string (NUL bytes kept); empty for a missing file.
std::string ReadFileToString(std::string path);

// Replaces the file with `size` bytes of `data`. When the file cannot be
// opened and `createDirs` is set, creates the missing folders and tries once
// more. The old file stays untouched unless every byte reached the disk.
// When it fails and `error` is given, *error is why, as the system reported
// it (a full disk, a name too long, no permission).
bool WriteBytesToFile(const void* data, int size, const char* path, bool createDirs,
                      std::error_code* error = nullptr);
// WriteBytesToFile of a string's bytes, with the folder creation.
bool WriteStringToFile(std::string content, std::string path);
// Creates every missing folder of the text before the path's last separator
// ('/', and on Windows '\\' as well).
// Throws std::filesystem::filesystem_error when a folder cannot be created.
void CreateParentDirectories(std::string path);

// Whether the folder dir + child (child relative, ending in '/') is one of the
// folders from dir down to it, that is dir itself or a folder on the way: a link
// back up the tree, which would make a walk that follows it multiply at every
// level. Also true when dir + child cannot be resolved (it cannot be walked).
bool LeadsBackUp(const std::string& dir, const std::string& child);

// The folders that a recursive walk is inside, from its start folder down, by
// their (device, inode) identities. A walk enters a folder only when Enter
// says so and leaves it with Leave: a folder already on the path (a link back
// up the tree) is refused, in one identity query whatever the depth, where
// LeadsBackUp resolves every folder on the way.
class FolderWalkGuard {
public:
    // False (and nothing entered) when the folder is already on the path or
    // cannot be identified (it cannot be walked either).
    bool Enter(const std::string& folder);
    // Leaves the folder entered last.
    void Leave();

private:
    struct Hash {
        size_t operator()(const FileIdentity& id) const;
    };
    std::unordered_set<FileIdentity, Hash> mInside;
    std::vector<FileIdentity> mPath;
};

// One level of `dir`, regular files and folders (other entries, named pipes
// say, are left out); empty when it cannot be scanned.
std::vector<DirEntry> ListDirectory(std::string dir, DirScanOptions options = {});
// Every regular file below `dir` as a relative path ("sub/name.ext"), depth
// first, in the file system's order. Names beginning with '.' are never listed
// or entered.
std::vector<std::string> ScanDirectoryRecursive(std::string dir, DirScanOptions options = {});
// One level of ScanDirectoryRecursive: scans dir + prefix, appending to `out`.
void ScanDirectoryLevel(std::string dir, std::vector<std::string>& out, DirScanOptions options,
                        std::string prefix);
// Name order with the ASCII letters folded to upper case and every byte taken
// as signed, so UTF-8 sequences sort before ASCII; a prefix sorts first.
bool DirEntryLessNoCase(const DirEntry& a, const DirEntry& b);
