#pragma once
// Whole-file reading and writing and one-level folder scanning, the file layer
// under the core's file utilities. Paths are UTF-8 and may use '/' or '\\'.
//
// The reader opens regular files only: a named pipe, a device or a socket
// could block the caller for ever or never end, so it reads as missing.
//
// The writer never writes into the target file itself: it writes a temporary
// file of its own short name in the same folder and renames it over the
// target when closed, so an interrupted or failed write leaves the old file as
// it was, and a target whose name is as long as the system allows still saves. When the path is a
// link (or a chain of links), the file at its end is the target: the temporary file is written
// beside that file and renamed over it, so the link stays a link.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

// [any thread] A regular file opened for reading; anything else (a folder, a
// named pipe, a device) does not open, and opening never waits. Buffering and
// asynchronous options are accepted for the callers' sake; reads are plain
// buffered reads.
class WDL_FileRead {
public:
    explicit WDL_FileRead(const char* path, int allowAsync = 1, int bufferSize = 8192,
                          int bufferCount = 4, unsigned int mmapMinSize = 0,
                          unsigned int mmapMaxSize = 0);
    ~WDL_FileRead();
    WDL_FileRead(const WDL_FileRead&) = delete;
    WDL_FileRead& operator=(const WDL_FileRead&) = delete;

    bool IsOpen() const { return mFile != nullptr; }
    // Size in bytes, or -1 when the file is not open.
    int64_t GetSize() const { return mSize; }
    // Reads up to `length` bytes into `buffer`; returns the count read (0 at the end).
    int Read(void* buffer, int length);

private:
    std::FILE* mFile = nullptr;
    int64_t mSize = -1;
};

// [any thread] A file opened for writing, replacing any file of that name.
class WDL_FileWrite {
public:
    explicit WDL_FileWrite(const char* path, int allowAsync = 1, int bufferSize = 8192,
                           int minBuffers = 16, int maxBuffers = 16, bool append = false);
    // Closes (and so commits) the file if Close was not called.
    ~WDL_FileWrite();
    WDL_FileWrite(const WDL_FileWrite&) = delete;
    WDL_FileWrite& operator=(const WDL_FileWrite&) = delete;

    bool IsOpen() const { return mFile != nullptr; }
    // Writes `length` bytes; returns the count written.
    int Write(const void* data, int length);
    // Flushes the data to disk and puts the file in place of the target.
    // Returns false (and leaves any old target untouched) when any write,
    // the flush or the rename failed.
    bool Close();
    // Why the open, a write or Close failed, as the system reported it
    // (errno, or GetLastError on Windows); empty while nothing has failed.
    std::error_code GetError() const { return mError; }

private:
    void Fail(std::error_code error);

    std::FILE* mFile = nullptr;
    std::filesystem::path mTarget;
    std::filesystem::path mTemp; // empty when appending in place
    bool mFailed = false;
    std::error_code mError;
};

// The identity of a file or folder on this machine: two paths name the same
// one exactly when device and index agree (a Linux inode; a Windows volume
// serial number and file index).
struct FileIdentity {
    uint64_t device = 0;
    uint64_t index = 0;
    bool operator==(const FileIdentity&) const = default;
};

// [any thread] The identity of what `path` names, links followed; false when
// it cannot be found out (a missing path, no permission).
bool GetFileIdentity(const char* path, FileIdentity* identity);

// [any thread] Walks the entries of one folder, in the order the file system
// gives them. "." and ".." are not reported.
class WDL_DirScan {
public:
    WDL_DirScan();
    ~WDL_DirScan();
    WDL_DirScan(const WDL_DirScan&) = delete;
    WDL_DirScan& operator=(const WDL_DirScan&) = delete;

    // Starts a scan of `dir`; 0 when it stands on a first entry, non-zero when
    // the folder cannot be scanned or is empty.
    int First(const char* dir);
    // Moves on; 0 when it stands on another entry.
    int Next();
    void Close();

    // The current entry's name (UTF-8, no folder part), whether it is a folder
    // and whether it is a regular file (links count as what they point to; an
    // entry that is neither, a named pipe say, is no file to read).
    const char* GetCurrentFN() const { return mName.c_str(); }
    bool GetCurrentIsDirectory() const { return mIsDir; }
    bool GetCurrentIsRegularFile() const { return mIsFile; }

private:
    bool Load();
    std::filesystem::directory_iterator mIt;
    std::string mName;
    bool mIsDir = false;
    bool mIsFile = false;
};
