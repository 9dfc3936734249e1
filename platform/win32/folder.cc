// Folder listings, new folders and free disk space on Windows.
#include "platform/folder.h"

#include <errno.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <utility>

#include "platform/path.h"
#include "platform/win32/windows_api.h"

namespace plat {

namespace {

// An empty name stands for the working folder.
std::string SystemFolder(std::string_view folder) {
  return folder.empty() ? std::string(".") : ResolvePath(folder);
}

// Returns false and leaves info untouched when the attributes cannot be read, as for a missing
// path.
bool Fill(const std::string& path, EntryInfo* info) {
  WIN32_FILE_ATTRIBUTE_DATA d{};
  if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &d)) return false;
  info->folder = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  info->regular = !info->folder && !(d.dwFileAttributes & FILE_ATTRIBUTE_DEVICE);
  info->read_only = (d.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  info->size = (std::uint64_t{d.nFileSizeHigh} << 32) | d.nFileSizeLow;
  // 100-nanosecond steps since 1601 to seconds since 1970.
  const std::uint64_t t = (std::uint64_t{d.ftLastWriteTime.dwHighDateTime} << 32) | d.ftLastWriteTime.dwLowDateTime;
  // There are 10,000,000 steps in a second and 11,644,473,600 seconds between the two epochs, so t
  // = 116444736000000000 gives 0. Fractions of a second are dropped, and times before 1970 come
  // out negative.
  info->mtime = static_cast<std::int64_t>(t / 10000000ULL) - 11644473600LL;
  return true;
}

}  // namespace

bool IsRegularFileExactly(std::string_view path) {
  EntryInfo info;
  return Fill(SysPath(path), &info) && info.regular;
}

// Takes the open folder and leaves null behind, so that only one of the two objects closes it.
FolderScan::FolderScan(FolderScan&& other) noexcept
    : dir_(std::exchange(other.dir_, nullptr)), path_(std::move(other.path_)) {}

FolderScan& FolderScan::operator=(FolderScan&& other) noexcept {
  if (this != &other) {
    Close();
    dir_ = std::exchange(other.dir_, nullptr);
    path_ = std::move(other.path_);
  }
  return *this;
}

FolderScan::~FolderScan() { Close(); }

// Ends any earlier scan first. The separator is added after opendir so that Info can simply append
// an entry's name.
bool FolderScan::Open(std::string_view folder) {
  Close();
  path_ = SystemFolder(folder);
  dir_ = ::opendir(path_.c_str());
  if (!EndsWithSep(path_)) path_ += '/';
  return dir_ != nullptr;
}

// The name points into the directory stream's own storage: copy it if it must outlast the next
// call or Close.
bool FolderScan::Next(const char** name) {
  if (!dir_) return false;
  while (struct dirent* e = ::readdir(dir_)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    *name = e->d_name;
    return true;
  }
  return false;
}

bool PathInfo(std::string_view path, EntryInfo* info) { return Fill(ResolvePath(path), info); }

// Works only while the scan is open, with a name relative to the scanned folder.
bool FolderScan::Info(const char* name, EntryInfo* info) const {
  return dir_ && Fill(path_ + name, info);
}

void FolderScan::Close() {
  if (dir_) ::closedir(dir_);
  dir_ = nullptr;
}

// Asks for the bytes available to the calling user, which a disk quota can make less than the
// volume's free space.
bool FreeBytes(std::string_view path, uint64_t* bytes) {
  ULARGE_INTEGER free{};
  if (!::GetDiskFreeSpaceExA(SystemFolder(path).c_str(), &free, nullptr, nullptr)) return false;
  *bytes = free.QuadPart;
  return true;
}

// A folder that already exists counts as success, a file of that name does not. Missing parent
// folders are not created.
bool MakeFolder(std::string_view path) {
  const std::string p = SysPath(path);
  if (::CreateDirectoryA(p.c_str(), nullptr)) return true;
  const DWORD a = ::GetFileAttributesA(p.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace plat
