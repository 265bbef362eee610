/*
 * Reads and writes whole files and walks folder trees. String reads and writes go through the byte
 * versions, so the size limit and the retry after creating folders apply to both. A recursive scan
 * shares one FolderWalkGuard across all its levels, which ends a branch when a link leads back to
 * a folder still being walked.
 */
#include "core/util/FileUtils.h"

#include "platform/file/FileIO.h"
#include "platform/file/ModulePath.h"
#include "platform/file/PlatformPath.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// `prefix` is empty or ends in '/', so it joins to both `dir` and a name: prefix "a/" and name
// "b.txt" list "a/b.txt". Depth 0 still lists this level's files but enters no folder.
void ScanLevel(const std::string& dir, std::vector<std::string>& out, const DirScanOptions& options,
               const std::string& prefix, FolderWalkGuard& path) {
    // A refused folder was not entered, so returning here without Leave keeps the guard balanced.
    if (!path.Enter(dir + prefix)) return;
    WDL_DirScan scan;
    for (int more = scan.First((dir + prefix).c_str()); more == 0; more = scan.Next()) {
        const std::string name = scan.GetCurrentFN();
        // This also drops "." and "..", which would otherwise be taken as folders to descend into.
        if (name.empty() || name[0] == '.') continue;
        if (scan.GetCurrentIsRegularFile())
            out.push_back(prefix + name);
        else if (scan.GetCurrentIsDirectory() && options.depth > 0)
            ScanLevel(dir, out, options.Descend(), prefix + name + "/", path);
    }
    path.Leave();
}

} // namespace

bool LeadsBackUp(const std::string& dir, const std::string& child) {
    std::error_code ec;
    const std::filesystem::path target =
        std::filesystem::canonical(platform::ToSystemPath(dir + child), ec);
    if (ec) return true; // a folder that cannot be resolved cannot be scanned either
    // For child "a/b/" this compares the target with dir, then with dir + "a/", and stops at the
    // final '/', so the folder is never compared with itself.
    for (size_t at = 0;; ++at) {
        const std::string ancestor = dir + child.substr(0, at);
        if (std::filesystem::canonical(platform::ToSystemPath(ancestor), ec) == target && !ec)
            return true;
        at = child.find('/', at);
        if (at == std::string::npos || at + 1 >= child.size()) return false;
    }
}

bool FileExists(std::string path) {
    WDL_FileRead file(path.c_str());
    return file.IsOpen();
}

PathKind GetPathKind(std::string path) {
    std::error_code error;
    std::filesystem::path system;
    try {
        system = platform::ToSystemPath(path);
    } catch (const std::exception&) {
        return PathKind::Missing; // not UTF-8: no such file can exist
    }
    // The overload with an error code does not throw; a failed query gives type none, which is
    // reported as Missing below.
    const std::filesystem::file_status status = std::filesystem::status(system, error);
    if (status.type() == std::filesystem::file_type::not_found ||
        status.type() == std::filesystem::file_type::none)
        return PathKind::Missing;
    if (status.type() == std::filesystem::file_type::regular) return PathKind::File;
    if (status.type() == std::filesystem::file_type::directory) return PathKind::Folder;
    return PathKind::Other;
}

std::string GetModuleFilePath() {
    return platform::ThisModuleFile();
}

int64_t GetFileSize(std::string path) {
    std::error_code error;
    std::filesystem::path system;
    try {
        system = platform::ToSystemPath(path);
    } catch (const std::exception&) {
        return -1;
    }
    // Checked first because file_size is meant for regular files; a folder gives -1 here.
    if (!std::filesystem::is_regular_file(system, error)) return -1;
    const std::uintmax_t size = std::filesystem::file_size(system, error);
    if (error || size > std::uintmax_t(INT64_MAX)) return -1;
    return static_cast<int64_t>(size);
}

std::vector<char> ReadFileBytes(const char* path) {
    WDL_FileRead file(path, 1, 8192, 4, 0, 0);
    if (!file.IsOpen()) return {};
    const int64_t size = file.GetSize();
    // The limit is tested before the allocation, and it also keeps the size within the int that
    // Read is given.
    if (size <= 0 || size > kMaxWholeFileBytes) return {};
    std::vector<char> bytes(static_cast<size_t>(size), 0);
    file.Read(bytes.data(), static_cast<int>(size));
    return bytes;
}

std::string ReadFileToString(std::string path) {
    const std::vector<char> bytes = ReadFileBytes(path.c_str());
    return std::string(bytes.begin(), bytes.end());
}

bool WriteBytesToFile(const void* data, int size, const char* path, bool createDirs,
                      std::error_code* error) {
    const auto fail = [&](std::error_code why) {
        // An empty error code would read as success to the caller, so it is replaced by a general
        // I/O error.
        if (error) *error = why ? why : std::make_error_code(std::errc::io_error);
        return false;
    };
    if (!path) return fail(std::make_error_code(std::errc::invalid_argument));
    auto file = std::make_unique<WDL_FileWrite>(path, 1, 8192, 16, 16, false);
    if (!file->IsOpen()) {
        if (!createDirs) return size == 0 || fail(file->GetError());
        try {
            CreateParentDirectories(path);
        } catch (const std::system_error& e) {
            return fail(e.code()); // a folder that cannot be created fails the write
        } catch (const std::exception&) {
            return fail(std::make_error_code(std::errc::invalid_argument)); // not UTF-8
        }
        file = std::make_unique<WDL_FileWrite>(path, 1, 8192, 16, 16, false);
        if (!file->IsOpen()) return fail(file->GetError());
    }
    const int written = size > 0 ? file->Write(data, size) : 0;
    // Close comes before the verdict because its result decides too: a full count of written bytes
    // alone is not success.
    const bool committed = file->Close();
    if (written == size && committed) return true;
    return fail(file->GetError());
}

bool WriteStringToFile(std::string content, std::string path) {
    return WriteBytesToFile(content.data(), static_cast<int>(content.size()), path.c_str(), true);
}

void CreateParentDirectories(std::string path) {
    const size_t at = path.find_last_of(platform::kPathSeparators);
    // A bare name has no folder to create, and a separator at index 0 leaves only the root.
    // "a/b/c.txt" creates "a/b".
    if (at == std::string::npos || at == 0) return;
    std::filesystem::create_directories(platform::ToSystemPath(path.substr(0, at)));
}

// Lists a single level, so `options.depth` plays no part here.
std::vector<DirEntry> ListDirectory(std::string dir, DirScanOptions options) {
    std::vector<DirEntry> entries;
    WDL_DirScan scan;
    for (int more = scan.First(dir.c_str()); more == 0; more = scan.Next()) {
        DirEntry entry{scan.GetCurrentFN(), scan.GetCurrentIsDirectory()};
        if (!entry.isDir && !scan.GetCurrentIsRegularFile()) continue;
        if (options.skipDotNames && !entry.name.empty() && entry.name[0] == '.') continue;
        entries.push_back(std::move(entry));
    }
    if (options.sortByName) std::sort(entries.begin(), entries.end(), DirEntryLessNoCase);
    return entries;
}

std::vector<std::string> ScanDirectoryRecursive(std::string dir, DirScanOptions options) {
    std::vector<std::string> out;
    // ScanLevel joins folder and name without adding a separator, so `dir` must end in one.
    if (!dir.empty() && !platform::IsPathSeparator(dir.back())) dir += '/';
    ScanDirectoryLevel(dir, out, options, "");
    return out;
}

void ScanDirectoryLevel(std::string dir, std::vector<std::string>& out, DirScanOptions options,
                        std::string prefix) {
    FolderWalkGuard path;
    ScanLevel(dir, out, options, prefix, path);
}

size_t FolderWalkGuard::Hash::operator()(const FileIdentity& id) const {
    // Mixes both fields, since an index is unique only within its device. The multiplication is
    // unsigned and may wrap.
    return std::hash<uint64_t>()(id.index * 0x9E3779B97F4A7C15ull ^ id.device);
}

// mInside answers whether a folder is on the path, while mPath keeps the order so that Leave knows
// which to remove. Both must change together.
bool FolderWalkGuard::Enter(const std::string& folder) {
    FileIdentity id;
    if (!GetFileIdentity(folder.c_str(), &id)) return false;
    if (!mInside.insert(id).second) return false;
    mPath.push_back(id);
    return true;
}

void FolderWalkGuard::Leave() {
    if (mPath.empty()) return;
    // Once left, a folder may be entered again, so one reached by two separate links is listed
    // under each.
    mInside.erase(mPath.back());
    mPath.pop_back();
}

// Names that differ only in ASCII case compare as equal, so their order after std::sort is
// unspecified. Byte 0xC3 counts as -61 and sorts before 'A' at 65.
bool DirEntryLessNoCase(const DirEntry& a, const DirEntry& b) {
    const size_t n = std::min(a.name.size(), b.name.size());
    for (size_t i = 0; i < n; ++i) {
        const signed char ca = static_cast<signed char>(AsciiUpper(a.name[i]));
        const signed char cb = static_cast<signed char>(AsciiUpper(b.name[i]));
        if (ca != cb) return ca < cb;
    }
    return a.name.size() < b.name.size();
}
