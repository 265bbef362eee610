#include "platform/file/FileIO.h"

#include "platform/file/PlatformPath.h"

#include <atomic>
#include <system_error>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>
#else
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

bool SyncToDisk(std::FILE* f) {
    if (std::fflush(f) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(f)) == 0;
#else
    return fsync(fileno(f)) == 0;
#endif
}

bool ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef _WIN32
    return MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    return !ec;
#endif
}

std::filesystem::path TempSibling(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
#ifdef _WIN32
    const unsigned long pid = GetCurrentProcessId();
#else
    const unsigned long pid = static_cast<unsigned long>(getpid());
#endif
    std::filesystem::path temp = target;
    temp += ".tmp-" + std::to_string(pid) + "-" + std::to_string(counter.fetch_add(1));
    return temp;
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

} // namespace

WDL_FileRead::WDL_FileRead(const char* path, int, int, int, unsigned int, unsigned int) {
    std::filesystem::path p;
    if (!ConvertPath(path, p)) return;
    std::error_code ec;
    if (std::filesystem::is_directory(p, ec)) return;
    mFile = OpenFile(p, false, false);
    if (!mFile) return;
    if (std::fseek(mFile, 0, SEEK_END) == 0) {
#ifdef _WIN32
        mSize = _ftelli64(mFile);
#else
        mSize = ftello(mFile);
#endif
        std::fseek(mFile, 0, SEEK_SET);
    }
    if (mSize < 0) {
        std::fclose(mFile);
        mFile = nullptr;
    }
}

WDL_FileRead::~WDL_FileRead() {
    if (mFile) std::fclose(mFile);
}

int WDL_FileRead::Read(void* buffer, int length) {
    if (!mFile || !buffer || length <= 0) return 0;
    return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(length), mFile));
}

WDL_FileWrite::WDL_FileWrite(const char* path, int, int, int, int, bool append) {
    if (!ConvertPath(path, mTarget)) return;
    std::error_code ec;
    if (std::filesystem::is_directory(mTarget, ec)) return;
    if (append) {
        mFile = OpenFile(mTarget, true, true);
        return;
    }
    mTemp = TempSibling(mTarget);
    mFile = OpenFile(mTemp, true, false);
    if (!mFile) mTemp.clear();
}

WDL_FileWrite::~WDL_FileWrite() {
    Close();
}

int WDL_FileWrite::Write(const void* data, int length) {
    if (!mFile || !data || length <= 0) return 0;
    const size_t n = std::fwrite(data, 1, static_cast<size_t>(length), mFile);
    if (n != static_cast<size_t>(length)) mFailed = true;
    return static_cast<int>(n);
}

bool WDL_FileWrite::Close() {
    if (!mFile) return false;
    bool ok = !mFailed && SyncToDisk(mFile);
    ok = (std::fclose(mFile) == 0) && ok;
    mFile = nullptr;
    if (mTemp.empty()) return ok;
    if (ok) ok = ReplaceFile(mTemp, mTarget);
    if (!ok) {
        std::error_code ec;
        std::filesystem::remove(mTemp, ec);
    }
    mTemp.clear();
    return ok;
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
}

bool WDL_DirScan::Load() {
    if (mIt == std::filesystem::directory_iterator()) return false;
    mName = platform::FromSystemPath(mIt->path().filename());
    std::error_code ec;
    mIsDir = mIt->is_directory(ec);
    return true;
}
