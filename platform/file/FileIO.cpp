#include "platform/file/FileIO.h"

#include "platform/file/PlatformPath.h"

#include <atomic>
#include <cerrno>
#include <system_error>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::FILE* OpenFile(const std::filesystem::path& path, bool write, bool append) {
#ifdef _WIN32
    return _wfopen(path.c_str(), write ? (append ? L"ab" : L"wb") : L"rb");
#else
    return std::fopen(path.c_str(), write ? (append ? "ab" : "wb") : "rb");
#endif
}

// The error of the C library call that just failed; errno may be left 0 by
// a stream call, which still failed.
std::error_code LastCError() {
    const int e = errno;
    return std::error_code(e != 0 ? e : EIO, std::generic_category());
}

std::error_code SyncToDisk(std::FILE* f) {
    errno = 0;
    if (std::fflush(f) != 0) return LastCError();
#ifdef _WIN32
    if (_commit(_fileno(f)) != 0) return LastCError();
#else
    if (fsync(fileno(f)) != 0) return LastCError();
#endif
    return {};
}

std::error_code ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef _WIN32
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return std::error_code(static_cast<int>(GetLastError()), std::system_category());
#else
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    return ec;
#endif
}

// A file in the target's folder with a short name of its own, so that the
// target's name may be as long as the system allows. The dot keeps a file
// left behind by a crash out of every listing.
std::filesystem::path TempSibling(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
#ifdef _WIN32
    const unsigned long pid = GetCurrentProcessId();
#else
    const unsigned long pid = static_cast<unsigned long>(getpid());
#endif
    const std::string name =
        ".orvat-" + std::to_string(pid) + "-" + std::to_string(counter.fetch_add(1)) + ".tmp";
    return target.parent_path() / name;
}

// The file that writing to `path` should replace: the end of its chain of
// links (relative links resolved from the link's own folder), or `path`
// itself when it is no link. Replacing the link instead would turn a linked
// preset into a plain copy and leave the file it pointed to behind.
std::filesystem::path FinalTarget(const std::filesystem::path& path) {
    std::filesystem::path at = path;
    for (int hops = 0; hops < 40; ++hops) { // the system's own limit on link chains
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec)) || ec) return at;
        const std::filesystem::path next = std::filesystem::read_symlink(at, ec);
        if (ec || next.empty()) return at;
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return path; // a loop of links: the write fails at the open as it would without this
}

// Paths that cannot be converted (invalid UTF-8 on Windows) open nothing.
bool ConvertPath(const char* path, std::filesystem::path& out) {
    if (!path || !*path) return false;
    try {
        out = platform::ToSystemPath(path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Opens a regular file for reading, with its size; null for anything else.
// The size comes from the open file itself, so it is the size of what is read.
std::FILE* OpenRegularFile(const std::filesystem::path& path, int64_t* size) {
#ifdef _WIN32
    std::FILE* f = OpenFile(path, false, false);
    if (!f) return nullptr;
    struct _stat64 st {};
    if (_fstat64(_fileno(f), &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) {
        std::fclose(f); // a device such as CON or NUL
        return nullptr;
    }
    *size = st.st_size;
    return f;
#else
    // Without O_NONBLOCK, opening a named pipe waits for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        return nullptr;
    }
    *size = static_cast<int64_t>(st.st_size);
    return f;
#endif
}

} // namespace

WDL_FileRead::WDL_FileRead(const char* path, int, int, int, unsigned int, unsigned int) {
    std::filesystem::path p;
    if (!ConvertPath(path, p)) return;
    int64_t size = -1;
    mFile = OpenRegularFile(p, &size);
    if (mFile) mSize = size;
}

WDL_FileRead::~WDL_FileRead() {
    if (mFile) std::fclose(mFile);
}

int WDL_FileRead::Read(void* buffer, int length) {
    if (!mFile || !buffer || length <= 0) return 0;
    return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(length), mFile));
}

WDL_FileWrite::WDL_FileWrite(const char* path, int, int, int, int, bool append) {
    if (!ConvertPath(path, mTarget)) {
        Fail(std::make_error_code(std::errc::invalid_argument));
        return;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(mTarget, ec)) {
        Fail(std::make_error_code(std::errc::is_a_directory));
        return;
    }
    errno = 0;
    if (append) {
        mFile = OpenFile(mTarget, true, true);
        if (!mFile) Fail(LastCError());
        return;
    }
    mTarget = FinalTarget(mTarget);
    mTemp = TempSibling(mTarget);
    mFile = OpenFile(mTemp, true, false);
    if (!mFile) {
        Fail(LastCError());
        mTemp.clear();
    }
}

void WDL_FileWrite::Fail(std::error_code error) {
    mFailed = true;
    if (!mError) mError = error; // the first failure is the cause
}

WDL_FileWrite::~WDL_FileWrite() {
    Close();
}

int WDL_FileWrite::Write(const void* data, int length) {
    if (!mFile || !data || length <= 0) return 0;
    errno = 0;
    const size_t n = std::fwrite(data, 1, static_cast<size_t>(length), mFile);
    if (n != static_cast<size_t>(length)) Fail(LastCError());
    return static_cast<int>(n);
}

bool WDL_FileWrite::Close() {
    if (!mFile) return false;
    if (!mFailed)
        if (const std::error_code e = SyncToDisk(mFile)) Fail(e);
    errno = 0;
    if (std::fclose(mFile) != 0) Fail(LastCError());
    mFile = nullptr;
    bool ok = !mFailed;
    if (mTemp.empty()) return ok;
    if (ok) {
        if (const std::error_code e = ReplaceFile(mTemp, mTarget)) Fail(e);
        ok = !mFailed;
    }
    if (!ok) {
        std::error_code ec;
        std::filesystem::remove(mTemp, ec);
    }
    mTemp.clear();
    return ok;
}

bool GetFileIdentity(const char* path, FileIdentity* identity) {
    std::filesystem::path p;
    if (!identity || !ConvertPath(path, p)) return false;
#ifdef _WIN32
    // Backup semantics let a folder be opened; no access right is needed.
    HANDLE h = CreateFileW(p.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    if (!ok) return false;
    identity->device = info.dwVolumeSerialNumber;
    identity->index = (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
#else
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return false;
    identity->device = static_cast<uint64_t>(st.st_dev);
    identity->index = static_cast<uint64_t>(st.st_ino);
#endif
    return true;
}

WDL_DirScan::WDL_DirScan() = default;
WDL_DirScan::~WDL_DirScan() = default;

int WDL_DirScan::First(const char* dir) {
    Close();
    std::filesystem::path p;
    if (!ConvertPath(dir, p)) return -1;
    std::error_code ec;
    mIt = std::filesystem::directory_iterator(p, ec);
    if (ec) {
        mIt = {};
        return -1;
    }
    return Load() ? 0 : 1;
}

int WDL_DirScan::Next() {
    if (mIt == std::filesystem::directory_iterator()) return 1;
    std::error_code ec;
    mIt.increment(ec);
    if (ec) {
        mIt = {};
        return 1;
    }
    return Load() ? 0 : 1;
}

void WDL_DirScan::Close() {
    mIt = {};
    mName.clear();
    mIsDir = false;
    mIsFile = false;
}

bool WDL_DirScan::Load() {
    if (mIt == std::filesystem::directory_iterator()) return false;
    mName = platform::FromSystemPath(mIt->path().filename());
    std::error_code ec;
    mIsDir = mIt->is_directory(ec);
    mIsFile = !mIsDir && mIt->is_regular_file(ec);
    return true;
}
