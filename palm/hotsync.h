// The HotSync queue: a finished database is copied into the install folder of
// one Palm user and the user's install flag is set for the HotSync Manager.
//
// Registry (platform/registry.h), all under HKEY_CURRENT_USER:
//   Software\U.S. Robotics      tried first (vendor 2), then
//   Software\Palm Computing     (vendor 1)
//   Software\<vendor>\Pilot Desktop\Core             "Path": the Palm Desktop folder
//   Software\<vendor>\Pilot Desktop\HotSync Manager  "Install<id>" = dword 1
//
// users.dat, in the Palm Desktop folder (counts and lengths are unsigned bytes,
// every one checked against the file's size):
//   OFFSET  SIZE  MEANING
//   0       1     number of user entries
//   1       12    not read
//   13      ...   the entries, one after the other:
//                   4  user id, least significant byte first
//                   1  length L of the user name
//                   L  user name
//                   1  length M of the user folder
//                   M  user folder (one plain path component)
//                   12 not read
//
// The install folder is <Palm Desktop folder>\<user folder>\install.
// PdbWriter::FindPalmUser and PdbWriter::InstallForHotSync (pdb_writer.h) use
// what is declared here.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct PalmUser {
  std::int32_t id = 0;
  std::string name;
  std::string folder;
};

// The first entry of a users.dat image whose name equals user without letter
// case and whose folder is one plain path component; none when the image is
// cut short before such an entry is complete or no entry matches.
std::optional<PalmUser> FindUserInUsersDat(std::span<const unsigned char> image,
                                           std::string_view user);

// True for a name that is one path component: not empty, no "\", "/" or zero
// byte, not "." or "..".
bool IsPlainComponent(std::string_view name);

// Copies the bytes of source to dest, replacing it at once when the copy is
// whole (a hidden temporary file beside dest, renamed into place). 1 on
// success; 0 when the source cannot be opened, the copy cannot be created, or
// a read, write or close fails: dest is then untouched and the partial copy
// removed.
int CopyFileBytes(const char* source, const char* dest);
// Writes the parts, one after the other, as dest, replacing it the same way.
// 1 on success; 0 when the copy cannot be created or a write or close fails:
// dest is then untouched and the partial copy removed.
int WriteFileBytes(const char* dest, std::span<const std::span<const unsigned char>> parts);
