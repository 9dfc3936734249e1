// Folder listings, new folders and free disk space, for the file functions
// of the libraries. Names are paths as the library writes them (either separator); a
// folder that does not exist exactly is found ignoring letter case
// (plat::ResolvePath).
#pragma once
#include <dirent.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// What the system says of one folder entry.
struct EntryInfo {
  bool regular = false;    // an ordinary file (a link is followed)
  bool folder = false;
  bool read_only = false;  // the owner may not write it
  uint64_t size = 0;       // bytes
  int64_t mtime = 0;       // seconds since 1970
};

// True when the path, exactly as written (no letter-case fallback), names an
// ordinary file (a link is followed).
bool IsRegularFileExactly(std::string_view path);

// What the system says of the entry at path, found ignoring letter case when
// it does not exist exactly (plat::ResolvePath); false when nothing is there.
bool PathInfo(std::string_view path, EntryInfo* info);

// Walks the entries of one folder. Move-only; closes the folder when it goes.
class FolderScan {
 public:
  FolderScan() = default;
  FolderScan(FolderScan&& other) noexcept;
  FolderScan& operator=(FolderScan&& other) noexcept;
  FolderScan(const FolderScan&) = delete;
  FolderScan& operator=(const FolderScan&) = delete;
  ~FolderScan();

  // Opens the folder ("" is the working folder); false when it cannot be read.
  bool Open(std::string_view folder);

  // The next entry name, "." and ".." left out; false at the end or when no
  // folder is open. The name stays valid until the next call of Next or Close.
  bool Next(const char** name);

  // Information on an entry of the open folder; false when it has gone.
  bool Info(const char* name, EntryInfo* info) const;

  void Close();

 private:
  DIR* dir_ = nullptr;
  std::string path_;  // the folder's system path, with a final separator
};

// Makes the folder at path (taken as it stands; the one above must exist),
// with the permissions a new folder gets: true when it is there afterwards.
bool MakeFolder(std::string_view path);

// Free bytes available to the user on the file system holding path; false
// when it cannot be read.
bool FreeBytes(std::string_view path, uint64_t* bytes);

}  // namespace plat
