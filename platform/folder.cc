// Folder listings and free disk space.
#include "platform/folder.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstring>
#include <string>
#include <utility>

#include "platform/path.h"

namespace plat {

bool IsRegularFileExactly(std::string_view path) {
  struct stat st {};
  return ::stat(SysPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

// An empty name needs its own case: ResolvePath would hand it back empty, and opendir and statvfs
// refuse an empty path.
std::string SystemFolder(std::string_view folder) {
  return folder.empty() ? std::string(".") : ResolvePath(folder);
}

}  // namespace

FolderScan::FolderScan(FolderScan&& other) noexcept : dir_(std::exchange(other.dir_, nullptr)) {}

FolderScan& FolderScan::operator=(FolderScan&& other) noexcept {
  if (this != &other) {
    // The folder held so far is closed first, or its DIR would leak once dir_ is overwritten.
    Close();
    dir_ = std::exchange(other.dir_, nullptr);
  }
  return *this;
}

FolderScan::~FolderScan() { Close(); }

bool FolderScan::Open(std::string_view folder) {
  Close();
  dir_ = ::opendir(SystemFolder(folder).c_str());
  return dir_ != nullptr;
}

bool FolderScan::Next(const char** name) {
  if (!dir_) return false;
  while (struct dirent* e = ::readdir(dir_)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    *name = e->d_name;
    return true;
  }
  // readdir gives null both at the end and on an error, so a listing broken off by an error looks
  // complete.
  return false;
}

namespace {

void Fill(const struct stat& st, EntryInfo* info) {
  info->regular = S_ISREG(st.st_mode);
  info->folder = S_ISDIR(st.st_mode);
  info->read_only = (st.st_mode & S_IWUSR) == 0;
  info->size = static_cast<uint64_t>(st.st_size);
  info->mtime = static_cast<int64_t>(st.st_mtime);
}

}  // namespace

bool PathInfo(std::string_view path, EntryInfo* info) {
  struct stat st;
  if (::stat(ResolvePath(path).c_str(), &st) != 0) return false;
  Fill(st, info);
  return true;
}

bool FolderScan::Info(const char* name, EntryInfo* info) const {
  if (!dir_) return false;
  struct stat st;
  if (::fstatat(::dirfd(dir_), name, &st, 0) != 0) return false;
  Fill(st, info);
  return true;
}

void FolderScan::Close() {
  // Clearing dir_ makes a second Close harmless, which Open, move assignment and the destructor
  // rely on.
  if (dir_) ::closedir(dir_);
  dir_ = nullptr;
}

bool FreeBytes(std::string_view path, uint64_t* bytes) {
  struct statvfs fs;
  // f_bavail counts blocks of f_frsize bytes: 1000 blocks of 4096 give 4096000.
  if (::statvfs(SystemFolder(path).c_str(), &fs) != 0) return false;
  *bytes = static_cast<uint64_t>(fs.f_bavail) * static_cast<uint64_t>(fs.f_frsize);
  return true;
}

bool MakeFolder(std::string_view path) {
  const std::string p = SysPath(path);
  if (::mkdir(p.c_str(), 0777) == 0) return true;
  struct stat st;
  return errno == EEXIST && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace plat
